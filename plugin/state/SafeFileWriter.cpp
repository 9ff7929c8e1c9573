#include "SafeFileWriter.h"

bool SafeFileWriter::replace (const juce::File& target, const void* data, size_t numBytes)
{
    const juce::TemporaryFile temporary (target);

    {
        juce::FileOutputStream out (temporary.getFile(), 32768);

        if (out.failedToOpen() || ! out.write (data, numBytes))
            return false;
    }

    // The stream does not report a write that stops short (a full disk, a quota),
    // so the file's size decides whether it is whole.
    return temporary.getFile().getSize() == (juce::int64) numBytes
        && temporary.overwriteTargetFileWithTemporary();
}
