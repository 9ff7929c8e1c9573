#include "UnshapedRequantiser.h"

#include "SaturatingMath.h"

#include <immintrin.h>

// The templates shared by the instruction sets pass AVX and AVX-512 vectors
// between functions built without those instruction sets, which GCC warns
// changes the calling convention. They only ever run flattened into a function
// built for the vectors' instruction set, so no such call exists.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "Avx512Grid.h"

namespace
{
    /** Four samples to a register, at the build's baseline; the last few one by one. */
    struct SseLanes
    {
        static constexpr int width = 4;

        SseLanes (int32_t maskIn, int32_t halfStepIn) noexcept
            : notMasks (_mm_set1_epi32 (~maskIn)), halfSteps (_mm_set1_epi32 (halfStepIn)), mask (maskIn), halfStep (halfStepIn) {}

        template <bool dithered>
        void requantise (float* samples, const ChannelDither& values, int f) const noexcept
        {
            const auto grid = SaturatingMath::toGrid4 (_mm_loadu_ps (samples + f));
            const auto q = _mm_and_si128 (_mm_add_epi32 (_mm_add_epi32 (values.fourFrames<dithered> (f), grid), halfSteps), notMasks);
            _mm_storeu_ps (samples + f, SaturatingMath::fromGrid4 (q));
        }

        template <bool dithered>
        void requantiseTail (float* samples, const ChannelDither& values, int f, int count) const noexcept
        {
            for (; f < count; ++f)
                samples[f] = SaturatingMath::fromGrid ((values.at<dithered> (f) + SaturatingMath::toGrid (samples[f]) + halfStep) & ~mask);
        }

        __m128i notMasks, halfSteps;
        int32_t mask, halfStep;
    };

    /** `values` is taken by value: the vector stores may write anywhere as far
        as the compiler knows, so a caller's copy would be read again after each.
    */
    template <typename Lanes, bool dithered>
    [[gnu::always_inline]] inline void requantiseChannel (float* samples, int count, const ChannelDither values, int32_t mask, int32_t halfStep) noexcept
    {
        const Lanes lanes (mask, halfStep);
        int f = 0;

        for (; f + Lanes::width <= count; f += Lanes::width)
            lanes.template requantise<dithered> (samples, values, f);

        if (f < count)
            lanes.template requantiseTail<dithered> (samples, values, f, count);
    }

    /** Eight samples to a register; the last few four at a time and one by one. */
    struct Avx2Lanes
    {
        static constexpr int width = 8;

        [[gnu::target ("avx2")]] Avx2Lanes (int32_t maskIn, int32_t halfStepIn) noexcept
            : notMasks (_mm256_set1_epi32 (~maskIn)), halfSteps (_mm256_set1_epi32 (halfStepIn)), mask (maskIn), halfStep (halfStepIn) {}

        /** SaturatingMath::toGrid4 over eight samples. */
        [[gnu::target ("avx2")]] static __m256i toGrid (__m256 samples) noexcept
        {
            auto value = _mm256_mul_ps (samples, _mm256_set1_ps (SaturatingMath::gridScale));
            value = _mm256_and_ps (value, _mm256_cmp_ps (value, value, _CMP_ORD_Q));
            value = _mm256_max_ps (value, _mm256_set1_ps (-SaturatingMath::gridLimit));
            value = _mm256_min_ps (value, _mm256_set1_ps (SaturatingMath::gridLimit));
            return _mm256_cvttps_epi32 (value);
        }

        template <bool dithered>
        [[gnu::target ("avx2")]] static __m256i ditherOf (const ChannelDither& values, int f) noexcept
        {
            if constexpr (dithered)
            {
                const auto bits = _mm256_set1_epi32 (static_cast<int32_t> (values.bits));
                const auto eightBytes = [] (const uint8_t* at) __attribute__ ((target ("avx2")))
                {
                    return _mm256_cvtepu8_epi32 (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (at)));
                };

                return _mm256_sub_epi32 (_mm256_and_si256 (eightBytes (values.added + f), bits), _mm256_and_si256 (eightBytes (values.subtracted + f), bits));
            }
            else
            {
                return _mm256_setzero_si256();
            }
        }

        template <bool dithered>
        [[gnu::target ("avx2")]] void requantise (float* samples, const ChannelDither& values, int f) const noexcept
        {
            const auto grid = toGrid (_mm256_loadu_ps (samples + f));
            const auto q = _mm256_and_si256 (_mm256_add_epi32 (_mm256_add_epi32 (ditherOf<dithered> (values, f), grid), halfSteps), notMasks);
            _mm256_storeu_ps (samples + f, _mm256_mul_ps (_mm256_cvtepi32_ps (q), _mm256_set1_ps (SaturatingMath::inverseGridScale)));
        }

        template <bool dithered>
        [[gnu::target ("avx2")]] void requantiseTail (float* samples, const ChannelDither& values, int f, int count) const noexcept
        {
            requantiseChannel<SseLanes, dithered> (samples + f, count - f, values.from (f), mask, halfStep);
        }

        __m256i notMasks, halfSteps;
        int32_t mask, halfStep;
    };

    /** Sixteen samples to a register; the last few with the lanes beyond them
        switched off, so that no sample past the end is read or written.
    */
    struct Avx512Lanes
    {
        static constexpr int width = 16;

        [[gnu::target ("avx512f,avx512dq")]] Avx512Lanes (int32_t mask, int32_t halfStep) noexcept
            : notMasks (_mm512_set1_epi32 (~mask)), halfSteps (_mm512_set1_epi32 (halfStep)) {}

        template <bool dithered>
        [[gnu::target ("avx512f,avx512dq")]] void requantiseLanes (float* samples, const ChannelDither& values, int f, __mmask16 lanes) const noexcept
        {
            const auto grid = Avx512Grid::toGrid (_mm512_maskz_loadu_ps (lanes, samples + f));
            const auto noise = Avx512Grid::ditherOf<dithered> (values, f, lanes);
            const auto q = _mm512_and_si512 (_mm512_add_epi32 (_mm512_add_epi32 (noise, grid), halfSteps), notMasks);
            _mm512_mask_storeu_ps (samples + f, lanes, Avx512Grid::fromGrid (q));
        }

        template <bool dithered>
        [[gnu::target ("avx512f,avx512dq")]] void requantise (float* samples, const ChannelDither& values, int f) const noexcept
        {
            requantiseLanes<dithered> (samples, values, f, Avx512Grid::allLanes);
        }

        template <bool dithered>
        [[gnu::target ("avx512f,avx512dq")]] void requantiseTail (float* samples, const ChannelDither& values, int f, int count) const noexcept
        {
            requantiseLanes<dithered> (samples, values, f, Avx512Grid::firstLanes (count - f));
        }

        __m512i notMasks, halfSteps;
    };

    template <typename Lanes, bool dithered>
    [[gnu::always_inline]] inline void requantiseStereo (float* left, float* right, int count, const ChannelDither (&values)[2],
                                                         int32_t mask, int32_t halfStep) noexcept
    {
        requantiseChannel<Lanes, dithered> (left, count, values[0], mask, halfStep);
        requantiseChannel<Lanes, dithered> (right, count, values[1], mask, halfStep);
    }

    template <bool dithered>
    void requantiseSse (float* left, float* right, int count, const ChannelDither (&values)[2], int32_t mask, int32_t halfStep) noexcept
    {
        requantiseStereo<SseLanes, dithered> (left, right, count, values, mask, halfStep);
    }

    // The wider ones are flattened, because code for an instruction set can only
    // be inlined into a function built for it.
    template <bool dithered>
    [[gnu::target ("avx2"), gnu::flatten]] void requantiseAvx2 (float* left, float* right, int count, const ChannelDither (&values)[2],
                                                                int32_t mask, int32_t halfStep) noexcept
    {
        requantiseStereo<Avx2Lanes, dithered> (left, right, count, values, mask, halfStep);
    }

    template <bool dithered>
    [[gnu::target ("avx512f,avx512dq"), gnu::flatten]] void requantiseAvx512 (float* left, float* right, int count, const ChannelDither (&values)[2],
                                                                              int32_t mask, int32_t halfStep) noexcept
    {
        requantiseStereo<Avx512Lanes, dithered> (left, right, count, values, mask, halfStep);
    }
}

UnshapedRequantiser::Function UnshapedRequantiser::forDither (bool dithered, MersenneTwisterBlock::Kernel kernel) noexcept
{
    switch (kernel)
    {
        case MersenneTwisterBlock::Kernel::avx512:  return dithered ? requantiseAvx512<true> : requantiseAvx512<false>;
        case MersenneTwisterBlock::Kernel::avx2:    return dithered ? requantiseAvx2<true> : requantiseAvx2<false>;
        case MersenneTwisterBlock::Kernel::sse:     break;
    }

    return dithered ? requantiseSse<true> : requantiseSse<false>;
}
