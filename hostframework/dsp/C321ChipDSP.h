#pragma once

#include "dsp/CGenericDSP.h"

//==============================================================================
/** The process DSP of a "321" chip: its own vector base, memory constant and limits. */
class C321ChipDSP : public CGenericDSP
{
public:
    C321ChipDSP();
};
