#include "system_clock/SystemClock.h"
#include "system_clock/SystemClockSimulation.h"

#include <atomic>
#include <ctime>

namespace
{
    // An instance may be created on any thread, so the fixed time is read whole.
    std::atomic<bool> isFixed { false };
    std::atomic<int64_t> fixedSeconds { 0 };
}

extern "C" int64_t GetSystemClockSeconds()
{
    return isFixed.load() ? fixedSeconds.load() : static_cast<int64_t> (std::time (nullptr));
}

void SystemClockSimulation::Fix (std::optional<int64_t> seconds)
{
    fixedSeconds = seconds.value_or (0);
    isFixed = seconds.has_value();
}
