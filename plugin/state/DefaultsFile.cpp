#include "DefaultsFile.h"

#include "BoundedFileReader.h"
#include "ValueText.h"
#include "XmlTextCheck.h"
#include "../processor/ProductInfo.h"

#include <mutex>

namespace
{
    /** The product name without the maker's word: "Dither". */
    juce::String applicationName()
    {
        return juce::String (productName).fromFirstOccurrenceOf (" ", false, false).replaceCharacter (' ', '_');
    }

    /** A defaults file holds a few hundred bytes; anything this large is not one. */
    constexpr size_t largestLoadableSize = 1 << 20;

    /** The file JUCE may load the properties from: the options' file when it is
        missing or holds well-formed XML, otherwise none at all. JUCE's reader must
        never see anything else (see XmlTextCheck), and as it reads the file as soon
        as the object is made, the file is read and checked here first.
    */
    juce::File loadableFile (const juce::PropertiesFile::Options& fileOptions)
    {
        const auto file = fileOptions.getDefaultFile();

        if (! file.exists())
            return file;

        const auto data = BoundedFileReader::read (file, largestLoadableSize);

        if (data && XmlTextCheck::isWellFormed ({ static_cast<const char*> (data->getData()), data->getSize() }))
            return file;

        return {};
    }
}

DefaultsFile::DefaultsFile (const juce::PropertiesFile::Options& fileOptions)
    : juce::PropertiesFile (loadableFile (fileOptions), fileOptions)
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
    // A file that exists but could not be loaded is left as it is: this object
    // starts empty and never writes over it.
    const auto location = options().getDefaultFile();

    if (location.exists())
        return;

    // Systems with a library folder may hold the file under another sub-folder;
    // elsewhere these name the same file, which does not exist.
    for (const auto* subFolder : { "Application Support", "Preferences" })
    {
        const auto otherOptions = options (subFolder);

        if (otherOptions.getDefaultFile() != location && otherOptions.getDefaultFile().existsAsFile())
        {
            const DefaultsFile other (otherOptions);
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
