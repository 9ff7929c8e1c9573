/*
 * Passes the chip's vector base and constants to base-class setters.
 */
#include "dsp/C321ChipDSP.h"

C321ChipDSP::C321ChipDSP()
{
    SetVectorBase (58);
    SetChipConstants (0x801800, 511, 510);
}
