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

    /** SaturatingMath::toGrid4. The two limits are one range operation: the
        smaller magnitude of the value and the limit, with the value's sign. The
        NaN test goes into a mask register that zeroes those lanes on the way.
    */
    [[gnu::target ("avx512f,avx512dq")]] inline __m512i toGrid (__m512 samples) noexcept
    {
        constexpr int smallerMagnitudeWithFirstSign = 0b0010;
        const auto ordered = _mm512_cmp_ps_mask (samples, samples, _CMP_ORD_Q);
        auto value = _mm512_mul_ps (samples, _mm512_set1_ps (SaturatingMath::gridScale));
        // Without optimisation GCC's header spells this intrinsic as a macro that
        // hands the mask on as a signed short, which -Wsign-conversion reports
        // in every file that includes this one.
       #pragma GCC diagnostic push
       #pragma GCC diagnostic ignored "-Wsign-conversion"
        value = _mm512_maskz_range_ps (ordered, value, _mm512_set1_ps (SaturatingMath::gridLimit), smallerMagnitudeWithFirstSign);
       #pragma GCC diagnostic pop
        return _mm512_maskz_cvttps_epi32 (allLanes, value);
    }

    /** SaturatingMath::fromGrid4. */
    [[gnu::target ("avx512f")]] inline __m512 fromGrid (__m512i steps) noexcept
    {
        return _mm512_mul_ps (_mm512_maskz_cvtepi32_ps (allLanes, steps), _mm512_set1_ps (SaturatingMath::inverseGridScale));
    }

    /** ChannelDither::fourFrames for the frames in `lanes` from frame f on. */
    template <bool dithered>
    [[gnu::target ("avx512f")]] inline __m512i ditherOf (const ChannelDither& values, int f, __mmask16 lanes) noexcept
    {
        if constexpr (dithered)
        {
            // Sixteen bytes are read whatever the lanes: the generator's
            // streams have room past their ends for that, and each line of
            // HP TPDF's draws holds a whole chunk, a multiple of sixteen frames.
            const auto bits = _mm_set1_epi8 (static_cast<char> (values.bits));
            const auto uniform = [lanes, bits] (const uint8_t* at) __attribute__ ((target ("avx512f")))
            {
                return _mm512_maskz_cvtepu8_epi32 (lanes, _mm_and_si128 (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (at)), bits));
            };
            return _mm512_sub_epi32 (uniform (values.added + f), uniform (values.subtracted + f));
        }
        else
        {
            return _mm512_setzero_si512();
        }
    }
}
