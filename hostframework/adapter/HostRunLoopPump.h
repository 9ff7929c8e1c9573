#pragma once

#include "host_engine/HostEngine.h"

#include <cstdint>

//==============================================================================
/** Lets the host's main thread run JUCE's message loop, as a host's message loop
    does for a plug-in's message window: JUCE's timers, asynchronous updates and
    calls wait in JUCE's own queue until its loop dispatches them.

    On Windows the host's message loop reaches JUCE's hidden message window by
    itself. Elsewhere the pump registers a timer handler with the host's run loop
    (the capability query 'rnlp'), which dispatches what JUCE has pending each time
    it runs; a host without a run loop gets nothing registered. It dispatches only
    on the thread that made JUCE's message manager, and needs no display.
*/
class HostRunLoopPump
{
public:
    /** How often the host is asked to turn JUCE's loop. */
    static constexpr int32_t kIntervalMs = 10;

    HostRunLoopPump();
    ~HostRunLoopPump();

    HostRunLoopPump (const HostRunLoopPump&) = delete;
    HostRunLoopPump& operator= (const HostRunLoopPump&) = delete;

    /** Dispatches what JUCE has pending, when called on its message thread; any
        other caller that turns the host's loop (the view's idle call) uses it too.
    */
    static void DispatchPending();

private:
    static void Dispatch (void* context);

    IFicRunLoop* fRunLoop = nullptr;
};
