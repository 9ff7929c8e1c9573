#include "TemporaryFile.h"

#include <cstdio>

namespace
{
    constexpr const char* suffix = ".tmp";
    constexpr size_t tagDigits = 8;

    /** The target's name as a temporary's name carries it: whole, or cut after
        the last whole character that leaves room for what the temporary adds.
    */
    juce::String shortenedName (const juce::String& targetName, size_t maxNameBytes)
    {
        const auto room = maxNameBytes > TemporaryFile::addedBytes ? maxNameBytes - TemporaryFile::addedBytes : 0;
        const auto* bytes = targetName.toRawUTF8();
        auto length = targetName.getNumBytesAsUTF8();

        if (length <= room)
            return targetName;

        // Back to the start of a character: continuation bytes are 10xxxxxx.
        length = room;

        while (length > 0 && (static_cast<unsigned char> (bytes[length]) & 0xc0) == 0x80)
            --length;

        return juce::String::fromUTF8 (bytes, (int) length);
    }
}

juce::String TemporaryFile::nameFor (const juce::String& targetName, uint32_t tag, size_t maxNameBytes)
{
    char digits[tagDigits + 1];
    std::snprintf (digits, sizeof (digits), "%08x", (unsigned) tag);
    return "." + shortenedName (targetName, maxNameBytes) + "." + juce::String (digits) + suffix;
}

bool TemporaryFile::isNameFor (const juce::String& name, const juce::String& targetName, size_t maxNameBytes)
{
    const auto prefix = "." + shortenedName (targetName, maxNameBytes) + ".";

    if (! name.startsWith (prefix) || ! name.endsWith (suffix))
        return false;

    const auto tag = name.substring (prefix.length(), name.length() - juce::String (suffix).length());
    return tag.length() == (int) tagDigits && tag.containsOnly ("0123456789abcdef");
}
