#pragma once

#include <juce_core/juce_core.h>

#include <optional>

//==============================================================================
/** Reads a whole file that the plug-in's state, settings or defaults come from,
    refusing anything that could stall or exhaust the reader: only a regular file
    (links are followed to the file they name) of at most `maxBytes` is read.

    A device such as /dev/zero has no end and reports a size of 0, and opening a
    FIFO waits for a writer that may never come, so the kind and the size of the
    file are judged on the opened file itself, and no more than `maxBytes` + 1
    bytes are ever read, however the file changes meanwhile.
*/
struct BoundedFileReader
{
    /** The file's bytes; nothing when it is missing, not a regular file, larger
        than `maxBytes`, or cannot be read.
    */
    static std::optional<juce::MemoryBlock> read (const juce::File& file, size_t maxBytes);
};
