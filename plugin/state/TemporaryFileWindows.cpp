#include "FileOperations.h"
#include "TemporaryFile.h"

#include <cerrno>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

// The system's side of the temporaries on Windows. A file that a process has open
// cannot be removed there (the C library opens without delete sharing), so an
// open temporary is locked by being open, and any temporary that can be removed
// was left by a writer that ended without removing it.

namespace
{
    /** The longest name a folder takes on Windows' file systems, in UTF-16 units;
        counting UTF-8 bytes against it only ever shortens more than needed.
    */
    constexpr size_t maxNameBytes = 255;
}

int TemporaryFile::create (const juce::String& target, juce::String& path)
{
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const auto tag = (uint32_t) juce::Random::getSystemRandom().nextInt();
        path = FileOperations::folderOf (target) + nameFor (FileOperations::nameOf (target), tag, maxNameBytes);

        // Binary: as text, every line feed of a WAV file would gain a carriage return.
        const auto descriptor = ::_wopen (path.toWideCharPointer(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                                          _S_IREAD | _S_IWRITE);

        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }

    errno = EEXIST;
    return -1;
}

void TemporaryFile::removeStale (const juce::String& target)
{
    const auto folder = FileOperations::folderOf (target);
    const auto targetName = FileOperations::nameOf (target);
    const auto folderFile = juce::File::getCurrentWorkingDirectory().getChildFile (folder.isEmpty() ? "." : folder);

    for (const auto& entry : juce::RangedDirectoryIterator (folderFile, false, "*", juce::File::findFiles))
        if (isNameFor (entry.getFile().getFileName(), targetName, maxNameBytes))
            ::_wunlink (entry.getFile().getFullPathName().toWideCharPointer());
}
