#pragma once

#include "win32_window/Win32Window.h"

#include <string>
#include <vector>

//==============================================================================
/** What a test sets up for the window stand-in, and what it reads back.

    Calls are recorded one a line: the call's name, the windows by name (adopted
    windows are named "foreign1", "foreign2", ... in the order they were first
    seen), numbers in decimal, style words and flags in hexadecimal (0x...), and
    after " -> " what the call answered when it reads something.
*/
namespace Win32WindowSimulation
{
    /** Forgets every window and the record. */
    void Reset();

    /** A window at `bounds` on the screen whose client area is inset from it by the
        frame's widths; `native` is the system's window it stands for, if any.
    */
    Win32Window::HWND NewWindow (const std::string& name, Win32Window::RECT bounds, Win32Window::RECT frameInsets,
                                 uint32_t style, void* native = nullptr);

    std::vector<std::string> TakeCalls();

    Win32Window::RECT GetBounds (Win32Window::HWND window);
    uint32_t GetStyle (Win32Window::HWND window);
    Win32Window::HWND GetParentOf (Win32Window::HWND window);

    /** The name a window is recorded under. */
    std::string NameOf (Win32Window::HWND window);

    /** The window recorded under `name` (an adopted one is the system's own
        handle); null when there is none.
    */
    Win32Window::HWND WindowNamed (const std::string& name);
}
