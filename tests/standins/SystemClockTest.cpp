/*
 * Checks that the simulated clock follows calendar time, returns a fixed value once it is given
 * one, and follows the calendar again after a reset.
 */
#include "system_clock/SystemClock.h"
#include "system_clock/SystemClockSimulation.h"

#include <gtest/gtest.h>

#include <ctime>

namespace
{
    TEST (SystemClock, RunsWithTheCalendarUntilFixedAndAgainAfterAReset)
    {
        SystemClockSimulation::Reset();
        // Calendar readings before and after enclose the clock's own, so a second that ticks over
        // in between does no harm.
        const auto before = static_cast<int64_t> (std::time (nullptr));
        const auto now = GetSystemClockSeconds();
        EXPECT_GE (now, before);
        EXPECT_LE (now, static_cast<int64_t> (std::time (nullptr)));

        for (const int64_t fixed : { int64_t { 0 }, int64_t { 4294967295 } })
        {
            SystemClockSimulation::Fix (fixed);
            EXPECT_EQ (GetSystemClockSeconds(), fixed);
        }

        SystemClockSimulation::Reset();
        EXPECT_GE (GetSystemClockSeconds(), before);
    }
}
