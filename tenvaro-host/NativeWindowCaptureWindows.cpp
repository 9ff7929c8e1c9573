#include <juce_gui_basics/juce_gui_basics.h>

#include "NativeWindowCapture.h"

juce::Image captureNativeWindow (void*, int, int)
{
    // The hosted window's picture is read from the X server; Windows has none.
    return {};
}
