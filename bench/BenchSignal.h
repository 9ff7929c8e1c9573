#pragma once

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

//==============================================================================
/** The stereo block every case of the benchmark works on, ours and the peers':
    1,000,000 frames of a quiet sine, the right channel the left one inverted.
*/
struct BenchSignal
{
    static constexpr int numFrames = 1000000;

    /** A host-sized block, whose samples stay in the processor's cache from
        one pass to the next: what a plug-in meets in a real host. The big block
        is larger than the cache of a core.
    */
    static constexpr int inCacheFrames = 4096;

    std::vector<float> left, right;

    static const BenchSignal& quietSine()
    {
        static const BenchSignal signal = []
        {
            BenchSignal s;

            for (int i = 0; i < numFrames; ++i)
            {
                const auto v = (float) (0.25 * std::sin (0.0142 * i));
                s.left.push_back (v);
                s.right.push_back (-v);
            }

            return s;
        }();

        return signal;
    }

    /** Sets the counter every case reports: nanoseconds per stereo frame of one
        pass over `frames` frames (the whole block unless a case uses fewer).
    */
    static void reportNsPerFrame (benchmark::State& state, int frames = numFrames)
    {
        // A rate of (frames / 1e9) per second, inverted, is nanoseconds per frame.
        state.counters["ns_per_frame"] = benchmark::Counter ((double) frames * 1.0e-9,
                                                             benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }
};
