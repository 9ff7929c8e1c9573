#include "SafeFileWriter.h"

#include "TemporaryFile.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    juce::String cannotWrite (const juce::String& path, const juce::String& reason)
    {
        return "cannot write " + path + ": " + reason;
    }

    //==============================================================================
    /** The temporary files being written, where a signal handler can find them: fixed
        slots of plain characters, claimed and released through a flag.
    */
    struct TemporarySlot
    {
        std::atomic<bool> used { false };
        char path[PATH_MAX] {};
    };

    std::array<TemporarySlot, 8> temporarySlots;

    int claimSlot (const juce::String& path)
    {
        const auto bytes = path.getNumBytesAsUTF8();

        for (size_t i = 0; i < temporarySlots.size() && bytes < PATH_MAX; ++i)
        {
            auto& slot = temporarySlots[i];

            if (bool expected = false; slot.used.compare_exchange_strong (expected, true))
            {
                std::memcpy (slot.path, path.toRawUTF8(), bytes + 1);
                return (int) i;
            }
        }

        return -1;
    }

    void releaseSlot (int index)
    {
        if (index >= 0)
            temporarySlots[(size_t) index].used = false;
    }

    extern "C" void removeTemporariesAndEnd (int signalNumber)
    {
        for (auto& slot : temporarySlots)
            if (slot.used)
                ::unlink (slot.path);

        // Ends the process as the signal would have, so its parent sees the same.
        ::signal (signalNumber, SIG_DFL);
        ::raise (signalNumber);
    }

    /** Whether the process was started with `signalNumber` ignored, as nohup starts
        it with SIGHUP and a shell starts a background job with SIGINT and SIGQUIT.
    */
    bool isIgnored (int signalNumber)
    {
        struct sigaction current {};
        return ::sigaction (signalNumber, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
    }

    /** Where a link that names no existing file leads: the path the new file takes,
        as a shell's redirection would create it. Any other path comes back as it is.
    */
    juce::String followDanglingLinks (juce::String path)
    {
        char link[PATH_MAX];

        // As many links as the system itself follows; a loop ends at one of its links.
        for (int hop = 0; hop < 40; ++hop)
        {
            const auto length = ::readlink (path.toRawUTF8(), link, sizeof (link));

            if (length <= 0 || (size_t) length >= sizeof (link))
                break;

            const auto next = juce::String::fromUTF8 (link, (int) length);
            path = next.startsWithChar ('/') ? next : path.upToLastOccurrenceOf ("/", true, false) + next;
        }

        return path;
    }

    /** One spelling per file: the real path of the file, or of the folder a new
        file goes into.
    */
    juce::String canonical (const juce::String& path, bool exists)
    {
        char resolved[PATH_MAX];

        if (exists)
            return ::realpath (path.toRawUTF8(), resolved) != nullptr ? juce::String::fromUTF8 (resolved) : path;

        const auto folder = path.upToLastOccurrenceOf ("/", false, false);

        if (::realpath ((folder.isEmpty() ? juce::String ("/") : folder).toRawUTF8(), resolved) == nullptr)
            return path;

        const juce::String folderPath = juce::String::fromUTF8 (resolved);
        return (folderPath == "/" ? juce::String() : folderPath) + "/" + path.fromLastOccurrenceOf ("/", false, false);
    }

    bool sameFile (const struct stat& a, const struct stat& b) noexcept
    {
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    }

    /** A file whose owner is this process's user but that the user has made
        read-only, or one this process may not write at all.
    */
    bool isWriteProtected (const juce::String& path, const struct stat& status)
    {
        return ::access (path.toRawUTF8(), W_OK) != 0
            || (status.st_uid == ::geteuid() && (status.st_mode & S_IWUSR) == 0);
    }
}

//==============================================================================
std::unique_ptr<SafeFileWriter> SafeFileWriter::open (const juce::File& file, juce::String& error)
{
    auto target = file.getFullPathName();

    const auto refuse = [&] (const juce::String& reason) -> std::unique_ptr<SafeFileWriter>
    {
        error = cannotWrite (target, reason);
        return nullptr;
    };

    struct stat status {};
    auto exists = ::stat (target.toRawUTF8(), &status) == 0;

    if (! exists && errno == ENOENT)
    {
        // A link to a file not made yet: the file goes where it points, and the link stays.
        target = followDanglingLinks (target);
        exists = ::stat (target.toRawUTF8(), &status) == 0;
    }

    if (! exists && errno != ENOENT)
        return refuse (std::strerror (errno));

    // Where standard output already goes, it is written through its descriptor:
    // replacing the file would lose what the shell has put there.
    if (struct stat standardOutput {}; exists && ::fstat (STDOUT_FILENO, &standardOutput) == 0 && sameFile (status, standardOutput))
        if (auto output = openStandardOutput (target))
            return output;

    if (exists && S_ISDIR (status.st_mode))
        return refuse ("it is a folder");

    if (exists && (S_ISCHR (status.st_mode) || S_ISFIFO (status.st_mode)))
    {
        const auto descriptor = ::open (target.toRawUTF8(), O_WRONLY | O_CLOEXEC);

        if (descriptor < 0)
            return refuse (std::strerror (errno));

        return std::unique_ptr<SafeFileWriter> (new SafeFileWriter (descriptor, target, {}));
    }

    if (exists && ! S_ISREG (status.st_mode))
        return refuse ("it is not a regular file, a character device or a pipe");

    if (exists && isWriteProtected (target, status))
        return refuse ("it is write-protected");

    target = canonical (target, exists);

    // Temporaries of this target that a killed writer left behind go first.
    TemporaryFile::removeStale (target);

    juce::String temporary;
    const auto descriptor = TemporaryFile::create (target, temporary);

    if (descriptor < 0)
        return refuse (std::strerror (errno));

    if (exists)
    {
        // The new file keeps the permissions of the one it replaces and, where this
        // process may set it, the owner.
        [[maybe_unused]] const auto owned = ::fchown (descriptor, status.st_uid, status.st_gid);
        ::fchmod (descriptor, status.st_mode & 07777);
    }

    return std::unique_ptr<SafeFileWriter> (new SafeFileWriter (descriptor, target, temporary));
}

std::unique_ptr<SafeFileWriter> SafeFileWriter::openStandardOutput (const juce::String& name)
{
    const auto descriptor = ::fcntl (STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);

    if (descriptor < 0)
        return nullptr;

    return std::unique_ptr<SafeFileWriter> (new SafeFileWriter (descriptor, name, {}));
}

bool SafeFileWriter::replace (const juce::File& target, const void* data, size_t numBytes)
{
    juce::String error;
    const auto writer = open (target, error);
    return writer != nullptr && writer->write (data, numBytes) && writer->commit (error);
}

SafeFileWriter::SafeFileWriter (int descriptor, juce::String targetPath, juce::String temporaryPath)
    : fd (descriptor), target (std::move (targetPath)), temporary (std::move (temporaryPath))
{
    if (temporary.isNotEmpty())
        temporarySlot = claimSlot (temporary);
}

SafeFileWriter::~SafeFileWriter()
{
    if (fd >= 0)
        ::close (fd);

    if (temporary.isNotEmpty())
        ::unlink (temporary.toRawUTF8());

    releaseSlot (temporarySlot);
}

bool SafeFileWriter::write (const void* data, size_t size)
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

bool SafeFileWriter::rewrite (uint64_t offset, const void* data, size_t size)
{
    if (::pwrite (fd, data, size, (off_t) offset) == (ssize_t) size)
        return true;

    lastError = errno;
    return false;
}

bool SafeFileWriter::commit (juce::String& error)
{
    // The data reaches the disk before the name does, so a crash cannot leave an
    // empty file where the old one was.
    const auto synced = temporary.isEmpty() || ::fsync (fd) == 0;
    const auto syncError = errno;

    // A full disk can also first show when the file is closed.
    const auto closed = ::close (fd) == 0;
    fd = -1;

    if (! synced || ! closed || (temporary.isNotEmpty() && ::rename (temporary.toRawUTF8(), target.toRawUTF8()) != 0))
    {
        lastError = synced ? errno : syncError;
        error = writeError();
        return false;
    }

    temporary.clear();
    releaseSlot (std::exchange (temporarySlot, -1));
    return true;
}

bool SafeFileWriter::isStandardOutput() const
{
    struct stat output {}, standardOutput {};
    return fd >= 0 && ::fstat (fd, &output) == 0 && ::fstat (STDOUT_FILENO, &standardOutput) == 0
        && sameFile (output, standardOutput);
}

bool SafeFileWriter::writesSameFileAs (const SafeFileWriter& other) const
{
    const auto identity = [] (const SafeFileWriter& writer, struct stat& status)
    {
        return writer.temporary.isEmpty() ? ::fstat (writer.fd, &status) == 0
                                          : ::stat (writer.target.toRawUTF8(), &status) == 0;
    };

    struct stat mine {}, theirs {};

    if (identity (*this, mine) && identity (other, theirs))
        return sameFile (mine, theirs);

    // Two files not made yet are one where their paths agree.
    return target == other.target;
}

juce::String SafeFileWriter::writeError() const
{
    return cannotWrite (target, std::strerror (lastError));
}

void SafeFileWriter::removeTemporariesOnSignals()
{
    struct sigaction action {};
    action.sa_handler = removeTemporariesAndEnd;
    sigemptyset (&action.sa_mask);

    // An ignored signal stays ignored: whoever started the process meant it to
    // survive that signal, and it does, finishing its writes.
    for (const auto signalNumber : { SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT })
        if (! isIgnored (signalNumber))
            ::sigaction (signalNumber, &action, nullptr);

    // Past the file-size limit a write then fails with EFBIG, which is reported
    // and cleans up like any other failed write.
    ::signal (SIGXFSZ, SIG_IGN);
}
