#include "BoundedFileReader.h"

#if JUCE_WINDOWS
 #include <filesystem>
#else
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
 #include <cerrno>
#endif

namespace
{
    /** Appends what `readSome` gives until it gives nothing; false once the data
        would exceed `maxBytes` or a read fails.
    */
    template <typename ReadSome>
    bool readAtMost (size_t maxBytes, juce::MemoryBlock& data, ReadSome&& readSome)
    {
        char buffer[16384];

        for (;;)
        {
            // One byte more than there is room for shows that the file is too large.
            const auto room = maxBytes - data.getSize();
            const auto wanted = room < sizeof (buffer) ? room + 1 : sizeof (buffer);
            const auto got = readSome (buffer, wanted);

            if (got < 0)
                return false;

            if (got == 0)
                return true;

            data.append (buffer, (size_t) got);

            if (data.getSize() > maxBytes)
                return false;
        }
    }
}

#if JUCE_WINDOWS

std::optional<juce::MemoryBlock> BoundedFileReader::read (const juce::File& file, size_t maxBytes, Source)
{
    // Windows offers no stream at a path that a user would name here.
    std::error_code error;
    const std::filesystem::path path (file.getFullPathName().toWideCharPointer());

    if (! std::filesystem::is_regular_file (path, error) || std::filesystem::file_size (path, error) > maxBytes || error)
        return std::nullopt;

    juce::FileInputStream in (file);
    juce::MemoryBlock data;

    if (in.failedToOpen()
         || ! readAtMost (maxBytes, data, [&in] (char* buffer, size_t wanted) { return (juce::int64) in.read (buffer, (int) wanted); }))
        return std::nullopt;

    return data;
}

#else

std::optional<juce::MemoryBlock> BoundedFileReader::read (const juce::File& file, size_t maxBytes, Source source)
{
    const bool streamsToo = source == Source::streamsToo;

    // Without O_NONBLOCK, opening a FIFO would wait for a writer; for the regular
    // files that are read it changes nothing.
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC | (streamsToo ? 0 : O_NONBLOCK));

    if (fd < 0)
        return std::nullopt;

    struct stat info {};
    juce::MemoryBlock data;

    const bool whole = ::fstat (fd, &info) == 0
                       && (S_ISREG (info.st_mode) ? (juce::uint64) info.st_size <= maxBytes
                                                  : streamsToo && (S_ISFIFO (info.st_mode) || S_ISCHR (info.st_mode)))
                       && readAtMost (maxBytes, data, [fd] (char* buffer, size_t wanted)
                          {
                              for (;;)
                              {
                                  const auto got = ::read (fd, buffer, wanted);

                                  if (got >= 0 || errno != EINTR)
                                      return (juce::int64) got;
                              }
                          });

    ::close (fd);

    if (! whole)
        return std::nullopt;

    return data;
}

#endif
