#pragma once

#include "dsp_manager/DSPManager.h"

//==============================================================================
/** The host's DSP manager interface, found once: the manager from the DSP
    manager library, asked for its interface. The host keeps the manager for the
    module's lifetime, so both references are given back at once and the pointer
    is kept without one. Null when the host has no manager or it has no such
    interface; until one is found, every call asks again.
*/
IDSPManager* GetDSPManagerInterface();

/** Forgets the kept interface, so that the next call asks the host again. */
void ForgetDSPManagerInterface();
