#pragma once

#include <cstdint>

//==============================================================================
/** The number of channels of a host stem format code (0 mono, 1 stereo, ... 10 for
    eight channels). Any other code throws kStatus_Unexpected (-7401).
*/
int32_t StemFormatChannelCount (int32_t stemFormat);
