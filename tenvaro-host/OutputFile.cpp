#include "OutputFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    std::string cannotWrite (const std::string& path, const std::string& reason)
    {
        return "cannot write " + path + ": " + reason;
    }

    /** A new file beside `target`, named after it, that no one else has opened. */
    int createTemporary (const std::string& target, std::string& path)
    {
        const auto slash = target.find_last_of ('/');
        const auto folder = target.substr (0, slash + 1), name = target.substr (slash + 1);

        for (int attempt = 0; attempt < 100; ++attempt)
        {
            path = folder + "." + name + "." + juce::String::toHexString (juce::Random::getSystemRandom().nextInt()).toStdString() + ".tmp";

            // Created with the permissions any new file gets (the umask applies).
            const auto descriptor = ::open (path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);

            if (descriptor >= 0 || errno != EEXIST)
                return descriptor;
        }

        return -1;
    }

    /** Where a link that names no existing file leads: the path the new file takes,
        as a shell's redirection would create it. Any other path comes back as it is.
    */
    std::string followDanglingLinks (std::string path)
    {
        char link[PATH_MAX];

        // As many links as the system itself follows; a loop ends at one of its links.
        for (int hop = 0; hop < 40; ++hop)
        {
            const auto length = ::readlink (path.c_str(), link, sizeof (link));

            if (length <= 0 || (size_t) length >= sizeof (link))
                break;

            const std::string next (link, (size_t) length);
            path = next.front() == '/' ? next : path.substr (0, path.find_last_of ('/') + 1) + next;
        }

        return path;
    }
}

std::unique_ptr<OutputFile> OutputFile::open (const juce::File& file, std::string& error)
{
    auto target = file.getFullPathName().toStdString();

    const auto refuse = [&] (const std::string& reason) -> std::unique_ptr<OutputFile>
    {
        error = cannotWrite (target, reason);
        return nullptr;
    };

    struct stat status {};
    auto exists = ::stat (target.c_str(), &status) == 0;

    if (! exists && errno == ENOENT)
    {
        // A link to a file not made yet: the file goes where it points, and the link stays.
        target = followDanglingLinks (target);
        exists = ::stat (target.c_str(), &status) == 0;
    }

    if (! exists && errno != ENOENT)
        return refuse (std::strerror (errno));

    if (exists && S_ISDIR (status.st_mode))
        return refuse ("it is a folder");

    if (exists && (S_ISCHR (status.st_mode) || S_ISFIFO (status.st_mode)))
    {
        const auto descriptor = ::open (target.c_str(), O_WRONLY | O_CLOEXEC);

        if (descriptor < 0)
            return refuse (std::strerror (errno));

        return std::unique_ptr<OutputFile> (new OutputFile (descriptor, target, {}));
    }

    if (exists && ! S_ISREG (status.st_mode))
        return refuse ("it is not a regular file, a character device or a pipe");

    if (char resolved[PATH_MAX]; exists && ::realpath (target.c_str(), resolved) != nullptr)
        target = resolved;

    std::string temporary;
    const auto descriptor = createTemporary (target, temporary);

    if (descriptor < 0)
        return refuse (std::strerror (errno));

    if (exists)
    {
        // The new file keeps the permissions of the one it replaces and, where this
        // process may set it, the owner.
        [[maybe_unused]] const auto owned = ::fchown (descriptor, status.st_uid, status.st_gid);
        ::fchmod (descriptor, status.st_mode & 07777);
    }

    return std::unique_ptr<OutputFile> (new OutputFile (descriptor, target, temporary));
}

OutputFile::OutputFile (int descriptor, std::string targetPath, std::string temporaryPath)
    : fd (descriptor), target (std::move (targetPath)), temporary (std::move (temporaryPath))
{
}

OutputFile::~OutputFile()
{
    if (fd >= 0)
        ::close (fd);

    if (! temporary.empty())
        ::unlink (temporary.c_str());
}

bool OutputFile::write (const void* data, size_t size)
{
    const auto* bytes = static_cast<const char*> (data);

    while (size > 0)
    {
        const auto written = ::write (fd, bytes, size);

        if (written < 0 && errno == EINTR)
            continue;

        if (written <= 0)
        {
            lastError = written < 0 ? errno : ENOSPC;
            return false;
        }

        bytes += written;
        size -= (size_t) written;
    }

    return true;
}

bool OutputFile::rewrite (uint64_t offset, const void* data, size_t size)
{
    if (::pwrite (fd, data, size, (off_t) offset) == (ssize_t) size)
        return true;

    lastError = errno;
    return false;
}

bool OutputFile::commit (std::string& error)
{
    const auto closed = ::close (fd);
    fd = -1;

    // A full disk can first show when the file is closed.
    if (closed != 0 || (! temporary.empty() && ::rename (temporary.c_str(), target.c_str()) != 0))
    {
        lastError = errno;
        error = writeError();
        return false;
    }

    temporary.clear();
    return true;
}

bool OutputFile::isStandardOutput() const
{
    struct stat output {}, standardOutput {};
    return fd >= 0 && ::fstat (fd, &output) == 0 && ::fstat (STDOUT_FILENO, &standardOutput) == 0
        && output.st_dev == standardOutput.st_dev && output.st_ino == standardOutput.st_ino;
}

std::string OutputFile::writeError() const
{
    return cannotWrite (target, std::strerror (lastError));
}
