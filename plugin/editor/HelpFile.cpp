/*
 * Finds the help document's path in the registry, checks that it names a file and words the
 * message for a failure.
 */
#include "HelpFile.h"

#include "../processor/ProductInfo.h"

#if ! JUCE_WINDOWS
 #include "registry/Registry.h"
#endif

juce::String HelpFile::getRegistryValuePath()
{
    return juce::String ("HKEY_LOCAL_MACHINE\\SOFTWARE\\") + makerName + "\\" + productName + "\\Help_file";
}

juce::String HelpFile::findPath()
{
   #if JUCE_WINDOWS
    return juce::WindowsRegistry::getValue (getRegistryValuePath(), {});
   #else
    return juce::String::fromUTF8 (Registry::getValue (getRegistryValuePath().toStdString(), {}).c_str());
   #endif
}

bool HelpFile::exists (const juce::String& path)
{
    // The test for an absolute path comes first, so an empty path is refused before a juce::File
    // is made from it.
    return juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile();
}

juce::String HelpFile::getFileName (const juce::String& path)
{
    // Each cut leaves a text without its separator whole: "C:\docs/help.pdf" becomes
    // "docs/help.pdf", then "help.pdf".
    return path.fromLastOccurrenceOf ("\\", false, false).fromLastOccurrenceOf ("/", false, false);
}

juce::String HelpFile::getMissingMessage (const juce::String& path)
{
    return "Help file " + getFileName (path) + " not found. Please re-install the software.";
}
