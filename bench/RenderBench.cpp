// A render as `tenvaro-host render` plays it, side by side: the processor in this
// process, and the product module reached through its exports and the render
// routine its instance publishes, as a host reaches it.

#include "DirectPlugIn.h"
#include "ModulePlugIn.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
    constexpr int numFrames = 1 << 18;
    constexpr double sampleRate = 44100.0;
    constexpr uint32_t seed = 1;

    std::unique_ptr<RenderedPlugIn> openPlugIn (bool throughModule, int blockSize)
    {
        std::string error;

        if (! throughModule)
            return std::make_unique<DirectPlugIn> (seed);

        return ModulePlugIn::open (TENVARO_PRODUCT_MODULE, sampleRate, blockSize, seed, error);
    }

    /** ns per stereo frame of TPDF with curve 2 at 16 bit over a quiet sine, in
        blocks of `state.range (0)` frames.
    */
    void renderCase (benchmark::State& state, bool throughModule)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        const auto blockSize = (int) state.range (0);
        auto plugin = openPlugIn (throughModule, blockSize);

        if (plugin == nullptr)
        {
            state.SkipWithError ("the module did not open");
            return;
        }

        std::string error;
        plugin->setStep (fxDitherType, ditherTpdf);
        plugin->setStep (fxNoiseShaping, shapingCurve2);
        plugin->setStep (fxBitDepth, bitDepth16);
        plugin->prepare (sampleRate, blockSize, error);

        std::vector<float> inLeft (numFrames), inRight (numFrames), left (numFrames), right (numFrames);

        for (int i = 0; i < numFrames; ++i)
        {
            inLeft[(size_t) i] = (float) (0.25 * std::sin (0.0142 * i));
            inRight[(size_t) i] = -inLeft[(size_t) i];
        }

        for (auto _ : state)
        {
            state.PauseTiming();
            left = inLeft;
            right = inRight;
            state.ResumeTiming();

            for (int start = 0; start < numFrames; start += blockSize)
                plugin->process (left.data() + start, right.data() + start, std::min (blockSize, numFrames - start));

            benchmark::DoNotOptimize (left.data());
            benchmark::ClobberMemory();
        }

        plugin->release();
        state.counters["ns_per_frame"] = benchmark::Counter ((double) numFrames * 1.0e-9,
                                                             benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }
}

int main (int argc, char** argv)
{
    for (const auto throughModule : { false, true })
        benchmark::RegisterBenchmark (throughModule ? "Render/module" : "Render/direct", renderCase, throughModule)
            ->Arg (64)->Arg (512)->Arg (4096);

    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
