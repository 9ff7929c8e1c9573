/*
 * Overrides the constants that the COnyxChipDSP constructor has set before.
 */
#include "dsp/CPrestoChipDSP.h"

CPrestoChipDSP::CPrestoChipDSP()
{
    SetOnyxVectorBase (74);
    SetChipConstants (0x801800, 511, 510);
}
