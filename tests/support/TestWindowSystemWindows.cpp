/*
 * Resizes a window through its HWND, with flags that keep its position, stacking order and
 * activation; forgiving errors needs no work here.
 */
#include "TestWindowSystem.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace TestWindowSystem
{
    void forgiveErrors() {}

    bool resizeWindow (void* nativeWindow, int width, int height)
    {
        return ::SetWindowPos (static_cast<HWND> (nativeWindow), nullptr, 0, 0, width, height,
                               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE) != 0;
    }
}
