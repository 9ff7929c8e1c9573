#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <string>

//==============================================================================
/** A file the command-line host writes, opened before any work is done so that
    a path that cannot be written fails first, not after a long render.

    A regular file (new, or one that stands at the path, whose permissions and
    owner the new one keeps) is written to a temporary file beside it, which
    takes its place only on `commit`: a failed render leaves what was there. A
    link is followed, so the file it names is replaced (or made, where it names
    none yet), not the link.

    A character device or a pipe (/dev/null, /dev/stdout, a FIFO) is written
    directly, as other tools do; it is never replaced by a file. A folder or any
    other kind of file at the path is refused.
*/
class OutputFile
{
public:
    /** On failure returns nothing and sets `error` to a message naming the path. */
    static std::unique_ptr<OutputFile> open (const juce::File& target, std::string& error);

    /** Removes the temporary file of an output that was not committed. */
    ~OutputFile();

    OutputFile (const OutputFile&) = delete;
    OutputFile& operator= (const OutputFile&) = delete;

    bool write (const void* data, size_t size);

    /** Whether bytes already written can be written again (a temporary file can,
        a device or a pipe cannot).
    */
    bool canRewrite() const noexcept    { return ! temporary.empty(); }
    bool rewrite (uint64_t offset, const void* data, size_t size);

    /** Finishes the file and puts it in place of the target. */
    bool commit (std::string& error);

    /** Whether this writes where the process's standard output goes
        (`--out /dev/stdout`), which then has no room for anything else.
    */
    bool isStandardOutput() const;

    /** The message for a write that failed, naming the path. */
    std::string writeError() const;

private:
    OutputFile (int descriptor, std::string targetPath, std::string temporaryPath);

    int fd;
    std::string target, temporary;
    int lastError = 0;
};
