#pragma once

#include "dsp/CProcessDSP.h"

#include <memory>

//==============================================================================
/** A new, unattached process DSP of the class that fits the DSP's card and chip: a
    card of type 18 a CProcessDSP; of type 21 a COnyxChipDSP; a Presto DSP a
    CPrestoChipDSP; a "321" chip a C321ChipDSP. Any other DSP throws
    std::runtime_error "unrecognized card type in GetNewCProcessDSP()".
*/
std::unique_ptr<CProcessDSP> GetNewCProcessDSP (DSIDSPRecord* dsp);
