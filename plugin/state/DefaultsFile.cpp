#include "DefaultsFile.h"

#include "ValueText.h"
#include "../processor/ProductInfo.h"

#include <mutex>

namespace
{
    /** The product name without the maker's word: "Dither". */
    juce::String applicationName()
    {
        return juce::String (productName).fromFirstOccurrenceOf (" ", false, false).replaceCharacter (' ', '_');
    }
}

DefaultsFile::DefaultsFile (const juce::PropertiesFile::Options& fileOptions)
    : juce::PropertiesFile (fileOptions)
{
}

juce::PropertiesFile::Options DefaultsFile::options (const juce::String& librarySubFolder)
{
    juce::PropertiesFile::Options o;
    o.applicationName = applicationName();
    o.folderName = applicationName();
    o.filenameSuffix = ".settings";
    o.osxLibrarySubFolder = librarySubFolder;
    o.commonToAllUsers = false;
    o.ignoreCaseOfKeyNames = false;
    o.doNotSave = false;
    o.millisecondsBeforeSaving = 3000;
    o.storageFormat = juce::PropertiesFile::storeAsXML;
    o.processLock = nullptr;
    return o;
}

std::shared_ptr<DefaultsFile> DefaultsFile::open (const Steps& firstRunSteps)
{
    static std::mutex lock;
    static std::weak_ptr<DefaultsFile> shared;

    const std::lock_guard<std::mutex> guard (lock);

    if (auto existing = shared.lock())
        return existing;

    auto file = std::make_shared<DefaultsFile> (options());
    file->initialise (firstRunSteps);
    shared = file;
    return file;
}

void DefaultsFile::initialise (const Steps& firstRunSteps)
{
    if (getFile().existsAsFile())
        return;

    // Systems with a library folder may hold the file under another sub-folder;
    // elsewhere these name the same file, which does not exist.
    for (const auto* subFolder : { "Application Support", "Preferences" })
    {
        const auto otherOptions = options (subFolder);

        if (otherOptions.getDefaultFile() != getFile() && otherOptions.getDefaultFile().existsAsFile())
        {
            juce::PropertiesFile other (otherOptions);
            addAllPropertiesFrom (other);
            save();
            return;
        }
    }

    setValue (ditherTypeKey, firstRunSteps.ditherType);
    setValue (noiseShapingKey, firstRunSteps.noiseShaping);
    setValue (bitDepthKey, firstRunSteps.bitDepth);
    setValue (tooltipsKey, tooltipsShown);
}

bool DefaultsFile::saveDefaults (const Steps& steps)
{
    setValue (ditherTypeKey, steps.ditherType);
    setValue (noiseShapingKey, steps.noiseShaping);
    setValue (bitDepthKey, steps.bitDepth);
    return save();
}

DefaultsFile::Steps DefaultsFile::readSteps (const Steps& current) const
{
    const auto read = [this] (const char* key, int fallback)
    {
        return (int) ValueText::readLeadingInt (getValue (key, juce::String (fallback)).toStdString());
    };

    return { read (ditherTypeKey, current.ditherType),
             read (noiseShapingKey, current.noiseShaping),
             read (bitDepthKey, current.bitDepth) };
}
