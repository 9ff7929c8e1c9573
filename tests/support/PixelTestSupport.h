#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

//==============================================================================
/** What a component draws, as tests look at it: an ARGB image that starts out
    transparent, so every pixel that is not transparent was drawn.
*/
inline juce::Image snapshot (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}

using PixelTest = std::function<bool (juce::Colour)>;

/** The smallest rectangle holding every pixel of `area` that passes; empty when none does. */
inline juce::Rectangle<int> boundsOfPixels (juce::Rectangle<int> area, const std::function<bool (int x, int y)>& passes)
{
    juce::Rectangle<int> found;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (passes (x, y))
                found = found.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : found.getUnion ({ x, y, 1, 1 });

    return found;
}

/** The bounds of the image's pixels that pass, within `within` or the whole image. */
inline juce::Rectangle<int> boundsWhere (const juce::Image& image, const PixelTest& test,
                                         juce::Rectangle<int> within = {})
{
    return boundsOfPixels (within.isEmpty() ? image.getBounds() : within,
                           [&] (int x, int y) { return test (image.getPixelAt (x, y)); });
}
