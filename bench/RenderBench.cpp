// A render as `tenvaro-host render` plays it, side by side: the processor in this
// process, and the product module reached through its exports and the render
// routine its instance publishes, as a host reaches it.

#include "BenchSignal.h"
#include "DirectPlugIn.h"
#include "ModulePlugIn.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <algorithm>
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

    /** ns per stereo frame of TPDF with curve 2 at 16 bit over the start of the
        benchmarks' quiet sine, in blocks of `state.range (0)` frames.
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

        const auto& signal = BenchSignal::quietSine();
        const std::vector<float> inLeft (signal.left.begin(), signal.left.begin() + numFrames);
        const std::vector<float> inRight (signal.right.begin(), signal.right.begin() + numFrames);
        std::vector<float> left, right;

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
        BenchSignal::reportNsPerFrame (state, numFrames);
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
