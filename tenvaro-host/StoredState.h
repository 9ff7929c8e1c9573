#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <ostream>

class SafeFileWriter;
class RenderedPlugIn;

//==============================================================================
/** The plug-in's state as the command-line host moves it between files and the
    plug-in: a session's state blob restored or saved as a host does, and a
    settings file applied as the editor's Load does.

    A file that cannot be read is an error, said on `err`, and so is one larger
    than any state (read up to that bound only, so a device that never ends is no
    trouble); one that holds no state of the plug-in is ignored, as the plug-in
    ignores it, and `err` says so.
*/
struct StoredState
{
    /** Hands a saved state blob to the plug-in. False when the file cannot be read. */
    static bool restore (const juce::File& blobFile, RenderedPlugIn& plugin, std::ostream& err);

    /** Applies a settings file. False when the file cannot be read. */
    static bool applySettingsFile (const juce::File& settingsFile, RenderedPlugIn& plugin, std::ostream& err);

    /** Writes the plug-in's state blob; the file takes its place when committed. */
    static bool save (RenderedPlugIn& plugin, SafeFileWriter& blobFile);
};
