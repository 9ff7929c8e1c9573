#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>

//==============================================================================
/** Writes a file without ever leaving it half-written, and without replacing
    what a file write should not replace. The plug-in's Save settings and the
    command-line host's outputs all go through it.

    A regular file (new, or one that stands at the path) is written to a
    temporary file beside it (TemporaryFile), flushed to disk, and takes the
    target's place only on `commit`, keeping the target's permissions and, where
    the process may set it, its owner: a failed write leaves what was there.
    Opening removes the temporaries of the same target that a killed writer left. A link is followed, so the
    file it names is replaced (or made, where it names none yet), not the link.
    A write-protected file is refused, as a shell's redirection refuses it.

    A character device or a pipe (/dev/null, a FIFO) is written directly; so is a
    path that names where standard output goes, whatever that is, and "-". A
    folder or any other kind of file at the path is refused.
*/
class SafeFileWriter
{
public:
    /** Opens `target` for writing; on failure returns nothing and sets `error` to a
        message naming the path.
    */
    static std::unique_ptr<SafeFileWriter> open (const juce::File& target, juce::String& error);

    /** Opens standard output, as "-" names it; `name` is the name messages give it. */
    static std::unique_ptr<SafeFileWriter> openStandardOutput (const juce::String& name = "standard output");

    /** Writes `numBytes` to `target` in one go; false when they could not be written
        or could not replace the target, which is then left as it was.
    */
    static bool replace (const juce::File& target, const void* data, size_t numBytes);

    /** Removes the temporary file of an output that was not committed. */
    ~SafeFileWriter();

    SafeFileWriter (const SafeFileWriter&) = delete;
    SafeFileWriter& operator= (const SafeFileWriter&) = delete;

    bool write (const void* data, size_t size);

    /** Whether bytes already written can be written again (a temporary file can,
        a device or a pipe cannot).
    */
    bool canRewrite() const noexcept    { return temporary.isNotEmpty(); }
    bool rewrite (uint64_t offset, const void* data, size_t size);

    /** Flushes the file to disk and puts it in place of the target. */
    bool commit (juce::String& error);

    /** Whether this writes where the process's standard output goes, which then
        has no room for anything else.
    */
    bool isStandardOutput() const;

    /** Whether this and `other` would write the same file (after links). */
    bool writesSameFileAs (const SafeFileWriter& other) const;

    /** The message for a write that failed, naming the path. */
    juce::String writeError() const;

    /** Makes SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGABRT (an abort) remove the
        temporary files of writes still open before the process ends, and turns
        the file-size limit's SIGXFSZ into a write error. A signal that the process
        was started with ignored stays ignored. For a process that owns its signals
        (the command-line host), never for a plug-in inside someone else's.
    */
    static void removeTemporariesOnSignals();

private:
    SafeFileWriter (int descriptor, juce::String targetPath, juce::String temporaryPath);

    int fd;
    juce::String target, temporary;
    int lastError = 0;
    int temporarySlot = -1;
};
