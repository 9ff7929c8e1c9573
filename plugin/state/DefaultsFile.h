#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

//==============================================================================
/** The per-user properties file that holds the dither type, noise-shaping type and
    bit depth a new instance starts with, and whether the editor shows tooltips.

    All instances in one process share one object, so that one instance's "Save
    as Default" cannot be undone by another instance writing its older copy of
    the file when it closes. The file itself is written 3 seconds after a change,
    at once by `saveDefaults`, and when the last instance lets go of it.

    A file that exists but does not hold well-formed XML (not valid UTF-8, cut
    short, another format) is never handed to JUCE's reader: the object then has
    no file, starts empty, and leaves what is on disk as it is.
*/
class DefaultsFile : public juce::PropertiesFile
{
public:
    static constexpr const char* ditherTypeKey   = "zeTyc4KU5HB";
    static constexpr const char* noiseShapingKey = "WMFLWlN9u2G";
    static constexpr const char* bitDepthKey     = "VgVZZ62N1QI";
    static constexpr const char* tooltipsKey     = "Rj3PktA2kCQ";

    /** The values of tooltipsKey. */
    static constexpr const char* tooltipsShown  = "1";
    static constexpr const char* tooltipsHidden = "0";

    /** The first-run values of the three parameter defaults. */
    struct Steps
    {
        int ditherType = 0, noiseShaping = 0, bitDepth = 0;
    };

    /** The process's defaults file, opened on first use. When no file exists yet,
        it is given `firstRunSteps` and tooltips on.
    */
    static std::shared_ptr<DefaultsFile> open (const Steps& firstRunSteps);

    /** The options of the file: "Dither/Dither.settings" in the user's settings folder. */
    static juce::PropertiesFile::Options options (const juce::String& librarySubFolder = "Application Support");

    /** Stores the three parameter defaults and writes the file at once; false when
        the file could not be written.
    */
    bool saveDefaults (const Steps& steps);

    /** The stored steps; a missing or unreadable value reads as the one in `current`. */
    Steps readSteps (const Steps& current) const;

    /** Loads the options' file if it holds well-formed XML; otherwise the object
        has no file (getFile() is empty) and saves nothing.
    */
    explicit DefaultsFile (const juce::PropertiesFile::Options&);

private:
    void initialise (const Steps& firstRunSteps);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DefaultsFile)
};
