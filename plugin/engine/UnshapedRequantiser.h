#pragma once

#include "ChannelDither.h"
#include "MersenneTwisterBlock.h"

#include <cstdint>

//==============================================================================
/** Requantises a chunk without noise shaping.

    Every sample goes on its own to the 24-bit grid, gets its dither and the
    half step, loses the bits that the target word length drops and comes back
    as a float. No sample depends on another, so the work runs a register at a
    time: four samples in SSE, eight in AVX2 or sixteen in AVX-512, in the
    instruction set of the generator's kernel. All give identical samples.
*/
class UnshapedRequantiser
{
public:
    /** Requantises frames [0, count) of both channels in place, each with its own dither. */
    using Function = void (*) (float* left, float* right, int count, const ChannelDither (&dither)[2], int32_t mask, int32_t halfStep) noexcept;

    /** The requantiser with or without dither (TPDF and HP TPDF hand over their
        values in the same form) in `kernel`'s instruction set.
    */
    static Function forDither (bool dithered, MersenneTwisterBlock::Kernel kernel) noexcept;
};
