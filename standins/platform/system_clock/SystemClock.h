#pragma once

#include <cstdint>

//==============================================================================
/** Stand-in for the C runtime's calendar clock, as the plug-in's engine reads it
    for the seed of its random sequence.

    Simulated: the current time in whole seconds since 1970, or the time that
    SystemClockSimulation fixed. A real host has no way to fix it, so on a real
    platform every instance seeds from the time as before.
*/
extern "C" int64_t GetSystemClockSeconds();
