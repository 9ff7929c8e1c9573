#pragma once

#include "ChannelDither.h"
#include "SaturatingMath.h"

#include <immintrin.h>

//==============================================================================
/** The grid conversions and the dither, sixteen samples to an AVX-512 register,
    for code built for AVX-512. Each gives what its four-wide form in
    SaturatingMath or ChannelDither gives, lane by lane.
*/
namespace Avx512Grid
{
    /** All sixteen lanes. The zero-masking forms of the intrinsics are used with
        it where the plain ones start from an undefined register, which GCC
        takes for an uninitialised variable.
    */
    constexpr __mmask16 allLanes = 0xffff;

    /** The first `count` lanes (0 <= count <= 16). */
    constexpr __mmask16 firstLanes (int count) noexcept
    {
        return static_cast<__mmask16> ((1u << count) - 1u);
    }

    /** SaturatingMath::toGrid4: the NaN test goes into a mask register that
        zeroes those lanes as the lower limit is applied.
    */
    [[gnu::target ("avx512f")]] inline __m512i toGrid (__m512 samples) noexcept
    {
        auto value = _mm512_mul_ps (samples, _mm512_set1_ps (SaturatingMath::gridScale));
        const auto ordered = _mm512_cmp_ps_mask (value, value, _CMP_ORD_Q);
        value = _mm512_maskz_max_ps (ordered, value, _mm512_set1_ps (-SaturatingMath::gridLimit));
        value = _mm512_maskz_min_ps (allLanes, value, _mm512_set1_ps (SaturatingMath::gridLimit));
        return _mm512_maskz_cvttps_epi32 (allLanes, value);
    }

    /** SaturatingMath::fromGrid4. */
    [[gnu::target ("avx512f")]] inline __m512 fromGrid (__m512i steps) noexcept
    {
        return _mm512_mul_ps (_mm512_maskz_cvtepi32_ps (allLanes, steps), _mm512_set1_ps (SaturatingMath::inverseGridScale));
    }

    /** ChannelDither::fourFrames for the frames in `lanes` from frame f on. */
    template <int dither>
    [[gnu::target ("avx512f")]] inline __m512i ditherOf (const ChannelDither& values, int f, __mmask16 lanes) noexcept
    {
        if constexpr (dither == 1)
        {
            // Sixteen bytes are read whatever the lanes: the generator's
            // streams have room past their ends for that.
            const auto bits = _mm512_set1_epi32 (static_cast<int32_t> (values.bits));
            const auto a = _mm512_maskz_cvtepu8_epi32 (lanes, _mm_loadu_si128 (reinterpret_cast<const __m128i*> (values.added + f)));
            const auto b = _mm512_maskz_cvtepu8_epi32 (lanes, _mm_loadu_si128 (reinterpret_cast<const __m128i*> (values.subtracted + f)));
            return _mm512_sub_epi32 (_mm512_and_si512 (a, bits), _mm512_and_si512 (b, bits));
        }
        else if constexpr (dither == 2)
        {
            return _mm512_maskz_loadu_epi32 (lanes, values.differences + f);
        }
        else
        {
            return _mm512_setzero_si512();
        }
    }
}
