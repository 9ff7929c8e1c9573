/*
 * Does the same file work through Windows' C library, turning to the Win32 API where that library
 * falls short: file identity, replacing an existing file, and removal inside a signal handler.
 * Callers read errno after a failure, so `replace` translates the Win32 error into it. `statusOf`
 * combines the C library's stat with an identity read through a short-lived handle, and
 * `identityOf` reads the same identity from an open descriptor, so the two can be compared. Paths
 * arrive as UTF-8 or JUCE strings and are widened for the system calls. Owners, groups and
 * dangling links are left out of account here.
 */
#include "FileOperations.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace
{
    // Volume serial and index are valid together only when the query succeeds; otherwise `known`
    // stays false and the identity matches nothing. The high half is widened before the shift,
    // since a 32-bit value cannot be shifted by 32: high 1 and low 2 give 0x100000002.
    FileOperations::Identity identityOf (HANDLE handle)
    {
        BY_HANDLE_FILE_INFORMATION information {};

        if (handle == INVALID_HANDLE_VALUE || ! ::GetFileInformationByHandle (handle, &information))
            return {};

        // The file index is unique on its volume; st_ino, which Windows' C library
        // reports as 0 for every file, is not.
        return { information.dwVolumeSerialNumber,
                 ((uint64_t) information.nFileIndexHigh << 32) | information.nFileIndexLow, true };
    }

    FileOperations::Identity identityOfPath (const wchar_t* path)
    {
        // Asking for no access rights is enough to read the identity, and sharing everything keeps
        // this from getting in the way of others who have the file open. Without the backup flag a
        // folder could not be opened.
        const auto handle = ::CreateFileW (path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        const auto identity = identityOf (handle);

        if (handle != INVALID_HANDLE_VALUE)
            ::CloseHandle (handle);

        return identity;
    }

    FileOperations::Kind kindOf (unsigned short mode) noexcept
    {
        using Kind = FileOperations::Kind;

        if ((mode & _S_IFMT) == _S_IFREG)
            return Kind::regular;

        if ((mode & _S_IFMT) == _S_IFDIR)
            return Kind::folder;

        return (mode & _S_IFMT) == _S_IFCHR || (mode & _S_IFMT) == _S_IFIFO ? Kind::stream : Kind::other;
    }

    /** errno's value for the last failed Windows call. */
    int errorNumberOfLastError()
    {
        // Must run straight after the failed call, before another one overwrites the thread's last
        // error. Codes not listed become the general EIO.
        switch (::GetLastError())
        {
            case ERROR_FILE_NOT_FOUND:
            case ERROR_PATH_NOT_FOUND:  return ENOENT;
            case ERROR_ACCESS_DENIED:
            case ERROR_SHARING_VIOLATION:
            case ERROR_LOCK_VIOLATION:  return EACCES;
            case ERROR_DISK_FULL:
            case ERROR_HANDLE_DISK_FULL: return ENOSPC;
            default:                    return EIO;
        }
    }
}

namespace FileOperations
{
    bool statusOf (const juce::String& path, Status& status)
    {
        const auto* widePath = path.toWideCharPointer();
        struct _stat64 info {};
        // As on POSIX, cleared first so that a failure leaves `exists` false. Owner and group stay
        // 0 throughout, as nothing here reads them.
        status = {};

        if (::_wstat64 (widePath, &info) != 0)
            return false;

        status.exists = true;
        status.kind = kindOf (info.st_mode);
        status.identity = identityOfPath (widePath);
        // Mode 2 asks for write access; the C library answers from the read-only attribute.
        status.writeProtected = status.kind == Kind::regular && ::_waccess (widePath, 2) != 0;
        status.permissions = info.st_mode & 0777u;
        return true;
    }

    Identity identityOf (int descriptor)
    {
        // A handle that the C library cannot supply comes back as INVALID_HANDLE_VALUE, which the
        // helper turns into an unknown identity.
        return descriptor >= 0 ? ::identityOf (reinterpret_cast<HANDLE> (::_get_osfhandle (descriptor))) : Identity {};
    }

    juce::String folderOf (const juce::String& path)
    {
        // With no separator the index is -1, so the folder is empty and `nameOf` returns the whole
        // path. For "C:\a/b.txt" the last separator is at 4, giving "C:\a/" and "b.txt".
        return path.substring (0, path.lastIndexOfAnyOf ("\\/") + 1);
    }

    juce::String nameOf (const juce::String& path)
    {
        return path.substring (path.lastIndexOfAnyOf ("\\/") + 1);
    }

    juce::String followDanglingLinks (juce::String path)
    {
        // A link to a file not made yet is not something a Windows user names.
        return path;
    }

    // The flag is not needed because _wfullpath works on the text alone, whether or not the file
    // exists: "C:\a\..\b/c.txt" becomes "C:\b\c.txt".
    juce::String canonical (const juce::String& path, bool)
    {
        // Either separator, "." and ".." resolved; a new file's path the same way.
        wchar_t resolved[32768];
        return ::_wfullpath (resolved, path.toWideCharPointer(), sizeof (resolved) / sizeof (resolved[0])) != nullptr
                 ? juce::String (resolved) : path;
    }

    int openForWriting (const juce::String& path)
    {
        // Binary mode keeps each "\n" from being written as "\r\n". Nothing is created or
        // truncated.
        return ::_wopen (path.toWideCharPointer(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
    }

    int duplicateStandardOutput()
    {
        const auto descriptor = ::_dup (1);

        if (descriptor >= 0)
            ::_setmode (descriptor, _O_BINARY);

        return descriptor;
    }

    void copyOwnerAndPermissions (int, const Status&)
    {
        // A new file takes its permissions from its folder, as the one it replaces did.
    }

    int64_t writeSome (int descriptor, const void* data, size_t size)
    {
        // _write takes an unsigned int and returns an int, so a request is capped at 1 GiB to keep
        // the count positive; callers loop for the rest. The explicit `<size_t>` also keeps a
        // `min` macro from windows.h from expanding.
        return ::_write (descriptor, data, (unsigned int) std::min<size_t> (size, 1u << 30));
    }

    bool writeAt (int descriptor, uint64_t offset, const void* data, size_t size)
    {
        // There is no pwrite here, so the position is saved, moved and put back. Two threads must
        // not use the descriptor at once meanwhile.
        const auto position = ::_lseeki64 (descriptor, 0, SEEK_CUR);

        if (position < 0 || ::_lseeki64 (descriptor, (int64_t) offset, SEEK_SET) < 0)
            return false;

        const auto* bytes = static_cast<const char*> (data);
        auto written = true;

        // Runs until all bytes are out, so 3 GiB takes at least three rounds. A count of 0 ends it
        // as a failure, or it would loop for ever.
        for (size_t done = 0; written && done < size;)
        {
            const auto count = writeSome (descriptor, bytes + done, size - done);
            written = count > 0;
            done += written ? (size_t) count : 0;
        }

        // The seek comes before `written` in the condition, so the position is restored even after
        // a failed write.
        return ::_lseeki64 (descriptor, position, SEEK_SET) >= 0 && written;
    }

    bool flushToDisk (int descriptor)
    {
        return ::_commit (descriptor) == 0;
    }

    bool close (int descriptor)
    {
        return ::_close (descriptor) == 0;
    }

    bool replace (const char* source, const char* target)
    {
        // rename() refuses to replace an existing file on Windows.
        const auto replaced = ::MoveFileExW (juce::String::fromUTF8 (source).toWideCharPointer(),
                                             juce::String::fromUTF8 (target).toWideCharPointer(),
                                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;

        // MoveFileExW reports through GetLastError, while the writer's message is made from errno.
        if (! replaced)
            errno = errorNumberOfLastError();

        return replaced;
    }

    void remove (const char* path)
    {
        // Without allocating: Windows runs a signal's handler on a thread of its own,
        // while the interrupted thread may hold the heap's lock.
        wchar_t widePath[32768];

        // The length -1 converts the terminating zero too. A path that does not convert or fit
        // returns 0, and nothing is deleted.
        if (::MultiByteToWideChar (CP_UTF8, 0, path, -1, widePath, (int) (sizeof (widePath) / sizeof (widePath[0]))) > 0)
            ::_wunlink (widePath);
    }

    // `signal` can only tell the old handler by setting a new one, so the handler goes in first
    // and is taken out again where the signal had been ignored.
    void handleEndingSignals (void (*handler) (int))
    {
        // Windows has no hang-up, no quit and no file-size limit; Ctrl+Break is its
        // second interrupt.
        for (const auto signalNumber : { SIGINT, SIGTERM, SIGBREAK, SIGABRT })
            if (::signal (signalNumber, handler) == SIG_IGN)
                ::signal (signalNumber, SIG_IGN);
    }

    // The default action must be back before the raise, or the handler would run again instead of
    // the process ending.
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
