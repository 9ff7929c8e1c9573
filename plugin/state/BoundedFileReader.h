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

    A user who names a pipe or a device on a command line (/dev/stdin, a FIFO)
    means it to be read: `Source::streamsToo` reads such a stream until it ends
    or passes the bound, waiting for it as a shell's reader would.
*/
struct BoundedFileReader
{
    enum class Source
    {
        regularFilesOnly,   ///< what the plug-in reads by itself: never waits
        streamsToo          ///< what a user named: pipes and devices are read as well
    };

    /** Why a file was not read. */
    enum class Refusal
    {
        none,
        missing,            ///< nothing at the path
        folder,
        tooLarge,           ///< more than the bound, or a stream that went on past it
        notReadableKind,    ///< a kind of file the source does not read (a socket, a FIFO for regularFilesOnly, ...)
        failed              ///< the system refused to open or read it; `systemError` says why
    };

    struct Failure
    {
        Refusal refusal = Refusal::none;
        int systemError = 0;
    };

    /** The file's bytes; nothing when it is missing, of a kind `source` refuses,
        larger than `maxBytes`, or cannot be read.
    */
    static std::optional<juce::MemoryBlock> read (const juce::File& file, size_t maxBytes,
                                                  Source source = Source::regularFilesOnly);

    /** As `read`, and says in `failure` why nothing came back. */
    static std::optional<juce::MemoryBlock> read (const juce::File& file, size_t maxBytes, Source source, Failure& failure);
};
