#include "StoredState.h"

#include "MessagePrefix.h"
#include "OutputFile.h"

#include "processor/JucePlugin.h"

namespace
{
    std::string nameOf (const juce::File& file)
    {
        return file.getFullPathName().toStdString();
    }
}

bool StoredState::restore (const juce::File& blobFile, JucePlugin& plugin, std::ostream& err)
{
    juce::MemoryBlock blob;

    if (! blobFile.existsAsFile() || ! blobFile.loadFileAsData (blob))
    {
        err << messagePrefix << "cannot read " << nameOf (blobFile) << "\n";
        return false;
    }

    if (! plugin.applyStateBlob (blob.getData(), (int) blob.getSize()))
        err << messagePrefix << nameOf (blobFile) << " holds no state of this plug-in; it was ignored\n";

    return true;
}

bool StoredState::applySettingsFile (const juce::File& settingsFile, JucePlugin& plugin, std::ostream& err)
{
    const auto result = plugin.loadSettingsFrom (settingsFile);

    if (result == JucePlugin::SettingsLoad::unreadable)
    {
        err << messagePrefix << "cannot read " << nameOf (settingsFile) << "\n";
        return false;
    }

    if (result == JucePlugin::SettingsLoad::notSettings)
        err << messagePrefix << nameOf (settingsFile) << " is not a settings file of this plug-in; it was ignored\n";

    return true;
}

bool StoredState::save (juce::AudioProcessor& processor, OutputFile& blobFile)
{
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    return blobFile.write (blob.getData(), blob.getSize());
}
