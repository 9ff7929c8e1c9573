#pragma once

#include <cstdint>

//==============================================================================
/** A four-character code as the host sees it: a 32-bit value whose most significant
    byte is the first character ('PcTL' is 0x5063544C).
*/
constexpr int32_t FourCC (const char (&text)[5]) noexcept
{
    const auto byte = [&text] (int i) { return static_cast<uint32_t> (static_cast<unsigned char> (text[i])); };
    return static_cast<int32_t> ((byte (0) << 24) | (byte (1) << 16) | (byte (2) << 8) | byte (3));
}

/** Writes the four characters of `code`, most significant byte first, and a terminator. */
inline void FourCCToText (int32_t code, char (&text)[5]) noexcept
{
    const auto bits = static_cast<uint32_t> (code);

    for (int i = 0; i < 4; ++i)
        text[i] = static_cast<char> ((bits >> (24 - 8 * i)) & 0xFFu);

    text[4] = '\0';
}

static_assert (FourCC ("PcTL") == 0x5063544C, "first character in the most significant byte");
