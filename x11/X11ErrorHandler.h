#pragma once

/** A plug-in's JUCE leaves Xlib's default error handler in place, which exits the
    process on the first harmless error of a bare X server without a window
    manager. Tests and the command-line host play the host, and a host installs a
    forgiving handler; this does so with libX11's XSetErrorHandler.
    Returns false, doing nothing, when there is no display.
*/
bool installLenientXErrorHandler();
