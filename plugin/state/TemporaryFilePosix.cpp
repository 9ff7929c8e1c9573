#include "FileOperations.h"
#include "TemporaryFile.h"

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// The system's side of the temporaries: names in folders, descriptors and
// advisory locks.

namespace
{
    /** The longest name the folder of `target` takes, in bytes. */
    size_t maxNameBytesBeside (const juce::String& target)
    {
        const auto folder = FileOperations::folderOf (target);
        const auto limit = ::pathconf ((folder.isEmpty() ? juce::String ("/") : folder).toRawUTF8(), _PC_NAME_MAX);
        return limit > 0 ? (size_t) limit : 255;
    }

    bool stillNames (const juce::String& path, int descriptor)
    {
        struct stat named {}, opened {};
        return ::stat (path.toRawUTF8(), &named) == 0 && ::fstat (descriptor, &opened) == 0
            && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
    }

    /** Locks an open temporary: a writer holds its lock until it closes it. */
    bool lock (int descriptor, bool wait)
    {
        for (;;)
        {
            if (::flock (descriptor, LOCK_EX | (wait ? 0 : LOCK_NB)) == 0)
                return true;

            if (errno != EINTR)
                return false;
        }
    }
}

int TemporaryFile::create (const juce::String& target, juce::String& path)
{
    const auto maxNameBytes = maxNameBytesBeside (target);

    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const auto tag = (uint32_t) juce::Random::getSystemRandom().nextInt();
        path = FileOperations::folderOf (target) + nameFor (FileOperations::nameOf (target), tag, maxNameBytes);

        // Made with the permissions any new file gets (the umask applies).
        const auto descriptor = ::open (path.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);

        if (descriptor < 0 && errno == EEXIST)
            continue;

        if (descriptor < 0)
            return -1;

        // Between making and locking, another writer's clean-up can take the new
        // file for stale and remove it: then the name is made again.
        if (lock (descriptor, true) && stillNames (path, descriptor))
            return descriptor;

        ::close (descriptor);
    }

    errno = EEXIST;
    return -1;
}

void TemporaryFile::removeStale (const juce::String& target)
{
    const auto folder = FileOperations::folderOf (target);
    const auto targetName = FileOperations::nameOf (target);
    const auto maxNameBytes = maxNameBytesBeside (target);
    const auto stream = ::opendir ((folder.isEmpty() ? juce::String ("/") : folder).toRawUTF8());

    if (stream == nullptr)
        return;

    while (const auto* entry = ::readdir (stream))
    {
        const auto name = juce::String::fromUTF8 (entry->d_name);

        if (! isNameFor (name, targetName, maxNameBytes))
            continue;

        const auto path = folder + name;
        const auto descriptor = ::open (path.toRawUTF8(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);

        if (descriptor < 0)
            continue;

        // A lock taken at once means no writer holds the file; it is removed only
        // while the name still leads to the file locked.
        if (lock (descriptor, false) && stillNames (path, descriptor))
            ::unlink (path.toRawUTF8());

        ::close (descriptor);
    }

    ::closedir (stream);
}
