#pragma once

#include <cstdint>
#include <limits>

//==============================================================================
/** Conversions whose plain C++ form is undefined when the value does not fit.

    Inside the normal range they are exactly a cast toward zero; outside it they
    saturate, and NaN becomes 0. The range checks are branches rather than
    selects on purpose: they are never taken with real audio, so the predictor
    hides them and they add nothing to the engine's feedback loop.
*/
namespace SaturatingMath
{
    constexpr int32_t int32Max = std::numeric_limits<int32_t>::max();
    constexpr int32_t int32Min = std::numeric_limits<int32_t>::min();

    /** Truncates toward zero; saturates at the int32 range; NaN gives 0. */
    inline int32_t truncateToInt32 (double value) noexcept
    {
        if (value >= 2147483648.0)
            return int32Max;

        if (value > -2147483649.0)
            return static_cast<int32_t> (value);

        return value != value ? 0 : int32Min;
    }

    /** Narrows a 64-bit intermediate result to int32, saturating. */
    inline int32_t clampToInt32 (int64_t value) noexcept
    {
        if (value > int32Max)
            return int32Max;

        if (value < int32Min)
            return int32Min;

        return static_cast<int32_t> (value);
    }
}
