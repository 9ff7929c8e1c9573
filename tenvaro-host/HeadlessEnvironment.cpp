#include "HeadlessEnvironment.h"

#include <cstdlib>

void HeadlessEnvironment::keepDisplayAndFontsAway()
{
    ::setenv ("DISPLAY", displayName, 1);
    ::setenv ("JUCE_FONT_PATH", fontFolders, 1);
}
