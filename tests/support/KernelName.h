#pragma once

#include "engine/MersenneTwisterBlock.h"

/** The name a test takes for the instruction set it runs `kernel` on. */
inline const char* kernelName (MersenneTwisterBlock::Kernel kernel) noexcept
{
    switch (kernel)
    {
        case MersenneTwisterBlock::Kernel::sse:     return "Sse";
        case MersenneTwisterBlock::Kernel::avx2:    return "Avx2";
        case MersenneTwisterBlock::Kernel::avx512:  return "Avx512";
    }

    return "Unknown";
}
