#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>

//==============================================================================
/** The plug-in's view as a host shows it: a host window of its own on the display,
    the module at `modulePath` loaded and opened through its exports, an instance
    made and its view opened with the view selectors (its size, then the host's
    port, whose window is the host window), and the host's idle calls made for a
    moment while both draw. The picture is what the display shows of the host
    window, the plug-in's window inside it included.

    Needs a display. On failure answers an invalid image and says why in `error`.
*/
juce::Image captureHostedEditor (const std::string& modulePath, std::string& error);

/** The host window's client area: the editor sits at its bottom left, below the
    host's own strip.
*/
constexpr int kHostedClientWidth = 320;
constexpr int kHostedClientHeight = 300;
