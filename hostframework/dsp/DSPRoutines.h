#pragma once

#include "dsp_interface/DSIRecords.h"

#include <cstdint>

//==============================================================================
/** The shell's host-code handler: the plug-in's routine for one of the host's DSP
    selectors 256 to 273, or null for any other selector (and for every selector
    while the plug-in's resources hold 'PEN ' resources).

    Each routine takes the host's DSP record first, finds the CDSP object that the
    record's client value names and runs the object's operation of the same name
    with the remaining arguments. With no object it answers the status of the
    client-value query. Nothing it throws reaches the host: the routine answers the
    status of what was thrown (-1 for selector 273). Selectors 256 to 261 run under
    the group lock when the lock is on.
*/
DSIRoutine GetDSPRoutine (int32_t selector);

/** The host port of the CDSP object that a host's DSP record names as its client:
    a command (the object's status; without an object the status of asking for it),
    a word read (-1 without an object) and a word written (nothing without one).
*/
int16_t HostCommandOnDSP (DSIDSPRecord* dsp, int32_t vector);
int32_t ReadHostWordOfDSP (DSIDSPRecord* dsp);
void WriteHostWordToDSP (DSIDSPRecord* dsp, int32_t value);
