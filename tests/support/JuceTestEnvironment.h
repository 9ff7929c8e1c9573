#pragma once

#include <juce_events/juce_events.h>

//==============================================================================
/** Runs JUCE's message loop for `milliseconds` on the test's (message) thread,
    so that timers and asynchronous calls get their turn.
*/
void pumpMessages (int milliseconds);

/** True when a display is present, so that menus and alert windows can open. */
bool haveDisplay();
