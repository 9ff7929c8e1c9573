#include "StoredState.h"

#include "MessagePrefix.h"
#include "RenderedPlugIn.h"

#include "state/BoundedFileReader.h"
#include "state/SafeFileWriter.h"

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

    /** Hands the file's blob to the plug-in; false when the file cannot be read.
        A blob the plug-in does not take is reported with `ignoredBecause`.
    */
    bool handOver (const juce::File& file, RenderedPlugIn& plugin, const char* ignoredBecause, std::ostream& err)
    {
        const auto blob = BoundedFileReader::read (file, largestStoredState, BoundedFileReader::Source::streamsToo);

        if (! blob)
        {
            err << messagePrefix << "cannot read " << nameOf (file) << "\n";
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
