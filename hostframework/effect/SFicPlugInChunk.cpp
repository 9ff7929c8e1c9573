/*
 * Reads and writes the words of a chunk's header and finds the data behind it. Words are put
 * together byte by byte with the least significant first, so the layout doesn't depend on the
 * machine, while the body from ChunkDataParser is big-endian. The group, type and header functions
 * all go through the two word functions, and none of them sets the size word.
 */
#include "effect/SFicPlugInChunk.h"

#include <cassert>

namespace
{
    uint8_t* bytesOf (SFicPlugInChunk& chunk) noexcept                  { return reinterpret_cast<uint8_t*> (&chunk); }
    const uint8_t* bytesOf (const SFicPlugInChunk& chunk) noexcept      { return reinterpret_cast<const uint8_t*> (&chunk); }
}

int32_t ReadChunkWord (const SFicPlugInChunk& chunk, std::size_t offset) noexcept
{
    assert (offset + 4 <= sizeof (SFicPlugInChunk));
    const auto* bytes = bytesOf (chunk) + offset;
    uint32_t word = 0;

    // Starts at the most significant byte, the last one: the bytes 01 02 00 00 give 0x0201, which
    // is 513.
    for (int i = 3; i >= 0; --i)
        word = (word << 8) | bytes[i];

    return static_cast<int32_t> (word);
}

void WriteChunkWord (SFicPlugInChunk& chunk, std::size_t offset, int32_t value) noexcept
{
    assert (offset + 4 <= sizeof (SFicPlugInChunk));
    auto* bytes = bytesOf (chunk) + offset;
    // Shifting an unsigned copy brings in zeros whatever the sign; -2 is stored as FE FF FF FF.
    auto word = static_cast<uint32_t> (value);

    for (int i = 0; i < 4; ++i, word >>= 8)
        bytes[i] = static_cast<uint8_t> (word & 0xFFu);
}

void WriteChunkGroupWords (SFicPlugInChunk& chunk, int32_t version, int32_t manufacturerID) noexcept
{
    WriteChunkWord (chunk, offsetof (SFicPlugInChunk, version), version);
    WriteChunkWord (chunk, offsetof (SFicPlugInChunk, manufacturerID), manufacturerID);
}

void WriteChunkTypeWords (SFicPlugInChunk& chunk, int32_t productID, int32_t typeID, int32_t chunkID) noexcept
{
    WriteChunkWord (chunk, offsetof (SFicPlugInChunk, productID), productID);
    WriteChunkWord (chunk, offsetof (SFicPlugInChunk, typeID), typeID);
    WriteChunkWord (chunk, offsetof (SFicPlugInChunk, chunkID), chunkID);
    // Written as zero so that this word doesn't keep whatever the buffer held before.
    WriteChunkWord (chunk, offsetof (SFicPlugInChunk, reserved), 0);
}

void WriteChunkHeaderWords (SFicPlugInChunk& chunk, const ChunkHeaderWords& words) noexcept
{
    WriteChunkGroupWords (chunk, words.version, words.manufacturerID);
    WriteChunkTypeWords (chunk, words.productID, words.typeID, words.chunkID);
}

ChunkHeaderWords ReadChunkHeaderWords (const SFicPlugInChunk& chunk) noexcept
{
    // The braces fill the members by position, so this order must stay in step with the
    // declaration of ChunkHeaderWords.
    return { ReadChunkWord (chunk, offsetof (SFicPlugInChunk, version)),
             ReadChunkWord (chunk, offsetof (SFicPlugInChunk, manufacturerID)),
             ReadChunkWord (chunk, offsetof (SFicPlugInChunk, productID)),
             ReadChunkWord (chunk, offsetof (SFicPlugInChunk, typeID)),
             ReadChunkWord (chunk, offsetof (SFicPlugInChunk, chunkID)) };
}

uint8_t* ChunkData (SFicPlugInChunk& chunk) noexcept
{
    // The data starts directly behind the header, so the chunk must be the front of a larger
    // buffer before anything is read or written through this pointer.
    return bytesOf (chunk) + sizeof (SFicPlugInChunk);
}

const uint8_t* ChunkData (const SFicPlugInChunk& chunk) noexcept
{
    return bytesOf (chunk) + sizeof (SFicPlugInChunk);
}
