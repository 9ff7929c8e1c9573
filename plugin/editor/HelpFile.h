#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/** Where the plug-in's help document is: the installer records its path in the
    registry, under the maker's key for this product.
*/
class HelpFile
{
public:
    /** "HKEY_LOCAL_MACHINE\SOFTWARE\Tenvaro\Tenvaro Dither\Help_file". */
    static juce::String getRegistryValuePath();

    /** The recorded path, or an empty string when none is recorded. */
    static juce::String findPath();

    /** True when `path` names an existing file. A path that is not absolute names
        nothing, as it would depend on the folder the host happens to run in.
    */
    static bool exists (const juce::String& path);

    /** The last part of `path`, after its last slash or backslash. */
    static juce::String getFileName (const juce::String& path);

    /** What the user is told when the document at `path` cannot be opened. */
    static juce::String getMissingMessage (const juce::String& path);

    HelpFile() = delete;
};
