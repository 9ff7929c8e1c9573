#pragma once

#include "ChannelDither.h"
#include "MersenneTwisterBlock.h"

#include <cstdint>

//==============================================================================
/** The conversions around a chunk's shaping loop, which runs both channels side
    by side, one frame at a time: the samples to the grid, interleaved, with the
    dither and the half step added; and the loop's results back to samples.
    Four frames to a register in SSE, or sixteen in AVX-512 where the generator
    runs its AVX-512 kernel. Both give identical values.
*/
class ShapingConversions
{
public:
    /** For frames f < count: grid[2f + c] = the grid value of channel c (left
        0, right 1), toRequantise[2f + c] = its dither + the grid value +
        halfStep, which the shaping loop then requantises in place.
    */
    using Prepare = void (*) (const float* left, const float* right, int count, const ChannelDither (&dither)[2],
                              int32_t halfStep, int32_t* grid, int32_t* toRequantise) noexcept;

    /** For frames f < count: left[f] and right[f] from requantised[2f] and [2f + 1]. */
    using Finish = void (*) (const int32_t* requantised, int count, float* left, float* right) noexcept;

    /** The preparation with or without dither (TPDF and HP TPDF hand over their
        values in the same form).
    */
    static Prepare prepareFor (bool dithered, MersenneTwisterBlock::Kernel kernel) noexcept;

    static Finish finishFor (MersenneTwisterBlock::Kernel kernel) noexcept;
};
