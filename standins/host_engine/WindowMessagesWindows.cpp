/*
 * Empties the calling thread's Windows message queue without waiting for more: each message is
 * removed, translated, dispatched and counted until none is left.
 */
#include "host_engine/WindowMessages.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace WindowMessages
{
    int DispatchWaiting()
    {
        int dispatched = 0;
        MSG message {};

        while (::PeekMessageW (&message, nullptr, 0, 0, PM_REMOVE))
        {
            ::TranslateMessage (&message);
            ::DispatchMessageW (&message);
            ++dispatched;
        }

        return dispatched;
    }
}
