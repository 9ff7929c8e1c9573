/*
 * Loads a file into memory under a byte limit, with one implementation for Windows and one for
 * POSIX systems. Both first turn the kind and size of the file into a refusal, then pass a small
 * platform-specific read callback to a shared loop that enforces the limit as bytes arrive. The
 * caller gets bytes only if the refusal is still none at the end.
 */
#include "BoundedFileReader.h"

#if JUCE_WINDOWS
 #include <filesystem>
#else
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

#include <cerrno>

namespace
{
    using Refusal = BoundedFileReader::Refusal;

    /** Appends what `readSome` gives until it gives nothing. */
    template <typename ReadSome>
    Refusal readAtMost (size_t maxBytes, juce::MemoryBlock& data, ReadSome&& readSome)
    {
        char buffer[16384];

        for (;;)
        {
            // One byte more than there is room for shows that the file is too large.
            const auto room = maxBytes - data.getSize();
            // With maxBytes 20000, the first round asks for 16384 bytes and, once those arrive,
            // the second for 3617; receiving all 3617 makes 20001, which is too large. Room cannot
            // wrap below zero, because the loop returns as soon as the limit is passed.
            const auto wanted = room < sizeof (buffer) ? room + 1 : sizeof (buffer);
            const auto got = readSome (buffer, wanted);

            if (got < 0)
                return Refusal::failed;

            // Zero means the end, whereas a short read just goes round again. An empty file
            // therefore succeeds with an empty block, which differs from nullopt.
            if (got == 0)
                return Refusal::none;

            data.append (buffer, (size_t) got);

            if (data.getSize() > maxBytes)
                return Refusal::tooLarge;
        }
    }
}

std::optional<juce::MemoryBlock> BoundedFileReader::read (const juce::File& file, size_t maxBytes, Source source)
{
    Failure ignored;
    return read (file, maxBytes, source, ignored);
}

#if JUCE_WINDOWS

std::optional<juce::MemoryBlock> BoundedFileReader::read (const juce::File& file, size_t maxBytes, Source, Failure& failure)
{
    // Windows offers no stream at a path that a user would name here.
    std::error_code error;
    const std::filesystem::path path (file.getFullPathName().toWideCharPointer());
    // Follows links, so a link is judged by its target; the error_code overload reports failure
    // without throwing.
    const auto status = std::filesystem::status (path, error);

    // The checks below set a refusal only when one applies, so a stale one in a reused object
    // would reject a good file.
    failure = {};

    if (! std::filesystem::exists (status))
        failure.refusal = Refusal::missing;
    else if (std::filesystem::is_directory (status))
        failure.refusal = Refusal::folder;
    else if (! std::filesystem::is_regular_file (status))
        failure.refusal = Refusal::notReadableKind;
    else if (std::filesystem::file_size (path, error) > maxBytes)
        failure.refusal = Refusal::tooLarge;

    if (failure.refusal != Refusal::none)
        return std::nullopt;

    juce::FileInputStream in (file);
    juce::MemoryBlock data;

    failure.refusal = in.failedToOpen() ? Refusal::failed
                                        : readAtMost (maxBytes, data, [&in] (char* buffer, size_t wanted) { return (juce::int64) in.read (buffer, (int) wanted); });

    if (failure.refusal != Refusal::none)
        return std::nullopt;

    return data;
}

#else

namespace
{
    /** What an opened file is, for a reader that takes `source`. */
    Refusal judgeOpenedFile (const struct stat& info, size_t maxBytes, BoundedFileReader::Source source)
    {
        if (S_ISDIR (info.st_mode))
            return Refusal::folder;

        if (S_ISREG (info.st_mode))
            return (juce::uint64) info.st_size <= maxBytes ? Refusal::none : Refusal::tooLarge;

        // Block devices are refused for either source. Streams get no size check here; the read
        // loop bounds them.
        const bool isStream = S_ISFIFO (info.st_mode) || S_ISCHR (info.st_mode);
        return source == BoundedFileReader::Source::streamsToo && isStream ? Refusal::none : Refusal::notReadableKind;
    }

    juce::int64 readRetrying (int fd, char* buffer, size_t wanted)
    {
        for (;;)
        {
            const auto got = ::read (fd, buffer, wanted);

            // A signal that interrupts the read before any data arrives is no failure, so the call
            // is repeated. Other errors return -1 with errno intact for the caller.
            if (got >= 0 || errno != EINTR)
                return (juce::int64) got;
        }
    }
}

std::optional<juce::MemoryBlock> BoundedFileReader::read (const juce::File& file, size_t maxBytes, Source source, Failure& failure)
{
    failure = {};

    // Without O_NONBLOCK, opening a FIFO would wait for a writer; for the regular
    // files that are read it changes nothing.
    const bool streamsToo = source == Source::streamsToo;
    // O_CLOEXEC keeps the descriptor from being inherited by a program the process starts.
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC | (streamsToo ? 0 : O_NONBLOCK));

    if (fd < 0)
    {
        failure.systemError = errno;
        // A socket cannot be opened at all.
        failure.refusal = errno == ENOENT ? Refusal::missing
                        : errno == EISDIR ? Refusal::folder
                        : errno == ENXIO  ? Refusal::notReadableKind
                                          : Refusal::failed;
        return std::nullopt;
    }

    struct stat info {};
    juce::MemoryBlock data;

    if (::fstat (fd, &info) != 0)
        failure.refusal = Refusal::failed;
    else
        failure.refusal = judgeOpenedFile (info, maxBytes, source);

    if (failure.refusal == Refusal::none)
        failure.refusal = readAtMost (maxBytes, data, [fd] (char* buffer, size_t wanted) { return readRetrying (fd, buffer, wanted); });

    // Must come before close, which may overwrite errno.
    if (failure.refusal == Refusal::failed)
        failure.systemError = errno;

    ::close (fd);

    if (failure.refusal != Refusal::none)
        return std::nullopt;

    return data;
}

#endif
