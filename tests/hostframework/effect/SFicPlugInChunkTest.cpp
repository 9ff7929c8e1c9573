/*
 * Checks the byte layout of the chunk header by writing its words into a raw buffer and looking at
 * single bytes. The buffer is filled with 0xAA first, so each byte that a writer leaves alone
 * stays visible. Seven little-endian words take bytes 0 to 27, the bytes from 28 to 55 belong to
 * the host, and the data starts at 56.
 */
#include "abi/SFicPlugInChunk.h"

#include "abi/FourCharCode.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    TEST (SFicPlugInChunkTest, HeaderWordsAreLittleEndianAndLeaveTheHostBytesAlone)
    {
        // One byte more than the record, so a write past its end would show as well.
        std::vector<uint8_t> bytes (sizeof (SFicPlugInChunk) + 1, 0xAA);
        auto& chunk = *reinterpret_cast<SFicPlugInChunk*> (bytes.data());

        WriteChunkSize (chunk, 60);
        WriteChunkHeaderWords (chunk, { 0x01020304, FourCC ("TNVR"), FourCC ("TDTR"), FourCC ("tsta"), FourCC ("elck") });

        // A four-character code has its first character in the highest byte, so 'TNVR' lies in
        // memory as R, V, N, T. The seventh word is written as 0.
        const std::vector<uint8_t> expected {
            60, 0, 0, 0,
            4, 3, 2, 1,
            'R', 'V', 'N', 'T',
            'R', 'T', 'D', 'T',
            'a', 't', 's', 't',
            'k', 'c', 'l', 'e',
            0, 0, 0, 0 };
        EXPECT_EQ (std::vector<uint8_t> (bytes.begin(), bytes.begin() + 28), expected);

        for (std::size_t i = 28; i < bytes.size(); ++i)
            EXPECT_EQ (bytes[i], 0xAA) << "byte " << i;

        EXPECT_EQ (ChunkData (chunk), bytes.data() + 56);
        EXPECT_EQ (ReadChunkSize (chunk), 60);

        const auto words = ReadChunkHeaderWords (chunk);
        EXPECT_EQ (words.version, 0x01020304);
        EXPECT_EQ (words.manufacturerID, FourCC ("TNVR"));
        EXPECT_EQ (words.productID, FourCC ("TDTR"));
        EXPECT_EQ (words.typeID, FourCC ("tsta"));
        EXPECT_EQ (words.chunkID, FourCC ("elck"));
    }

    TEST (SFicPlugInChunkTest, GroupAndTypeWriteTheirOwnWordsOnly)
    {
        std::vector<uint8_t> bytes (sizeof (SFicPlugInChunk), 0xAA);
        auto& chunk = *reinterpret_cast<SFicPlugInChunk*> (bytes.data());

        WriteChunkGroupWords (chunk, 7, FourCC ("TNVR"));
        // The group words are at offsets 4 and 8; their neighbours at 0 and 12 still hold the
        // fill.
        EXPECT_EQ (ReadChunkWord (chunk, 0), static_cast<int32_t> (0xAAAAAAAA));
        EXPECT_EQ (ReadChunkWord (chunk, 12), static_cast<int32_t> (0xAAAAAAAA));

        WriteChunkTypeWords (chunk, FourCC ("TDTR"), FourCC ("tsta"), FourCC ("midi"));
        // The type words start at 12, so the version written before them is still 7. They also
        // clear the word at 24 and stop short of 28.
        EXPECT_EQ (ReadChunkWord (chunk, 4), 7);
        EXPECT_EQ (ReadChunkWord (chunk, 20), FourCC ("midi"));
        EXPECT_EQ (ReadChunkWord (chunk, 24), 0);
        EXPECT_EQ (ReadChunkWord (chunk, 28), static_cast<int32_t> (0xAAAAAAAA));
    }
}
