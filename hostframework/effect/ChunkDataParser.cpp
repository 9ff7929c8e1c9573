/*
 * Keeps a list of typed key/value entries and converts it to and from the big-endian body of a
 * chunk. Values are held as 64-bit patterns: the add functions turn a number into bits and the
 * find functions turn the bits back. Sizing, writing and reading share one table of type codes and
 * one padding rule, so they agree on where each value lies. A caller asks for the chunk size
 * first, provides that many bytes and then writes. Lookups move a cursor kept in the object, so
 * even a search changes state and two threads must not search one parser at once.
 */
#include "effect/ChunkDataParser.h"

#include "abi/EngineStatus.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace
{
    constexpr uint8_t kMarkerByte = 0x01;
    constexpr std::size_t kMarkerSize = 4;
    constexpr std::size_t kPrefixLength = 2;

    struct TypeCode
    {
        char letter;
        ChunkDataParser::EEntryType type;
        std::size_t valueSize;
    };

    // The size is the room a value takes in the body, so a short counts 4 although its number
    // fills just the first 2 bytes.
    constexpr TypeCode kTypeCodes[] = {
        { 'f', ChunkDataParser::kFloat,  4 },
        { 'l', ChunkDataParser::kLong,   4 },
        { 'd', ChunkDataParser::kDouble, 8 },
        { 's', ChunkDataParser::kShort,  4 },
    };

    /** Only the name's first letter decides the type. */
    const TypeCode* codeOfLetter (char letter) noexcept
    {
        const auto* code = std::find_if (std::begin (kTypeCodes), std::end (kTypeCodes),
                                         [letter] (const TypeCode& c) { return c.letter == letter; });
        return code != std::end (kTypeCodes) ? code : nullptr;
    }

    // Relies on a table row for every entry type. A new type needs its row first, because without
    // asserts a failed search would dereference the end of the table.
    const TypeCode& codeOfType (ChunkDataParser::EEntryType type) noexcept
    {
        const auto* code = std::find_if (std::begin (kTypeCodes), std::end (kTypeCodes),
                                         [type] (const TypeCode& c) { return c.type == type; });
        assert (code != std::end (kTypeCodes));
        return *code;
    }

    // Adding 3 and clearing the two lowest bits moves up to the next multiple of 4: 5 gives 8, and
    // 8 stays 8.
    constexpr std::size_t roundUpTo4 (std::size_t n) noexcept   { return (n + 3) & ~std::size_t { 3 }; }

    /** Bytes of an entry's name with its zero byte and padding, for a key of that length. */
    constexpr std::size_t nameSpace (std::size_t keyLength) noexcept   { return roundUpTo4 (kPrefixLength + keyLength + 1); }

    uint64_t readBigEndian (const uint8_t* bytes, std::size_t count) noexcept
    {
        uint64_t value = 0;

        for (std::size_t i = 0; i < count; ++i)
            value = (value << 8) | bytes[i];

        return value;
    }

    void writeBigEndian (uint8_t* bytes, uint64_t value, std::size_t count) noexcept
    {
        // Fills from the last byte back, so the lowest byte ends up last. Bits above `count` bytes
        // are dropped, which is how a sign-extended long fits into 4 bytes.
        for (std::size_t i = count; i-- > 0; value >>= 8)
            bytes[i] = static_cast<uint8_t> (value & 0xFFu);
    }

    /** A value as the body holds it: a short takes the first 2 of its 4 bytes. */
    uint64_t readValue (const uint8_t* bytes, const TypeCode& code) noexcept
    {
        switch (code.type)
        {
            // The sign extension gives a long that was read the same bits as one from AddLong: FF
            // FF FF FE becomes -2 in all 64 bits.
            case ChunkDataParser::kLong:   return static_cast<uint64_t> (static_cast<int64_t> (static_cast<int32_t> (readBigEndian (bytes, 4))));
            case ChunkDataParser::kShort:  return readBigEndian (bytes, 2);
            case ChunkDataParser::kFloat:
            case ChunkDataParser::kDouble: break;
        }

        return readBigEndian (bytes, code.valueSize);
    }

    void writeValue (uint8_t* bytes, uint64_t bits, const TypeCode& code) noexcept
    {
        if (code.type == ChunkDataParser::kShort)
            writeBigEndian (bytes, bits, 2);
        else
            writeBigEndian (bytes, bits, code.valueSize);
    }

    uint64_t bitsOfDouble (double value) noexcept
    {
        uint64_t bits = 0;
        // Copying the bytes keeps the exact bit pattern, where a cast would convert the number.
        std::memcpy (&bits, &value, sizeof bits);
        return bits;
    }

    double doubleOfBits (uint64_t bits) noexcept
    {
        double value = 0.0;
        std::memcpy (&value, &bits, sizeof value);
        return value;
    }
}

ChunkDataParser::~ChunkDataParser() = default;

void ChunkDataParser::Clear()
{
    fEntries.clear();
    fCursor = -1;
    fVersion = -1;
}

void ChunkDataParser::Add (const std::string& key, EEntryType type, uint64_t bits)
{
    // A zero byte inside the key would end the name early on reading. The longest key just fits
    // the reader's search: 2 prefix bytes + 252 + the zero byte = 255.
    assert (key.size() <= kMaxKeyLength && key.find ('\0') == std::string::npos);
    fEntries.push_back ({ key, type, bits });
}

void ChunkDataParser::AddDouble (const std::string& key, double value)
{
    Add (key, kDouble, bitsOfDouble (value));
}

void ChunkDataParser::AddLong (const std::string& key, int32_t value)
{
    Add (key, kLong, static_cast<uint64_t> (static_cast<int64_t> (value)));
}

const ChunkDataParser::Entry* ChunkDataParser::Find (const std::string& key, EEntryType type)
{
    const auto count = fEntries.size();

    // From the entry after the last hit round to the last hit itself.
    for (std::size_t step = 0; step < count; ++step)
    {
        // With three entries and the cursor at 1 the order is 2, 0, 1. The cursor's start value of
        // -1 makes the search begin at entry 0.
        const auto index = (static_cast<std::size_t> (fCursor + 1) + step) % count;

        // The first entry with the key ends the search, whatever its type, and the cursor moves
        // there even when the type is wrong. With duplicate keys, repeated calls therefore reach
        // them in turn.
        if (fEntries[index].key == key)
        {
            fCursor = static_cast<int32_t> (index);
            return fEntries[index].type == type ? &fEntries[index] : nullptr;
        }
    }

    return nullptr;
}

bool ChunkDataParser::FindDouble (const std::string& key, double* value)
{
    const auto* entry = Find (key, kDouble);

    if (entry == nullptr || value == nullptr)
        return false;

    *value = doubleOfBits (entry->bits);
    return true;
}

bool ChunkDataParser::FindLong (const std::string& key, int32_t* value)
{
    const auto* entry = Find (key, kLong);

    if (entry == nullptr || value == nullptr)
        return false;

    *value = static_cast<int32_t> (static_cast<uint32_t> (entry->bits));
    return true;
}

//==============================================================================
int32_t ChunkDataParser::GetDataSize() const noexcept
{
    std::size_t size = kMarkerSize;

    // A four-character key needs 2 + 4 + 1 = 7 bytes, padded to 8, so a single double under it
    // makes a body of 4 + 8 + 8 = 20 bytes.
    for (const auto& entry : fEntries)
        size += nameSpace (entry.key.size()) + codeOfType (entry.type).valueSize;

    return static_cast<int32_t> (size);
}

int32_t ChunkDataParser::GetChunkSize() const noexcept
{
    return GetDataSize() + kChunkHeaderSize;
}

void ChunkDataParser::WriteBody (uint8_t* body) const
{
    // The zero fill supplies the names' terminators, the padding and the two spare bytes of a
    // short; the loop below writes none of these.
    std::memset (body, 0, static_cast<std::size_t> (GetDataSize()));
    std::memset (body, kMarkerByte, kMarkerSize);
    std::size_t offset = kMarkerSize;

    for (const auto& entry : fEntries)
    {
        const auto& code = codeOfType (entry.type);
        body[offset] = static_cast<uint8_t> (code.letter);
        body[offset + 1] = '_';
        std::memcpy (body + offset + kPrefixLength, entry.key.data(), entry.key.size());
        // The marker, the padded names and the value sizes are all multiples of 4, so padding a
        // name by its own length gives the same place as the reader's rounding from the body
        // start.
        offset += nameSpace (entry.key.size());
        writeValue (body + offset, entry.bits, code);
        offset += code.valueSize;
    }
}

int32_t ChunkDataParser::WriteChunk (SFicPlugInChunk* chunk) const
{
    if (chunk == nullptr)
        return kStatus_NullPointer;

    // The caller's buffer must hold GetChunkSize() bytes, as its length can't be seen from here.
    WriteChunkSize (*chunk, GetChunkSize());
    WriteBody (ChunkData (*chunk));
    return kStatus_NoError;
}

//==============================================================================
void ChunkDataParser::ReadChunk (const SFicPlugInChunk* chunk)
{
    // Clearing comes before the null test, so no entries of an earlier chunk survive a null one.
    Clear();

    if (chunk == nullptr)
        return;

    fVersion = ReadChunkHeaderWords (*chunk).version;
    const auto size = ReadChunkSize (*chunk);

    // The signed comparison also turns away negative sizes, which would become huge once cast to
    // an unsigned size. The version word has been taken by then, even if the body is not read.
    if (size >= kChunkHeaderSize + kEmptyDataSize)
        ReadBody (ChunkData (*chunk), static_cast<std::size_t> (size - kChunkHeaderSize));
}

void ChunkDataParser::ReadBody (const uint8_t* body, std::size_t dataSize)
{
    if (body == nullptr || dataSize < kMarkerSize)
        return;

    for (std::size_t i = 0; i < kMarkerSize; ++i)
        if (body[i] != kMarkerByte)
            return;

    std::size_t offset = kMarkerSize;

    // Each successful call moves the offset on by at least 4, so the loop ends. Zero bytes where a
    // name should start count as an empty name and are stepped over.
    while (offset < dataSize && ReadEntry (body, dataSize, offset))
    {
    }
}

bool ChunkDataParser::ReadEntry (const uint8_t* body, std::size_t dataSize, std::size_t& offset)
{
    const auto* name = body + offset;
    // The search stops at the end of the data or after 255 bytes, whichever comes first, so a name
    // without a terminator can't lead past the body.
    const auto* end = static_cast<const uint8_t*> (std::memchr (name, 0, std::min (dataSize - offset, kMaxNameBytes)));

    if (end == nullptr)
        return false;

    const auto nameLength = static_cast<std::size_t> (end - name);
    offset = roundUpTo4 (offset + nameLength + 1);
    const auto* code = nameLength > 0 ? codeOfLetter (static_cast<char> (name[0])) : nullptr;

    // The letter also gives the value's size, so for an unknown one just the padded name is passed
    // and reading resumes right behind it.
    if (code == nullptr)
        return true;

    // The rounding may have carried the offset past the end. That test must come first, or the
    // unsigned subtraction would wrap round to a large number and pass.
    if (offset > dataSize || dataSize - offset < code->valueSize)
        return false;

    // A name of one letter has no second prefix byte; taking the smaller length gives it an empty
    // key instead of a start beyond the name.
    const auto keyStart = std::min (nameLength, kPrefixLength);
    fEntries.push_back ({ std::string (reinterpret_cast<const char*> (name) + keyStart, nameLength - keyStart),
                          code->type, readValue (body + offset, *code) });
    offset += code->valueSize;
    return true;
}

std::string ChunkDataParser::KeyOfControlId (int32_t controlId)
{
    std::string key;

    // The id 0x67610000 gives "ga": the third byte is zero and ends the key. An id whose top byte
    // is zero has an empty key.
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        const auto byte = static_cast<char> ((static_cast<uint32_t> (controlId) >> shift) & 0xFFu);

        if (byte == '\0')
            break;

        key += byte;
    }

    return key;
}
