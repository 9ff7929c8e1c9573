#include "HeadlessEnvironment.h"

#include <cstdlib>

void HeadlessEnvironment::keepDisplayAndFontsAway()
{
   #if defined (_WIN32)
    // JUCE on Windows has no X display to find and asks the system for its fonts
    // only when a typeface names one.
   #else
    ::setenv ("DISPLAY", displayName, 1);
    ::setenv ("JUCE_FONT_PATH", fontFolders, 1);
   #endif
}
