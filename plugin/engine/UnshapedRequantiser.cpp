#include "UnshapedRequantiser.h"

#include "SaturatingMath.h"

#include <immintrin.h>

namespace
{
    template <int dither>
    void requantiseChannelSse (float* samples, int count, const ChannelDither& values, int32_t mask, int32_t halfStep) noexcept
    {
        const auto notMasks = _mm_set1_epi32 (~mask);
        const auto halfSteps = _mm_set1_epi32 (halfStep);
        int f = 0;

        for (; f + 4 <= count; f += 4)
        {
            const auto grid = SaturatingMath::toGrid4 (_mm_loadu_ps (samples + f));
            const auto q = _mm_and_si128 (_mm_add_epi32 (_mm_add_epi32 (values.fourFrames<dither> (f), grid), halfSteps), notMasks);
            _mm_storeu_ps (samples + f, SaturatingMath::fromGrid4 (q));
        }

        for (; f < count; ++f)
            samples[f] = SaturatingMath::fromGrid ((values.at<dither> (f) + SaturatingMath::toGrid (samples[f]) + halfStep) & ~mask);
    }

    /** All sixteen lanes. The zero-masking forms of the intrinsics are used with
        it where the plain ones start from an undefined register, which GCC
        takes for an uninitialised variable.
    */
    constexpr __mmask16 allLanes = 0xffff;

    /** SaturatingMath::toGrid4 over sixteen samples: the NaN test goes into a
        mask register that zeroes those lanes as the lower limit is applied.
    */
    [[gnu::target ("avx512f"), gnu::always_inline]] inline __m512i toGrid16 (__m512 samples) noexcept
    {
        auto value = _mm512_mul_ps (samples, _mm512_set1_ps (8388608.0f));
        const auto ordered = _mm512_cmp_ps_mask (value, value, _CMP_ORD_Q);
        value = _mm512_maskz_max_ps (ordered, value, _mm512_set1_ps (-SaturatingMath::gridLimit));
        value = _mm512_maskz_min_ps (allLanes, value, _mm512_set1_ps (SaturatingMath::gridLimit));
        return _mm512_maskz_cvttps_epi32 (allLanes, value);
    }

    /** The dither values of the frames in `lanes` from frame f on. */
    template <int dither>
    [[gnu::target ("avx512f"), gnu::always_inline]] inline __m512i sixteenFrames (const ChannelDither& values, int f, __mmask16 lanes) noexcept
    {
        if constexpr (dither == 1)
        {
            const auto bits = _mm512_set1_epi32 (static_cast<int32_t> (values.bits));
            const auto a = _mm512_and_si512 (_mm512_maskz_loadu_epi32 (lanes, values.added + f), bits);
            const auto b = _mm512_and_si512 (_mm512_maskz_loadu_epi32 (lanes, values.subtracted + f), bits);
            return _mm512_sub_epi32 (a, b);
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

    template <int dither>
    [[gnu::target ("avx512f"), gnu::always_inline]] inline void requantiseSixteen (float* samples, const ChannelDither& values, int f, __mmask16 lanes,
                                                                                  __m512i notMasks, __m512i halfSteps) noexcept
    {
        const auto grid = toGrid16 (_mm512_maskz_loadu_ps (lanes, samples + f));
        const auto q = _mm512_and_si512 (_mm512_add_epi32 (_mm512_add_epi32 (sixteenFrames<dither> (values, f, lanes), grid), halfSteps), notMasks);
        _mm512_mask_storeu_ps (samples + f, lanes, _mm512_mul_ps (_mm512_maskz_cvtepi32_ps (allLanes, q), _mm512_set1_ps (1.0f / 8388608.0f)));
    }

    template <int dither>
    [[gnu::target ("avx512f"), gnu::always_inline]] inline void requantiseChannelAvx512 (float* samples, int count, const ChannelDither& values,
                                                                                        int32_t mask, int32_t halfStep) noexcept
    {
        const auto notMasks = _mm512_set1_epi32 (~mask);
        const auto halfSteps = _mm512_set1_epi32 (halfStep);
        int f = 0;

        for (; f + 16 <= count; f += 16)
            requantiseSixteen<dither> (samples, values, f, allLanes, notMasks, halfSteps);

        // The last few samples with the lanes beyond them switched off, so that
        // nothing past the end is read or written.
        if (f < count)
            requantiseSixteen<dither> (samples, values, f, static_cast<__mmask16> ((1u << (count - f)) - 1u), notMasks, halfSteps);
    }

    template <int dither>
    void requantiseSse (float* left, float* right, int count, const ChannelDither (&values)[2], int32_t mask, int32_t halfStep) noexcept
    {
        requantiseChannelSse<dither> (left, count, values[0], mask, halfStep);
        requantiseChannelSse<dither> (right, count, values[1], mask, halfStep);
    }

    template <int dither>
    [[gnu::target ("avx512f")]] void requantiseAvx512 (float* left, float* right, int count, const ChannelDither (&values)[2],
                                                       int32_t mask, int32_t halfStep) noexcept
    {
        requantiseChannelAvx512<dither> (left, count, values[0], mask, halfStep);
        requantiseChannelAvx512<dither> (right, count, values[1], mask, halfStep);
    }
}

UnshapedRequantiser::Function UnshapedRequantiser::forDither (int dither, MersenneTwisterBlock::Kernel kernel) noexcept
{
    static constexpr Function sse[] = { requantiseSse<0>, requantiseSse<1>, requantiseSse<2> };
    static constexpr Function avx512[] = { requantiseAvx512<0>, requantiseAvx512<1>, requantiseAvx512<2> };

    return (kernel == MersenneTwisterBlock::Kernel::avx512 ? avx512 : sse)[dither];
}
