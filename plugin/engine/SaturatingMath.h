#pragma once

#include <cstdint>

#include <emmintrin.h>

//==============================================================================
/** The conversion of a sample to the engine's 24-bit integer grid, safe for any
    float.

    The engine's integer arithmetic can only overflow through its input: the
    requantisation error of a sample always lies within -510..+383 steps (the
    dither is within +-255, the half step at most 128, and clearing the low bits
    moves a value down by at most 255), so the shaping filters, whose
    coefficients sum in magnitude to less than 38, subtract less than 2^15.
    Saturating the input 2^16 steps inside the int32 range therefore keeps every
    later sum in range. That limit lies at +-255.9922 full scale, far beyond any
    real signal; NaN counts as silence.
*/
namespace SaturatingMath
{
    /** Steps of the grid per unit of sample value: 1.0 is 2^23. */
    constexpr float gridScale = 8388608.0f;
    constexpr float inverseGridScale = 1.0f / gridScale;

    constexpr float gridLimit = 2147418112.0f;   // 2^31 - 2^16, exact as a float

    /** trunc (sample * 2^23), saturated at +-gridLimit; NaN gives 0.

        The product is exact in float (a power-of-two scale), so this is the
        double computation trunc (double (sample) * 2^23) with four samples to a
        vector register instead of two. It has no branches, so loops over
        samples vectorise.
    */
    inline int32_t toGrid (float sample) noexcept
    {
        // Each line is one vector instruction: a mask for NaN, then the forms of
        // max and min whose results the processor defines exactly this way.
        auto value = sample * gridScale;
        value = value == value ? value : 0.0f;
        value = value > -gridLimit ? value : -gridLimit;
        value = value < gridLimit ? value : gridLimit;
        return static_cast<int32_t> (value);
    }

    /** toGrid of four samples at once, spelled out in SSE: written as the scalar
        form, the compiler turns the NaN test and the two limits into compare
        and blend sequences three times as long. The steps are the same ones
        (max and min return their second operand unless the first is beyond
        it), so the results are identical.
    */
    inline __m128i toGrid4 (__m128 samples) noexcept
    {
        auto value = _mm_mul_ps (samples, _mm_set1_ps (gridScale));
        value = _mm_and_ps (value, _mm_cmpord_ps (value, value));
        value = _mm_max_ps (value, _mm_set1_ps (-gridLimit));
        value = _mm_min_ps (value, _mm_set1_ps (gridLimit));
        return _mm_cvttps_epi32 (value);
    }

    /** A grid value back as a sample: float (steps) * 2^-23. Rounding the step
        count to float and then scaling by a power of two gives the same float as
        scaling in double and rounding once.
    */
    inline float fromGrid (int32_t steps) noexcept
    {
        return static_cast<float> (steps) * inverseGridScale;
    }

    /** fromGrid of four values at once. */
    inline __m128 fromGrid4 (__m128i steps) noexcept
    {
        return _mm_mul_ps (_mm_cvtepi32_ps (steps), _mm_set1_ps (inverseGridScale));
    }

    /** trunc (value), saturated at the int32 range; NaN gives 0. For values that
        come from outside, such as a host's parameter value.
    */
    inline int32_t truncateToInt32 (double value) noexcept
    {
        if (value >= 2147483648.0)
            return 2147483647;

        if (value > -2147483649.0)
            return static_cast<int32_t> (value);

        return value != value ? 0 : -2147483647 - 1;
    }
}
