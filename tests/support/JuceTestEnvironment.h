#pragma once

#include "WaitUntil.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <functional>

namespace juce { class Component; }

//==============================================================================
/** Runs JUCE's message loop on the test's (message) thread, so that timers and
    asynchronous calls get their turn, until `condition` holds or `deadline` has
    passed; answers whether it held.
*/
bool pumpMessagesUntil (const std::function<bool()>& condition,
                        std::chrono::milliseconds deadline = defaultWaitDeadline);

/** Gives `component`, which is on the desktop, the keyboard focus, and answers
    whether it has it. JUCE asks the X server for the focus only once the window
    is mapped, so the request is made again until the focus has come.
*/
bool takeKeyboardFocus (juce::Component& component);

/** True when a display is present, so that windows, menus and alert windows can open. */
bool haveDisplay();

/** For tests that put windows on a display: they fail without one, as they must
    not pass unseen where CI runs them (under xvfb-run).
*/
inline ::testing::AssertionResult displayIsPresent()
{
    if (haveDisplay())
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "this test needs a display: run it under xvfb-run -a";
}
