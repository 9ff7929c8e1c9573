// The X headers define None, Bool and Status, so this stays a file of its own.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "NativeWindowCapture.h"

#include <X11/Xutil.h>

#include <memory>

namespace
{
    // Lets unique_ptr free the image and its pixel data on every return path; a null image never
    // reaches the deleter.
    struct ImageDeleter
    {
        void operator() (::XImage* image) const { XDestroyImage (image); }
    };
}

juce::Image captureNativeWindow (void* windowHandle, int width, int height)
{
    auto* windowSystem = juce::XWindowSystem::getInstance();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;

    // Sizes are checked here because they are cast to unsigned below, where a negative one would
    // become huge.
    if (display == nullptr || windowHandle == nullptr || width <= 0 || height <= 0)
        return {};

    // An X window is a number, carried here inside a pointer.
    const auto window = static_cast<::Window> (reinterpret_cast<uintptr_t> (windowHandle));
    ::XSync (display, False);
    const std::unique_ptr<::XImage, ImageDeleter> pixels (
        ::XGetImage (display, window, 0, 0, static_cast<unsigned> (width), static_cast<unsigned> (height), AllPlanes, ZPixmap));

    if (pixels == nullptr)
        return {};

    // Counts the zero bits below a colour mask: 0xff0000 gives 16. An empty mask gives 0 rather
    // than looping forever.
    const auto shiftOf = [] (unsigned long mask)
    {
        int shift = 0;

        while (mask != 0 && (mask & 1) == 0)
        {
            mask >>= 1;
            ++shift;
        }

        return shift;
    };

    const auto redShift = shiftOf (pixels->red_mask), greenShift = shiftOf (pixels->green_mask), blueShift = shiftOf (pixels->blue_mask);
    // Left uncleared, since the loops below set every pixel.
    juce::Image image (juce::Image::RGB, width, height, false);

    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            // With masks 0xff0000, 0xff00 and 0xff, the pixel 0x336699 splits into 0x33, 0x66 and
            // 0x99.
            const auto p = XGetPixel (pixels.get(), x, y);
            image.setPixelAt (x, y, juce::Colour (static_cast<juce::uint8> ((p & pixels->red_mask) >> redShift),
                                                  static_cast<juce::uint8> ((p & pixels->green_mask) >> greenShift),
                                                  static_cast<juce::uint8> ((p & pixels->blue_mask) >> blueShift)));
        }
    }

    return image;
}
