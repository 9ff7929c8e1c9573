/*
 * Times a requantising loop in which each frame needs the error of the frame before, so the frames
 * cannot be worked on side by side. The case first fills the sample grid, the dithered input and
 * random older terms, none of it timed. Each pass then lets runChain overwrite a fresh copy of the
 * input, and the errors it returns start the next pass.
 */
#include "ShapingChainBench.h"

#include "BenchSignal.h"

#include "engine/NoiseShapingCurves.h"
#include "engine/SaturatingMath.h"
#include "engine/StereoShapingFilter.h"

#include <cstring>
#include <random>
#include <vector>

namespace
{
    /** The chain over the block; `offsets` is sample + dither + half step. */
    [[gnu::noinline]] IntPair runChain (const int32_t* grid, int32_t* offsets, const double* older, int numFrames, IntPair errors)
    {
        const auto c0 = NoiseShapingCurves::curve2.c[0];
        const IntPair notMask { ~255, ~255 };

        for (int i = 0; i < numFrames; ++i)
        {
            IntPair sample, offset;
            DoublePair olderTerms;
            std::memcpy (&sample, grid + 2 * i, sizeof sample);
            std::memcpy (&offset, offsets + 2 * i, sizeof offset);
            std::memcpy (&olderTerms, older + 2 * i, sizeof olderTerms);

            const auto filtered = __builtin_convertvector (c0 * __builtin_convertvector (errors, DoublePair) + olderTerms, IntPair);
            // Clearing the low 8 bits rounds down to a multiple of 256, and the half step already
            // in the offset turns that into rounding to nearest. With sample 1000, no dither and
            // nothing filtered, the offset 1128 becomes 1024 and the new error is 24.
            const auto requantised = (offset - filtered) & notMask;
            std::memcpy (offsets + 2 * i, &requantised, sizeof requantised);
            errors = requantised - (sample - filtered);
        }

        return errors;
    }
}

void shapingChainCase (benchmark::State& state)
{
    const auto& signal = BenchSignal::quietSine();
    const auto numValues = 2 * (size_t) BenchSignal::numFrames;
    std::vector<int32_t> grid (numValues), input (numValues), offsets (numValues);
    std::vector<double> older (numValues);
    std::mt19937 random (1);

    for (size_t j = 0; j < numValues; ++j)
    {
        const auto sample = (j % 2 == 0 ? signal.left : signal.right)[j / 2];
        grid[j] = SaturatingMath::toGrid (sample);
        // The difference of two draws from 0 to 255 is triangular over -255 to 255; 128 is half of
        // the 256 step.
        input[j] = grid[j] + (int32_t) (random() & 255) - (int32_t) (random() & 255) + 128;
        older[j] = (double) (int32_t) (random() % 2001) - 1000.0;
    }

    IntPair errors {};

    for (auto _ : state)
    {
        // runChain writes its output over the offsets, so every pass needs the input again, copied
        // with the clock stopped.
        state.PauseTiming();
        offsets = input;
        state.ResumeTiming();

        errors = runChain (grid.data(), offsets.data(), older.data(), BenchSignal::numFrames, errors);
        benchmark::DoNotOptimize (errors);
        benchmark::ClobberMemory();
    }

    BenchSignal::reportNsPerFrame (state);
}
