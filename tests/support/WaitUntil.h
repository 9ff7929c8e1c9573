#pragma once

#include <chrono>
#include <functional>
#include <thread>

//==============================================================================
/** How long a test waits at most for something that another thread, a timer or
    a child process brings about. Only a test that is failing waits this long: a
    passing one goes on as soon as its condition holds, however loaded the machine.
*/
constexpr std::chrono::seconds defaultWaitDeadline { 20 };

/** Checks `condition` until it holds or `deadline` has passed, and answers whether
    it held. Between two checks it runs `betweenChecks`: by default it sleeps for a
    millisecond; a test on JUCE's message thread pumps its messages instead
    (pumpMessagesUntil). The condition is checked once more when the deadline has
    passed, so a slow last step still counts.

    A test shows that something happens by waiting for it here; it never waits a
    fixed time and then looks.
*/
template <typename Condition>
bool waitUntil (Condition&& condition,
                std::chrono::milliseconds deadline = defaultWaitDeadline,
                const std::function<void()>& betweenChecks = {})
{
    const auto end = std::chrono::steady_clock::now() + deadline;

    while (! condition())
    {
        if (std::chrono::steady_clock::now() >= end)
            return condition();

        if (betweenChecks)
            betweenChecks();
        else
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    return true;
}
