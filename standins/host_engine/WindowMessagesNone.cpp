#include "host_engine/WindowMessages.h"

namespace WindowMessages
{
    int DispatchWaiting()
    {
        // X11 delivers nothing to a thread's queue: JUCE there runs through the
        // run loop's timers alone.
        return 0;
    }
}
