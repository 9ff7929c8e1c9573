#include "StoredState.h"

#include "MessagePrefix.h"
#include "RenderedPlugIn.h"

#include "state/BoundedFileReader.h"
#include "state/SafeFileWriter.h"

#include <cstring>

namespace
{
    /** The plug-in's states and settings files hold a few hundred bytes; a file
        this large is none of them, and a device that never ends is not read on.
    */
    constexpr size_t largestStoredState = 1 << 20;

    std::string nameOf (const juce::File& file)
    {
        return file.getFullPathName().toStdString();
    }

    /** Why a file was not read, in the words `--in` uses for its input. */
    std::string cannotRead (const juce::File& file, const BoundedFileReader::Failure& failure)
    {
        using Refusal = BoundedFileReader::Refusal;
        const auto name = nameOf (file);

        switch (failure.refusal)
        {
            case Refusal::missing:          return "no such file: " + name;
            case Refusal::folder:           return "cannot read " + name + ": it is a folder";
            case Refusal::tooLarge:         return "cannot read " + name + ": it holds more than 1 MB, which no state or settings file does";
            case Refusal::notReadableKind:  return "cannot read " + name + ": it is not a regular file, a character device or a pipe";
            case Refusal::failed:
            case Refusal::none:             break;
        }

        return "cannot read " + name + ": " + std::strerror (failure.systemError);
    }

    /** Hands the file's blob to the plug-in; false when the file cannot be read.
        A blob the plug-in does not take is reported with `ignoredBecause`.
    */
    bool handOver (const juce::File& file, RenderedPlugIn& plugin, const char* ignoredBecause, std::ostream& err)
    {
        BoundedFileReader::Failure failure;
        const auto blob = BoundedFileReader::read (file, largestStoredState, BoundedFileReader::Source::streamsToo, failure);

        if (! blob)
        {
            err << messagePrefix << cannotRead (file, failure) << "\n";
            return false;
        }

        if (! plugin.restoreState (*blob))
            err << messagePrefix << nameOf (file) << ignoredBecause << "; it was ignored\n";

        return true;
    }
}

bool StoredState::restore (const juce::File& blobFile, RenderedPlugIn& plugin, std::ostream& err)
{
    return handOver (blobFile, plugin, " holds no state of this plug-in", err);
}

bool StoredState::applySettingsFile (const juce::File& settingsFile, RenderedPlugIn& plugin, std::ostream& err)
{
    return handOver (settingsFile, plugin, " is not a settings file of this plug-in", err);
}

bool StoredState::save (RenderedPlugIn& plugin, SafeFileWriter& blobFile)
{
    const auto blob = plugin.saveState();
    return blobFile.write (blob.getData(), blob.getSize());
}
