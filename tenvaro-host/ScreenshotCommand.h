#pragma once

#include "editor/JuceEditor.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

//==============================================================================
/** `tenvaro-host screenshot`: opens the plug-in's window as a host does and writes
    what it shows as a PNG, optionally with one of its menus or the about box open.

    The editor alone is drawn by JUCE's software renderer and needs no display.
    Menus and the about box are real windows: they need a display (Xvfb serves),
    and the picture then shows every window of the plug-in where it stands on the
    screen, over a grey background. With `hosted`, the product module's view is
    embedded in a host window on the display, and the picture is that window.
*/
class ScreenshotCommand
{
public:
    struct Settings
    {
        juce::File output;

        /** The button whose menu is open in the picture. */
        std::optional<JuceEditor::ButtonId> menu;

        /** The about box is open in the picture. */
        bool about = false;

        /** A state blob to restore first, as a host does when it opens a session. */
        std::optional<juce::File> stateIn;

        /** The plug-in's window inside a host window, opened through the product
            module's exports and view selectors.
        */
        bool hosted = false;
    };

    /** Reads the options; on a bad option or value returns nothing and says why. */
    static std::optional<Settings> parse (const std::vector<std::string>& args, std::string& error);

    /** Writes the picture; returns the process exit status (0, or 1 with a message on `err`). */
    static int run (const Settings& settings, std::ostream& out, std::ostream& err);

    /** The usage lines of the command. */
    static const char* usage();

    /** The usage lines, then what each option means. */
    static std::string help();

    /** Always: the editor opens in this process. */
    static bool runsPlugInHere (const Settings&)    { return true; }

    /** The editor's window, and with --menu or --about windows on the display. */
    static constexpr bool showsWindows = true;
};
