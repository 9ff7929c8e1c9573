#pragma once

#include "dsp/COnyxChipDSP.h"

//==============================================================================
/** The process DSP of a Presto card: an Onyx chip with the vector base, memory
    constant and limits of the "321" family.
*/
class CPrestoChipDSP : public COnyxChipDSP
{
public:
    CPrestoChipDSP();
};
