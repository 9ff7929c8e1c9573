/*
 * Answers the version-information calls from resources that a test registers by path, without
 * reading any file. Registering a resource flattens it into one self-contained byte block; the
 * size call reports that block's size, the info call copies it out, and the query call works on
 * the caller's copy alone, so it needs neither the lock nor the table. A caller asks for the size,
 * fetches the block, then queries it. The pointers a query returns lie inside the caller's own
 * buffer and last only as long as it does.
 */
#include "win32_version/Win32Version.h"
#include "win32_version/Win32VersionSimulation.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>

namespace
{
    // Block layout, every field a 32-bit word in the machine's order:
    //   total size, fixed-info length, the fixed info padded to 52 bytes,
    //   translation count, the translations (language in the low half),
    //   string count, then for each string: key length, value length (both with
    //   their terminators), the key and the value, padded to 4 bytes.

    struct Win32VersionState
    {
        std::mutex lock;
        std::map<std::string, std::vector<uint8_t>> blocks;
    };

    // Built on first use, so a call made while other static objects are being set up still finds a
    // constructed mutex and map.
    Win32VersionState& state()
    {
        static Win32VersionState instance;
        return instance;
    }

    void appendWord (std::vector<uint8_t>& block, uint32_t word)
    {
        uint8_t bytes[4];
        std::memcpy (bytes, &word, sizeof (bytes));
        block.insert (block.end(), bytes, bytes + sizeof (bytes));
    }

    // The padding is counted from the start of the block, which works because everything before a
    // text already ends on a multiple of 4. A 5-character text takes 6 bytes with its terminator
    // and 2 of padding; an empty one takes 4.
    void appendText (std::vector<uint8_t>& block, const std::string& text)
    {
        block.insert (block.end(), text.begin(), text.end());
        block.push_back (0);

        while (block.size() % 4 != 0)
            block.push_back (0);
    }

    // Copies the bytes instead of casting the pointer, as a caller's buffer need not be aligned
    // for a 32-bit read.
    uint32_t wordAt (const uint8_t* block, std::size_t offset)
    {
        uint32_t word;
        std::memcpy (&word, block + offset, sizeof (word));
        return word;
    }

    std::vector<uint8_t> buildBlock (const Win32VersionSimulation::VersionResource& r)
    {
        std::vector<uint8_t> block;
        // Holds the place of the total size, which is known only once the strings are in.
        appendWord (block, 0);
        // Capped so that a query cannot report more fixed information than the structure has. A
        // shorter length is kept as given, yet the whole structure is still written below, so the
        // offsets after it never move.
        appendWord (block, std::min<uint32_t> (r.fixedInfoLength, sizeof (VS_FIXEDFILEINFO)));

        VS_FIXEDFILEINFO fixed {};
        fixed.dwSignature = 0xFEEF04BD;
        fixed.dwFileVersionMS = r.fileVersionMS;
        fixed.dwFileVersionLS = r.fileVersionLS;
        const auto* fixedBytes = reinterpret_cast<const uint8_t*> (&fixed);
        block.insert (block.end(), fixedBytes, fixedBytes + sizeof (fixed));

        appendWord (block, static_cast<uint32_t> (r.translations.size()));

        // Language 0x0409 with code page 0x04B0 becomes the word 0x04B00409.
        for (const auto& [language, codePage] : r.translations)
            appendWord (block, static_cast<uint32_t> (language) | (static_cast<uint32_t> (codePage) << 16));

        appendWord (block, static_cast<uint32_t> (r.strings.size()));

        for (const auto& [key, value] : r.strings)
        {
            // The lengths leave out the padding, so findString has to round them up again to step
            // over a text.
            appendWord (block, static_cast<uint32_t> (key.size() + 1));
            appendWord (block, static_cast<uint32_t> (value.size() + 1));
            appendText (block, key);
            appendText (block, value);
        }

        const auto total = static_cast<uint32_t> (block.size());
        std::memcpy (block.data(), &total, sizeof (total));
        return block;
    }

    bool equalIgnoringCase (const char* a, const char* b)
    {
        // tolower is undefined for negative values other than EOF, hence the casts for characters
        // above 127.
        for (; *a != 0 && *b != 0; ++a, ++b)
            if (std::tolower (static_cast<unsigned char> (*a)) != std::tolower (static_cast<unsigned char> (*b)))
                return false;

        // At least one text has ended here, so they are equal only if both have: "abc" against
        // "abcd" compares 0 with 'd'.
        return *a == *b;
    }

    constexpr std::size_t fixedOffset = 8;
    // 8 + 52 = 60 is where the translation count lies; the translations themselves start at 64.
    constexpr std::size_t translationsOffset = fixedOffset + sizeof (VS_FIXEDFILEINFO);

    BOOL answer (const uint8_t* block, std::size_t offset, UINT length, void** buffer, UINT* size)
    {
        *buffer = const_cast<uint8_t*> (block + offset);
        *size = length;
        return 1;
    }

    // Walks the string records in the order they were set, so the first of two equal keys wins.
    // The block must be one that buildBlock laid out, since its counts and lengths are followed as
    // they stand.
    BOOL findString (const uint8_t* block, const char* path, void** buffer, UINT* length)
    {
        const auto translationCount = wordAt (block, translationsOffset);
        // With one translation this is 60 + 4 + 4 = 68, the string count, and the first record
        // starts at 72.
        auto offset = translationsOffset + 4 + 4 * std::size_t { translationCount };
        const auto stringCount = wordAt (block, offset);
        offset += 4;

        for (uint32_t i = 0; i < stringCount; ++i)
        {
            const auto keyLength = wordAt (block, offset);
            const auto valueLength = wordAt (block, offset + 4);
            const auto keyOffset = offset + 8;
            // Rounds up to the next multiple of 4 as appendText did: a length of 6 gives 9 / 4 * 4
            // = 8, and 8 stays 8.
            const auto valueOffset = keyOffset + (keyLength + 3u) / 4u * 4u;

            if (equalIgnoringCase (reinterpret_cast<const char*> (block + keyOffset), path))
                return answer (block, valueOffset, valueLength, buffer, length);

            offset = valueOffset + (valueLength + 3u) / 4u * 4u;
        }

        // A failed search leaves the caller's pointer and length as they were.
        return 0;
    }
}

// An answer of 0 means a null or unregistered name, as even an empty resource makes a block of 68
// bytes. Names must match the registered path exactly, case included.
DWORD GetFileVersionInfoSizeA (const char* fileName, DWORD* handle)
{
    if (handle != nullptr)
        *handle = 0;

    auto& s = state();
    const std::lock_guard<std::mutex> guard (s.lock);
    const auto found = fileName != nullptr ? s.blocks.find (fileName) : s.blocks.end();
    return found == s.blocks.end() ? 0 : static_cast<DWORD> (found->second.size());
}

BOOL GetFileVersionInfoA (const char* fileName, DWORD, DWORD length, void* data)
{
    auto& s = state();
    const std::lock_guard<std::mutex> guard (s.lock);
    const auto found = fileName != nullptr ? s.blocks.find (fileName) : s.blocks.end();

    // A buffer too small for the whole block gets nothing rather than a part of it.
    if (found == s.blocks.end() || data == nullptr || length < found->second.size())
        return 0;

    std::memcpy (data, found->second.data(), found->second.size());
    return 1;
}

BOOL VerQueryValueA (const void* blockData, const char* subBlock, void** buffer, UINT* length)
{
    if (blockData == nullptr || subBlock == nullptr || buffer == nullptr || length == nullptr)
        return 0;

    const auto* block = static_cast<const uint8_t*> (blockData);
    static constexpr char stringPrefix[] = "\\StringFileInfo\\";

    if (std::strcmp (subBlock, "\\") == 0)
    {
        const auto fixedLength = wordAt (block, 4);
        return fixedLength == 0 ? 0 : answer (block, fixedOffset, fixedLength, buffer, length);
    }

    if (equalIgnoringCase (subBlock, "\\VarFileInfo\\Translation"))
    {
        const auto count = wordAt (block, translationsOffset);
        // The length is in bytes, so two translations answer 8; with none the query fails instead
        // of giving an empty list.
        return count == 0 ? 0 : answer (block, translationsOffset + 4, 4 * count, buffer, length);
    }

    // The array's size includes its terminator, which is left out so that only the prefix is
    // compared and the rest goes on as the key.
    if (std::strncmp (subBlock, stringPrefix, sizeof (stringPrefix) - 1) == 0)
        return findString (block, subBlock + sizeof (stringPrefix) - 1, buffer, length);

    return 0;
}

namespace Win32VersionSimulation
{
    void Reset()
    {
        auto& s = state();
        const std::lock_guard<std::mutex> guard (s.lock);
        s.blocks.clear();
    }

    // Replaces an earlier resource for the same path; blocks that callers have already fetched are
    // copies and do not change.
    void SetVersionResource (const std::string& path, const VersionResource& resource)
    {
        auto& s = state();
        const std::lock_guard<std::mutex> guard (s.lock);
        s.blocks[path] = buildBlock (resource);
    }
}
