/*
 * Turns float samples into interleaved grid integers ahead of the shaping loop, and turns the
 * integers that loop leaves behind into floats again. prepareFor and finishFor only choose a
 * function; the caller runs the chosen preparation, requantises its second output in place and
 * passes that to the chosen finish. The SSE versions take whole groups of four frames and end with
 * a scalar loop, while the AVX-512 versions run a single loop whose masks switch off the lanes
 * past the end. Nothing is kept between calls, so all data travels in the caller's arrays, and an
 * interleaved array needs room for 2 * count values.
 */
#include "ShapingConversions.h"

#include "SaturatingMath.h"

#include <cstring>

#include <immintrin.h>

// The AVX-512 helpers return vectors from functions built for AVX-512 into
// templates that GCC checks as if built without it; they only ever run
// inlined into functions built for AVX-512.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "Avx512Grid.h"

namespace
{
    template <bool dithered>
    void prepareSse (const float* left, const float* right, int count, const ChannelDither (&values)[2],
                     int32_t halfStep, int32_t* grid, int32_t* toRequantise) noexcept
    {
        // The shaped values stay well inside the int32 range (see
        // SaturatingMath), so the order of these additions changes nothing.
        const auto halfSteps = _mm_set1_epi32 (halfStep);
        int f = 0;

        // Only whole groups of four run here, since the loads and stores touch four frames at
        // once. With count = 10 the registers cover frames 0 to 7 and the scalar loop below takes
        // frames 8 and 9.
        for (; f + 4 <= count; f += 4)
        {
            const auto l = SaturatingMath::toGrid4 (_mm_loadu_ps (left + f));
            const auto r = SaturatingMath::toGrid4 (_mm_loadu_ps (right + f));
            const auto toRequantiseL = _mm_add_epi32 (_mm_add_epi32 (values[0].fourFrames<dithered> (f), l), halfSteps);
            const auto toRequantiseR = _mm_add_epi32 (_mm_add_epi32 (values[1].fourFrames<dithered> (f), r), halfSteps);

            auto* gridAt = reinterpret_cast<__m128i*> (grid + 2 * f);
            auto* toRequantiseAt = reinterpret_cast<__m128i*> (toRequantise + 2 * f);
            // Unpacking puts the channels side by side: the low halves give l0 r0 l1 r1 and the
            // high halves l2 r2 l3 r3, which is the order the scalar loop writes with 2 * f and 2
            // * f + 1.
            _mm_storeu_si128 (gridAt, _mm_unpacklo_epi32 (l, r));
            _mm_storeu_si128 (gridAt + 1, _mm_unpackhi_epi32 (l, r));
            _mm_storeu_si128 (toRequantiseAt, _mm_unpacklo_epi32 (toRequantiseL, toRequantiseR));
            _mm_storeu_si128 (toRequantiseAt + 1, _mm_unpackhi_epi32 (toRequantiseL, toRequantiseR));
        }

        for (; f < count; ++f)
        {
            grid[2 * f] = SaturatingMath::toGrid (left[f]);
            grid[2 * f + 1] = SaturatingMath::toGrid (right[f]);
            toRequantise[2 * f] = values[0].at<dithered> (f) + grid[2 * f] + halfStep;
            toRequantise[2 * f + 1] = values[1].at<dithered> (f) + grid[2 * f + 1] + halfStep;
        }
    }

    void finishSse (const int32_t* requantised, int count, float* left, float* right) noexcept
    {
        int f = 0;

        for (; f + 4 <= count; f += 4)
        {
            // The casts reinterpret the bits without converting them; they are there because the
            // shuffle that draws from two registers takes floats. From l0 r0 l1 r1 and l2 r2 l3
            // r3, elements 0 and 2 of each give the left channel, elements 1 and 3 the right.
            const auto first = _mm_castsi128_ps (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (requantised + 2 * f)));
            const auto second = _mm_castsi128_ps (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (requantised + 2 * f + 4)));
            _mm_storeu_ps (left + f, SaturatingMath::fromGrid4 (_mm_castps_si128 (_mm_shuffle_ps (first, second, _MM_SHUFFLE (2, 0, 2, 0)))));
            _mm_storeu_ps (right + f, SaturatingMath::fromGrid4 (_mm_castps_si128 (_mm_shuffle_ps (first, second, _MM_SHUFFLE (3, 1, 3, 1)))));
        }

        for (; f < count; ++f)
        {
            left[f] = SaturatingMath::fromGrid (requantised[2 * f]);
            right[f] = SaturatingMath::fromGrid (requantised[2 * f + 1]);
        }
    }

    /** The lanes of the frames [f, f + 16) that come before `count`: of a
        register with one lane per frame, and of the two registers that hold
        the frames with the channels side by side.
    */
    struct FrameLanes
    {
        __mmask16 frames, firstPairs, secondPairs;

        static FrameLanes at (int f, int count) noexcept
        {
            // With 11 frames left, frames = 11, inFirst = 8 and inSecond = 3, so the masks cover
            // 11 lanes, 16 lanes and 6 lanes. With 8 or fewer left, inSecond is 0 and the second
            // register takes no part.
            const auto frames = count - f < 16 ? count - f : 16;
            const auto inFirst = frames < 8 ? frames : 8;
            const auto inSecond = frames > 8 ? frames - 8 : 0;
            return { Avx512Grid::firstLanes (frames), Avx512Grid::firstLanes (2 * inFirst), Avx512Grid::firstLanes (2 * inSecond) };
        }
    };

    template <bool dithered>
    [[gnu::target ("avx512f,avx512dq")]] void prepareAvx512 (const float* left, const float* right, int count, const ChannelDither (&values)[2],
                                                             int32_t halfStep, int32_t* grid, int32_t* toRequantise) noexcept
    {
        const auto halfSteps = _mm512_set1_epi32 (halfStep);
        // The arguments run from the highest lane to the lowest, so read them from the right: 0,
        // 16, 1, 17 and so on. Indices below 16 pick from the left channel's register, those from
        // 16 up from the right's.
        const auto firstEight = _mm512_set_epi32 (23, 7, 22, 6, 21, 5, 20, 4, 19, 3, 18, 2, 17, 1, 16, 0);
        const auto lastEight = _mm512_set_epi32 (31, 15, 30, 14, 29, 13, 28, 12, 27, 11, 26, 10, 25, 9, 24, 8);

        for (int f = 0; f < count; f += 16)
        {
            const auto lanes = FrameLanes::at (f, count);
            // Lanes that are switched off are not read from memory and become zero, so the last
            // pass may start fewer than 16 frames before the end and needs no scalar loop.
            const auto l = Avx512Grid::toGrid (_mm512_maskz_loadu_ps (lanes.frames, left + f));
            const auto r = Avx512Grid::toGrid (_mm512_maskz_loadu_ps (lanes.frames, right + f));
            const auto toRequantiseL = _mm512_add_epi32 (_mm512_add_epi32 (Avx512Grid::ditherOf<dithered> (values[0], f, lanes.frames), l), halfSteps);
            const auto toRequantiseR = _mm512_add_epi32 (_mm512_add_epi32 (Avx512Grid::ditherOf<dithered> (values[1], f, lanes.frames), r), halfSteps);

            _mm512_mask_storeu_epi32 (grid + 2 * f, lanes.firstPairs, _mm512_permutex2var_epi32 (l, firstEight, r));
            _mm512_mask_storeu_epi32 (grid + 2 * f + 16, lanes.secondPairs, _mm512_permutex2var_epi32 (l, lastEight, r));
            _mm512_mask_storeu_epi32 (toRequantise + 2 * f, lanes.firstPairs, _mm512_permutex2var_epi32 (toRequantiseL, firstEight, toRequantiseR));
            _mm512_mask_storeu_epi32 (toRequantise + 2 * f + 16, lanes.secondPairs, _mm512_permutex2var_epi32 (toRequantiseL, lastEight, toRequantiseR));
        }
    }

    [[gnu::target ("avx512f")]] void finishAvx512 (const int32_t* requantised, int count, float* left, float* right) noexcept
    {
        // These undo firstEight and lastEight: even positions of the 32 interleaved values belong
        // to the left channel and odd ones to the right.
        const auto evenValues = _mm512_set_epi32 (30, 28, 26, 24, 22, 20, 18, 16, 14, 12, 10, 8, 6, 4, 2, 0);
        const auto oddValues = _mm512_set_epi32 (31, 29, 27, 25, 23, 21, 19, 17, 15, 13, 11, 9, 7, 5, 3, 1);

        for (int f = 0; f < count; f += 16)
        {
            const auto lanes = FrameLanes::at (f, count);
            const auto first = _mm512_maskz_loadu_epi32 (lanes.firstPairs, requantised + 2 * f);
            const auto second = _mm512_maskz_loadu_epi32 (lanes.secondPairs, requantised + 2 * f + 16);
            _mm512_mask_storeu_ps (left + f, lanes.frames, Avx512Grid::fromGrid (_mm512_permutex2var_epi32 (first, evenValues, second)));
            _mm512_mask_storeu_ps (right + f, lanes.frames, Avx512Grid::fromGrid (_mm512_permutex2var_epi32 (first, oddValues, second)));
        }
    }
}

ShapingConversions::Prepare ShapingConversions::prepareFor (bool dithered, MersenneTwisterBlock::Kernel kernel) noexcept
{
    // The AVX2 kernel has no version of its own here and takes the SSE one, like the SSE kernel.
    if (kernel == MersenneTwisterBlock::Kernel::avx512)
        return dithered ? prepareAvx512<true> : prepareAvx512<false>;

    return dithered ? prepareSse<true> : prepareSse<false>;
}

ShapingConversions::Finish ShapingConversions::finishFor (MersenneTwisterBlock::Kernel kernel) noexcept
{
    // Both finishes read the same interleaved layout that both preparations write.
    return kernel == MersenneTwisterBlock::Kernel::avx512 ? finishAvx512 : finishSse;
}
