#pragma once

#include "effect/ChunkDataParser.h"
#include "abi/SFicPlugInChunk.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

//==============================================================================
/** A chunk in a buffer of exactly its size, as a host hands one over. */
struct ChunkBytes
{
    using Bytes = std::vector<uint8_t>;

    explicit ChunkBytes (std::size_t size) : bytes (size) {}

    /** A chunk whose body is `body`'s entries. */
    static ChunkBytes of (const ChunkDataParser& body)
    {
        ChunkBytes chunk (static_cast<std::size_t> (body.GetChunkSize()));
        body.WriteChunk (chunk.get());
        return chunk;
    }

    /** A chunk whose body holds one long entry under `key`. */
    static ChunkBytes withLong (const std::string& key, int32_t value)
    {
        ChunkDataParser body;
        body.AddLong (key, value);
        return of (body);
    }

    /** Fuzz input as a host would hand it over: at least a header, the size word
        that of the buffer.
    */
    static ChunkBytes fromInput (std::string_view input)
    {
        ChunkBytes chunk (std::max (input.size(), static_cast<std::size_t> (kChunkHeaderSize)));
        std::copy (input.begin(), input.end(), chunk.bytes.begin());
        WriteChunkSize (*chunk.get(), static_cast<int32_t> (chunk.bytes.size()));
        return chunk;
    }

    SFicPlugInChunk* get()   { return reinterpret_cast<SFicPlugInChunk*> (bytes.data()); }
    Bytes body() const       { return Bytes (bytes.begin() + kChunkHeaderSize, bytes.end()); }
    Bytes header (std::size_t from, std::size_t to) const
    {
        return Bytes (bytes.begin() + static_cast<std::ptrdiff_t> (from), bytes.begin() + static_cast<std::ptrdiff_t> (to));
    }

    Bytes bytes;
};
