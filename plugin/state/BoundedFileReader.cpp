#include "BoundedFileReader.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::optional<juce::MemoryBlock> BoundedFileReader::read (const juce::File& file, size_t maxBytes)
{
    const auto descriptor = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);

    if (descriptor < 0)
        return std::nullopt;

    struct stat status {};
    const auto readable = ::fstat (descriptor, &status) == 0
                       && (S_ISREG (status.st_mode) || S_ISFIFO (status.st_mode) || S_ISCHR (status.st_mode))
                       && ! (S_ISREG (status.st_mode) && (uint64_t) status.st_size > maxBytes);

    std::optional<juce::MemoryBlock> data;

    if (readable)
    {
        // One byte more than the bound shows a stream that goes on past it.
        juce::MemoryBlock bytes (maxBytes + 1);
        size_t done = 0;

        for (;;)
        {
            const auto got = ::read (descriptor, static_cast<char*> (bytes.getData()) + done, bytes.getSize() - done);

            if (got < 0 && errno == EINTR)
                continue;

            if (got <= 0 || (done += (size_t) got) == bytes.getSize())
            {
                if (got == 0)
                {
                    bytes.setSize (done);
                    data = std::move (bytes);
                }

                break;
            }
        }
    }

    ::close (descriptor);
    return data;
}
