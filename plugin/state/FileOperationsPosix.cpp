/*
 * Does the safe writer's file work through POSIX calls, mostly one call per function, with a
 * failure's reason left in errno for `describe` to put into words. `SafeFileWriter::open` first
 * examines the target with `statusOf`, follows dangling links after ENOENT, and settles the
 * spelling with `canonical`. The bytes then go through `writeSome` or `writeAt`, and a commit
 * flushes, closes and renames, in that order. The unnamed namespace turns a `struct stat` into the
 * kind, identity and write protection that `statusOf` reports. The code holds no data between
 * calls; only the signal dispositions it sets outlast one.
 */
#include "FileOperations.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    FileOperations::Kind kindOf (mode_t mode) noexcept
    {
        using Kind = FileOperations::Kind;

        if (S_ISREG (mode))
            return Kind::regular;

        if (S_ISDIR (mode))
            return Kind::folder;

        return S_ISCHR (mode) || S_ISFIFO (mode) ? Kind::stream : Kind::other;
    }

    FileOperations::Identity identityOf (const struct stat& status) noexcept
    {
        return { (uint64_t) status.st_dev, (uint64_t) status.st_ino, true };
    }

    /** Whether the process was started with `signalNumber` ignored, as nohup starts
        it with SIGHUP and a shell starts a background job with SIGINT and SIGQUIT.
    */
    bool isIgnored (int signalNumber)
    {
        // With a null new action, sigaction only reports the current one and changes nothing.
        struct sigaction current {};
        return ::sigaction (signalNumber, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
    }

    /** A file whose owner is this process's user but that the user has made
        read-only, or one this process may not write at all.
    */
    bool isWriteProtected (const juce::String& path, const struct stat& status)
    {
        // The owner's write bit is tested as well because access() lets root write anything:
        // root's own file with mode 0444 passes the first test and is caught by the second.
        return ::access (path.toRawUTF8(), W_OK) != 0
            || (status.st_uid == ::geteuid() && (status.st_mode & S_IWUSR) == 0);
    }
}

namespace FileOperations
{
    bool statusOf (const juce::String& path, Status& status)
    {
        struct stat info {};
        // Cleared before the call, so a Status used for a second path keeps nothing of the first
        // when stat fails.
        status = {};

        if (::stat (path.toRawUTF8(), &info) != 0)
            return false;

        status.exists = true;
        status.kind = kindOf (info.st_mode);
        // The leading `::` reaches the helper above; inside this namespace the plain name means
        // the function that takes a descriptor.
        status.identity = ::identityOf (info);
        // Needs `kind` set already: folders, devices and pipes are not reported as
        // write-protected.
        status.writeProtected = status.kind == Kind::regular && isWriteProtected (path, info);
        status.owner = info.st_uid;
        status.group = info.st_gid;
        // Drops the file-type bits and keeps the set-ID and sticky bits: 0100644 becomes 0644.
        status.permissions = info.st_mode & 07777;
        return true;
    }

    Identity identityOf (int descriptor)
    {
        struct stat info {};
        // A closed or negative descriptor gives an identity with `known` false, which compares
        // equal to nothing, not even another unknown one.
        return descriptor >= 0 && ::fstat (descriptor, &info) == 0 ? ::identityOf (info) : Identity {};
    }

    juce::String folderOf (const juce::String& path)
    {
        return path.upToLastOccurrenceOf ("/", true, false);
    }

    juce::String nameOf (const juce::String& path)
    {
        return path.fromLastOccurrenceOf ("/", false, false);
    }

    juce::String followDanglingLinks (juce::String path)
    {
        char link[PATH_MAX];

        // As many links as the system itself follows; a loop ends at one of its links.
        for (int hop = 0; hop < 40; ++hop)
        {
            const auto length = ::readlink (path.toRawUTF8(), link, sizeof (link));

            // readlink fails on anything that is not a link, which ends the walk with the path
            // reached so far. A length that fills the buffer may be a cut-off target, so it is not
            // followed.
            if (length <= 0 || (size_t) length >= sizeof (link))
                break;

            const auto next = juce::String::fromUTF8 (link, (int) length);
            // A relative target counts from the link's own folder: "/a/link" holding "b/new" leads
            // to "/a/b/new".
            path = next.startsWithChar ('/') ? next : folderOf (path) + next;
        }

        return path;
    }

    juce::String canonical (const juce::String& path, bool exists)
    {
        char resolved[PATH_MAX];

        if (exists)
            return ::realpath (path.toRawUTF8(), resolved) != nullptr ? juce::String::fromUTF8 (resolved) : path;

        // realpath needs something that exists, so for a new file only its folder is resolved.
        const auto folder = path.upToLastOccurrenceOf ("/", false, false);

        if (::realpath ((folder.isEmpty() ? juce::String ("/") : folder).toRawUTF8(), resolved) == nullptr)
            return path;

        const juce::String folderPath = juce::String::fromUTF8 (resolved);
        // The root is emptied first, or "/x" would come back as "//x".
        return (folderPath == "/" ? juce::String() : folderPath) + "/" + nameOf (path);
    }

    int openForWriting (const juce::String& path)
    {
        return ::open (path.toRawUTF8(), O_WRONLY | O_CLOEXEC);
    }

    int duplicateStandardOutput()
    {
        // The copy can be closed without closing standard output itself.
        return ::fcntl (STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    }

    void copyOwnerAndPermissions (int descriptor, const Status& status)
    {
        // The owner goes first because changing it can clear the set-ID bits that fchmod then
        // sets. An ordinary user may not give files away, so a refusal here is accepted.
        [[maybe_unused]] const auto owned = ::fchown (descriptor, status.owner, status.group);
        ::fchmod (descriptor, status.permissions);
    }

    int64_t writeSome (int descriptor, const void* data, size_t size)
    {
        // May write fewer bytes than asked or stop with EINTR; the caller loops over both.
        return ::write (descriptor, data, size);
    }

    bool writeAt (int descriptor, uint64_t offset, const void* data, size_t size)
    {
        return ::pwrite (descriptor, data, size, (off_t) offset) == (ssize_t) size;
    }

    bool flushToDisk (int descriptor)
    {
        return ::fsync (descriptor) == 0;
    }

    bool close (int descriptor)
    {
        return ::close (descriptor) == 0;
    }

    bool replace (const char* source, const char* target)
    {
        // Works only within one file system, which holds for a temporary beside its target.
        return ::rename (source, target) == 0;
    }

    void remove (const char* path)
    {
        ::unlink (path);
    }

    void handleEndingSignals (void (*handler) (int))
    {
        struct sigaction action {};
        action.sa_handler = handler;
        sigemptyset (&action.sa_mask);

        for (const auto signalNumber : { SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT })
            if (! isIgnored (signalNumber))
                ::sigaction (signalNumber, &action, nullptr);

        // Past the file-size limit a write then fails with EFBIG, which is reported
        // and cleans up like any other failed write.
        ::signal (SIGXFSZ, SIG_IGN);
    }

    void endBySignal (int signalNumber)
    {
        ::signal (signalNumber, SIG_DFL);
        ::raise (signalNumber);
    }

    juce::String describe (int error)
    {
        return std::strerror (error);
    }
}
