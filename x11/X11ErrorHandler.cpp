// The X headers define None, Bool and Status, so this stays a file of its own.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "X11ErrorHandler.h"

bool installLenientXErrorHandler()
{
    auto* windowSystem = juce::XWindowSystem::getInstance();

    if (windowSystem == nullptr || ! windowSystem->isX11Available() || windowSystem->getDisplay() == nullptr)
        return false;

    // The very libX11 that JUCE loaded: a library is loaded once per process.
    ::XSetErrorHandler ([] (::Display*, XErrorEvent*) -> int { return 0; });
    return true;
}
