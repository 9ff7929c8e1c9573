/*
 * Times three ways of drawing four random words per frame over the benchmark's block. Two cases
 * pull whole runs from the block generator, one summing every stream and the other a single word
 * of each run, and the third calls std::mt19937 once per word. The generators are built ahead of
 * the timed loop, so seeding costs nothing in the result and each pass carries on from the state
 * the last one left.
 */
#include "RandomDrawBench.h"

#include "BenchSignal.h"

#include "engine/MersenneTwisterBlock.h"

#include <random>

namespace
{
    constexpr int wordsPerFrame = 4;
    constexpr int framesPerRun = MersenneTwisterBlock::maxRun / wordsPerFrame;
}

void randomBlockCase (benchmark::State& state)
{
    MersenneTwisterBlock generator (1);

    for (auto _ : state)
    {
        uint32_t sum = 0;

        // Steps by whole runs: where framesPerRun does not divide numFrames, the last run is still
        // drawn and summed in full.
        for (int frame = 0; frame < BenchSignal::numFrames; frame += framesPerRun)
        {
            const auto run = generator.take (MersenneTwisterBlock::maxRun);

            for (const auto* stream : run.stream)
                for (int i = 0; i < framesPerRun; ++i)
                    sum += stream[i];
        }

        // Without a use of the sum the compiler could drop the draws as dead code.
        benchmark::DoNotOptimize (sum);
    }

    BenchSignal::reportNsPerFrame (state);
}

void randomGenerationCase (benchmark::State& state)
{
    MersenneTwisterBlock generator (1);

    for (auto _ : state)
    {
        uint32_t sum = 0;

        for (int frame = 0; frame < BenchSignal::numFrames; frame += framesPerRun)
            sum += generator.take (MersenneTwisterBlock::maxRun)[0];

        benchmark::DoNotOptimize (sum);
    }

    BenchSignal::reportNsPerFrame (state);
}

void randomStandardCase (benchmark::State& state)
{
    std::mt19937 generator (1);

    for (auto _ : state)
    {
        uint32_t sum = 0;

        // 4,000,000 draws of at most 255 add up to at most 1,020,000,000, which fits the 32-bit
        // sum.
        for (int i = 0; i < BenchSignal::numFrames * wordsPerFrame; ++i)
            sum += static_cast<uint32_t> (generator()) & 255u;

        benchmark::DoNotOptimize (sum);
    }

    BenchSignal::reportNsPerFrame (state);
}
