#pragma once

//==============================================================================
/** The part of a host's main-thread loop that belongs to the window system: on
    Windows, the window messages waiting for the thread are dispatched, as every
    Windows host's message loop does (JUCE's timers and calls reach a plug-in
    that way); elsewhere nothing waits there. One source file per platform.
*/
namespace WindowMessages
{
    /** Dispatches the messages waiting for the calling thread; how many. */
    int DispatchWaiting();
}
