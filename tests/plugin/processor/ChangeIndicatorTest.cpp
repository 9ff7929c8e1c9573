#include "engine/ChangeIndicator.h"
#include "processor/JucePlugin.h"

#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace
{
    /** A host thread marks one change per round while a consumer thread takes
        changes as fast as it can, as a timer does. After each mark the marker waits
        until the consumer has seen it; a mark that lands while the consumer reads
        and clears is never seen. Returns the first round whose mark was lost, or -1.
    */
    int firstLostMark (const std::function<void (int32_t)>& mark, const std::function<int32_t()>& take, int rounds)
    {
        std::atomic<int> marked { 0 }, seen { 0 };
        std::atomic<bool> stop { false };

        std::thread consumer ([&]
        {
            // One mark is in flight at a time, so a take that finds it has seen the round marked.
            while (! stop.load())
                if (take() >= 0)
                    seen.store (marked.load());
        });

        int lost = -1;

        for (int round = 1; round <= rounds && lost < 0; ++round)
        {
            marked.store (round);
            mark (round % 5);

            // A lost mark is never seen, however long the wait; the long deadline only
            // keeps a consumer that a loaded machine has not scheduled from counting as one.
            if (! waitUntil ([&] { return seen.load() >= round; }, defaultWaitDeadline, [] { std::this_thread::yield(); }))
                lost = round;
        }

        stop.store (true);
        consumer.join();
        return lost;
    }

    TEST (ChangeIndicator, AMarkDuringReadAndClearIsNeverLost)
    {
        // A take that reads and clears in two steps loses a mark within the first
        // hundred rounds or so; each round waits for the consumer to be scheduled,
        // which on a loaded machine takes milliseconds.
        constexpr int rounds = 1000;

        ChangeIndicator indicator;
        EXPECT_EQ (firstLostMark ([&] (int32_t index) { indicator.mark (index); },
                                  [&] { return indicator.take(); }, rounds), -1)
            << "the engine's timer";

        // The editor's timer, with the engine always done: every take clears.
        JucePlugin plugin;
        EXPECT_EQ (firstLostMark ([&] (int32_t index) { plugin.markEditorChange (index); },
                                  [&] { plugin.engineSettings.change.clear(); return plugin.syncEditorChange(); }, rounds), -1)
            << "the editor's timer";
    }

    TEST (ChangeIndicator, TakeReturnsWhatIsPendingAndLeavesNothing)
    {
        ChangeIndicator indicator (ChangeIndicator::several);
        EXPECT_EQ (indicator.take(), ChangeIndicator::several);
        EXPECT_EQ (indicator.take(), ChangeIndicator::nothingPending);

        indicator.mark (3);
        indicator.mark (3);
        EXPECT_EQ (indicator.take(), 3);

        indicator.mark (3);
        indicator.mark (1);
        EXPECT_EQ (indicator.take(), ChangeIndicator::several);
        EXPECT_EQ (indicator.get(), ChangeIndicator::nothingPending);
    }
}
