#pragma once

#include <cstdint>

//==============================================================================
/** Stand-in for the part of the host's DSP interface library "DSI.dll" that the
    module imports by name, on a host without DSP cards.

    Simulated: starting the stand-alone DSP driver, which finds no card and
    answers what DSPInterfaceSimulation set up (0 unless a test says otherwise).

    Not simulated: cards, DSPs, shells and every other entry. The library's
    run-time entries are absent: "DSI.dll" is not in the Win32 module table, so a
    module that looks for them finds none, as on a host without DSP hardware.
*/

/** Starts the host's stand-alone DSP driver; 0 when it runs. */
extern "C" int16_t _InitSADriver();
