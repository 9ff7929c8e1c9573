/*
 * Resizes a window over a display connection opened and closed within the call, and replaces
 * Xlib's process-wide error handler with one that ignores what it is told.
 */
#include "TestWindowSystem.h"

#include <X11/Xlib.h>

#include <cstdint>

namespace TestWindowSystem
{
    void forgiveErrors()
    {
        ::XSetErrorHandler ([] (::Display*, XErrorEvent*) -> int { return 0; });
    }

    bool resizeWindow (void* nativeWindow, int width, int height)
    {
        auto* display = ::XOpenDisplay (nullptr);

        if (display == nullptr)
            return false;

        ::XResizeWindow (display, static_cast<::Window> (reinterpret_cast<uintptr_t> (nativeWindow)),
                         static_cast<unsigned> (width), static_cast<unsigned> (height));
        ::XSync (display, False);
        ::XCloseDisplay (display);
        // True says that the request reached the server; an error about the window itself goes to
        // the error handler, not into this result.
        return true;
    }
}
