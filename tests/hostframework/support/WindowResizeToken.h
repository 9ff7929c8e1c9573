#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

//==============================================================================
/** Checks that `token` is the 38-byte window-resize token a view sends when its
    size changed: the instance's name id (twice), the command and kind words, the
    owner words and the length, little-endian as the host reads them.
*/
inline void ExpectWindowResizeToken (const std::vector<uint8_t>& token)
{
    ASSERT_EQ (token.size(), 38u);

    const auto wordAt = [&token] (size_t offset)
    {
        uint32_t word = 0;

        for (size_t i = 0; i < 4; ++i)
            word |= uint32_t { token[offset + i] } << (8 * i);

        return word;
    };

    EXPECT_NE (wordAt (0), 0u);
    EXPECT_EQ (wordAt (4), 0x53455456u);    // 'SETV'
    EXPECT_EQ (wordAt (8), 0x574E5253u);    // 'WNRS'
    EXPECT_EQ (wordAt (12), 0x4447444Eu);
    EXPECT_EQ (wordAt (16), 0x50726F63u);   // 'Proc'
    EXPECT_EQ (wordAt (20), wordAt (0));
    EXPECT_EQ (wordAt (24), 0u);
    EXPECT_EQ (wordAt (28), 0u);
    EXPECT_EQ (token[36] | (token[37] << 8), 38);
}
