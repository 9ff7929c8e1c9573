#pragma once

#include "abi/LittleEndian.h"

#include <cassert>
#include <cstddef>
#include <cstdint>

//==============================================================================
/** The host's chunk record: a 56-byte header, then the chunk's data.

    The header words are little-endian whatever the machine. The group writes the
    version and the manufacturer, the type the product, the type code, the chunk id
    and a zero word; the last 28 bytes belong to the host and are never touched.
    The data follows the header; the size word counts header and data.

    The host's buffer may sit at any address, so the words are read and written
    byte by byte through the functions below, never through the fields. The module
    and a host that hands it chunks both use them.
*/
struct SFicPlugInChunk
{
    int32_t size;            ///< header plus data, in bytes
    int32_t version;         ///< the group's version code
    int32_t manufacturerID;
    int32_t productID;
    int32_t typeID;
    int32_t chunkID;
    int32_t reserved;        ///< 0
    uint8_t hostOwned[28];
};

static_assert (sizeof (SFicPlugInChunk) == 56, "chunk header");
static_assert (offsetof (SFicPlugInChunk, version) == 4 && offsetof (SFicPlugInChunk, chunkID) == 20
                   && offsetof (SFicPlugInChunk, hostOwned) == 28, "chunk header words");

/** The size of the header, and of a chunk without data. */
constexpr int32_t kChunkHeaderSize = static_cast<int32_t> (sizeof (SFicPlugInChunk));

/** The words of the header that this framework writes and checks. */
struct ChunkHeaderWords
{
    int32_t version;
    int32_t manufacturerID;
    int32_t productID;
    int32_t typeID;
    int32_t chunkID;
};

namespace ChunkHeaderBytes
{
    inline uint8_t* of (SFicPlugInChunk& chunk) noexcept                { return reinterpret_cast<uint8_t*> (&chunk); }
    inline const uint8_t* of (const SFicPlugInChunk& chunk) noexcept    { return reinterpret_cast<const uint8_t*> (&chunk); }
}

/** The word of the header at byte `offset` (0 to 52), little-endian. */
inline int32_t ReadChunkWord (const SFicPlugInChunk& chunk, std::size_t offset) noexcept
{
    assert (offset + 4 <= sizeof (SFicPlugInChunk));
    return static_cast<int32_t> (HostByteOrder::LoadLittle32 (ChunkHeaderBytes::of (chunk) + offset));
}

inline void WriteChunkWord (SFicPlugInChunk& chunk, std::size_t offset, int32_t value) noexcept
{
    assert (offset + 4 <= sizeof (SFicPlugInChunk));
    HostByteOrder::StoreLittle32 (ChunkHeaderBytes::of (chunk) + offset, static_cast<uint32_t> (value));
}

/** The size word; the data size is what it counts beyond the header. */
inline int32_t ReadChunkSize (const SFicPlugInChunk& chunk) noexcept             { return ReadChunkWord (chunk, offsetof (SFicPlugInChunk, size)); }
inline void WriteChunkSize (SFicPlugInChunk& chunk, int32_t size) noexcept       { WriteChunkWord (chunk, offsetof (SFicPlugInChunk, size), size); }

/** The group's two words: version (byte 4) and manufacturer (byte 8). */
inline void WriteChunkGroupWords (SFicPlugInChunk& chunk, int32_t version, int32_t manufacturerID) noexcept
{
    WriteChunkWord (chunk, offsetof (SFicPlugInChunk, version), version);
    WriteChunkWord (chunk, offsetof (SFicPlugInChunk, manufacturerID), manufacturerID);
}

/** The type's four words: product (12), type (16), chunk id (20) and 0 (24). */
inline void WriteChunkTypeWords (SFicPlugInChunk& chunk, int32_t productID, int32_t typeID, int32_t chunkID) noexcept
{
    WriteChunkWord (chunk, offsetof (SFicPlugInChunk, productID), productID);
    WriteChunkWord (chunk, offsetof (SFicPlugInChunk, typeID), typeID);
    WriteChunkWord (chunk, offsetof (SFicPlugInChunk, chunkID), chunkID);
    WriteChunkWord (chunk, offsetof (SFicPlugInChunk, reserved), 0);
}

/** The words from byte 4 to byte 27 as the group and the type write them. */
inline void WriteChunkHeaderWords (SFicPlugInChunk& chunk, const ChunkHeaderWords& words) noexcept
{
    WriteChunkGroupWords (chunk, words.version, words.manufacturerID);
    WriteChunkTypeWords (chunk, words.productID, words.typeID, words.chunkID);
}

inline ChunkHeaderWords ReadChunkHeaderWords (const SFicPlugInChunk& chunk) noexcept
{
    return { ReadChunkWord (chunk, offsetof (SFicPlugInChunk, version)),
             ReadChunkWord (chunk, offsetof (SFicPlugInChunk, manufacturerID)),
             ReadChunkWord (chunk, offsetof (SFicPlugInChunk, productID)),
             ReadChunkWord (chunk, offsetof (SFicPlugInChunk, typeID)),
             ReadChunkWord (chunk, offsetof (SFicPlugInChunk, chunkID)) };
}

/** The data that follows the header. */
inline uint8_t* ChunkData (SFicPlugInChunk& chunk) noexcept                 { return ChunkHeaderBytes::of (chunk) + sizeof (SFicPlugInChunk); }
inline const uint8_t* ChunkData (const SFicPlugInChunk& chunk) noexcept     { return ChunkHeaderBytes::of (chunk) + sizeof (SFicPlugInChunk); }
