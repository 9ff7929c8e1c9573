#pragma once

#include <juce_graphics/juce_graphics.h>

//==============================================================================
/** What the display shows of a native window of `width` x `height`, the windows
    inside it included, once every drawing request sent so far has been carried
    out; an invalid image when there is no display or the window is not shown.
*/
juce::Image captureNativeWindow (void* windowHandle, int width, int height);
