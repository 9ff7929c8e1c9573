#pragma once

#include <juce_core/juce_core.h>

#include <optional>

//==============================================================================
/** Reads a whole file that may be no larger than a bound, whatever stands at its
    path: a regular file larger than the bound is not read at all, and a pipe or
    a device (/dev/stdin, /dev/zero) is read only until it ends or passes the
    bound. A folder, a file that cannot be opened and one past the bound all come
    back as nothing, as an unreadable file does.
*/
struct BoundedFileReader
{
    static std::optional<juce::MemoryBlock> read (const juce::File& file, size_t maxBytes);
};
