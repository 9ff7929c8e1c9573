#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

//==============================================================================
/** The operating system's side of the safe file writer: what it asks of files,
    descriptors and paths. One source file per platform defines it (POSIX and
    Windows); the writer itself calls the platform through nothing else.

    Descriptors are the C library's file descriptors on both platforms. Every file
    is opened in binary mode and is not inherited by child processes. A call that
    fails leaves the reason in errno.
*/
namespace FileOperations
{
    /** What a file is, as far as a write to it cares. */
    enum class Kind { regular, folder, stream, other };   // stream: a character device or a pipe

    /** A file's identity, the same for every path and descriptor that reaches it:
        device and inode on POSIX, volume serial and file index on Windows.
    */
    struct Identity
    {
        uint64_t volume = 0, index = 0;
        bool known = false;

        bool operator== (const Identity& other) const noexcept
        {
            return known && other.known && volume == other.volume && index == other.index;
        }
    };

    /** What stands at a path (links followed). */
    struct Status
    {
        bool exists = false;
        Kind kind = Kind::other;
        Identity identity;
        bool writeProtected = false;   ///< the user may not write it, or has made it read-only
        uint32_t owner = 0, group = 0, permissions = 0;
    };

    /** False with errno set when the path cannot be examined (errno ENOENT: nothing there). */
    bool statusOf (const juce::String& path, Status& status);

    /** The identity of what an open descriptor writes. */
    Identity identityOf (int descriptor);

    /** The path's folder, with its last separator (empty for a bare name), and its
        name; Windows separates folders with '\\' and '/'.
    */
    juce::String folderOf (const juce::String& path);
    juce::String nameOf (const juce::String& path);

    /** Where a link that names no existing file leads: the path the new file takes, as
        a shell's redirection would create it. Any other path comes back as it is.
    */
    juce::String followDanglingLinks (juce::String path);

    /** One spelling per file: the real path of the file, or of the folder a new file
        goes into followed by its name.
    */
    juce::String canonical (const juce::String& path, bool exists);

    /** Opens a character device or a pipe for writing. */
    int openForWriting (const juce::String& path);

    /** A second descriptor of standard output; -1 when it is closed. */
    int duplicateStandardOutput();

    /** Gives a new file the owner (where the process may) and permissions of `status`. */
    void copyOwnerAndPermissions (int descriptor, const Status& status);

    /** Writes some of the bytes; the count written, or -1. */
    int64_t writeSome (int descriptor, const void* data, size_t size);

    /** Writes all of the bytes at `offset`, leaving the descriptor's position alone. */
    bool writeAt (int descriptor, uint64_t offset, const void* data, size_t size);

    /** Flushes what was written to the disk. */
    bool flushToDisk (int descriptor);

    bool close (int descriptor);

    /** Puts `source` in place of `target` in one step, replacing a file there. */
    bool replace (const char* source, const char* target);

    /** Removes a file; safe to call from a signal handler. */
    void remove (const char* path);

    /** Has `handler` run on the signals that end a process from outside or by
        abort (an interrupt, a termination, a hang-up, a quit, an abort), except
        those that the process was started with ignored, which stay ignored: whoever
        started it meant it to survive them. Turns the file-size limit's signal into
        a failing write where there is one.
    */
    void handleEndingSignals (void (*handler) (int));

    /** Ends the process as `signalNumber` would have, from its handler. */
    void endBySignal (int signalNumber);

    /** The message for errno's value `error`. */
    juce::String describe (int error);
}
