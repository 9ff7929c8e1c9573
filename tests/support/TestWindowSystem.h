#pragma once

//==============================================================================
/** What the tests that play a host ask of the platform's window system, beside
    JUCE's: one source file per platform (X11 on Linux, Win32 on Windows).
*/
namespace TestWindowSystem
{
    /** Makes the window system's errors harmless, as a host does: an editor's
        window on a bare X server meets errors that Xlib's default handler would
        end the process for. Nothing to do on Windows.
    */
    void forgiveErrors();

    /** Resizes a native window, as the window system does when its user drags a
        frame; false when there is no window system to ask.
    */
    bool resizeWindow (void* nativeWindow, int width, int height);
}
