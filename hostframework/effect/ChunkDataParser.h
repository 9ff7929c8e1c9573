#pragma once

#include "abi/SFicPlugInChunk.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

//==============================================================================
/** A small typed key/value list and its chunk body: the form in which an effect
    instance stores its controls ('elck') and its MIDI connection ('midi').

    Body, after the chunk header, all values big-endian:
    - the marker 01 01 01 01;
    - per entry: the type prefix ("f_", "l_", "d_" or "s_"), the key and a zero
      byte; zero bytes up to the next multiple of 4 (counted from the body start);
      the value: 8 bytes for a double, 4 for a float or a long, and for a short
      2 bytes and 2 zero bytes.

    Reading trusts nothing in the body: every name, pad and value must lie within
    the data size the size word gives, and reading stops at the first entry that
    does not. A body without the marker, or a size word too small for one, reads as
    empty. An entry whose type letter is unknown is skipped with its name.

    Keys hold no zero byte and at most kMaxKeyLength characters; the list keeps
    the order of Add and of the body read.
*/
class ChunkDataParser
{
public:
    /** The entry types, as the body's prefix letters name them. */
    enum EEntryType : int32_t
    {
        kFloat = 1,
        kLong = 2,
        kDouble = 3,
        kShort = 4
    };

    /** The body of an empty list: the marker alone. */
    static constexpr int32_t kEmptyDataSize = 4;

    /** The reader looks no further than this for a name's terminating zero byte. */
    static constexpr std::size_t kMaxNameBytes = 255;
    static constexpr std::size_t kMaxKeyLength = kMaxNameBytes - 3;

    ChunkDataParser() = default;
    virtual ~ChunkDataParser();

    /** Empties the list; the version is -1 again. */
    void Clear();

    /** Append an entry; an entry of that key already in the list is not replaced. */
    void AddDouble (const std::string& key, double value);
    void AddLong (const std::string& key, int32_t value);

    /** False, with `value` untouched, when no entry has the key or its type is not
        the one asked for.
    */
    bool FindDouble (const std::string& key, double* value);
    bool FindLong (const std::string& key, int32_t* value);

    int32_t GetCount() const noexcept   { return static_cast<int32_t> (fEntries.size()); }

    /** The body's size in bytes, and the chunk's (header included). */
    int32_t GetDataSize() const noexcept;
    int32_t GetChunkSize() const noexcept;

    /** Writes the size word and the body (GetChunkSize bytes in all); the header's
        other words are the group's and the type's. -7053 for a null chunk.
    */
    int32_t WriteChunk (SFicPlugInChunk* chunk) const;

    /** Replaces the list by the body of `chunk` and takes its version word; a null
        chunk, or a size word below the header and the marker, leaves it empty.
    */
    void ReadChunk (const SFicPlugInChunk* chunk);

    /** The version word of the chunk read last; -1 before one was read. */
    int32_t GetVersion() const noexcept   { return fVersion; }

    /** The body alone: GetDataSize bytes written, and a list read from `dataSize`
        bytes (appended to the list as it is).
    */
    void WriteBody (uint8_t* body) const;
    void ReadBody (const uint8_t* body, std::size_t dataSize);

    /** The key under which a control of that id is stored: its four characters,
        most significant byte first, up to the first zero byte.
    */
    static std::string KeyOfControlId (int32_t controlId);

private:
    struct Entry
    {
        std::string key;
        EEntryType type;
        uint64_t bits;   ///< a double's bits; a long sign-extended; a float's or a short's bits in the low half
    };

    void Add (const std::string& key, EEntryType type, uint64_t bits);
    const Entry* Find (const std::string& key, EEntryType type);
    bool ReadEntry (const uint8_t* body, std::size_t dataSize, std::size_t& offset);

    std::vector<Entry> fEntries;
    int32_t fCursor = -1;    // the entry found last: lookups in stored order go straight on
    int32_t fVersion = -1;
};
