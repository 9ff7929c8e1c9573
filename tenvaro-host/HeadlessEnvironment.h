#pragma once

//==============================================================================
/** What a command that shows no window keeps from the plug-in's JUCE.

    Installing the plug-in's look as JUCE's default, which its processor does as
    it is made, brings up JUCE's desktop, which connects to the X display named
    in DISPLAY (or to ":0" without one), and making the look's typefaces has JUCE
    read every font the system's font configuration lists. A render or `info`
    draws nothing, so this process takes both away before any JUCE code runs:
    the display's name becomes one that no X library connects to, and JUCE's font
    folders become none. The plug-in still makes and installs its look, as it must.
*/
class HeadlessEnvironment
{
public:
    /** Call before JUCE starts or a module is loaded, while this is the only thread. */
    static void keepDisplayAndFontsAway();

    /** The display name given: it has no ':', so no X library takes it for an
        address and none connects anywhere.
    */
    static constexpr const char* displayName = "headless";

    /** The font folders given: one that holds no fonts. */
    static constexpr const char* fontFolders = "/dev/null";
};
