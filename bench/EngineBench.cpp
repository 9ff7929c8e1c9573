#include "engine/Algo.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace
{
    constexpr int numFrames = 1000000;
    const char* const ditherNames[] = { "off", "tpdf", "hp-tpdf" };

    /** Reports ns per stereo frame of the engine over one 1,000,000-frame block
        of a quiet sine, with the given settings at 16 bit.
    */
    void engineCase (benchmark::State& state, int dither, int curve)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        EngineSettings settings;
        settings.ditherType = dither;
        settings.noiseShaping = curve;
        settings.bitDepth = bitDepth16;
        Algo algo (settings);
        algo.seedRandom (1);
        algo.reset (44100.0, numFrames);

        juce::AudioSampleBuffer input (2, numFrames);

        for (int i = 0; i < numFrames; ++i)
        {
            const auto v = (float) (0.25 * std::sin (0.0142 * i));
            input.setSample (0, i, v);
            input.setSample (1, i, -v);
        }

        juce::AudioSampleBuffer buffer (2, numFrames);
        juce::MidiBuffer midi;

        for (auto _ : state)
        {
            state.PauseTiming();
            buffer.makeCopyOf (input, true);
            state.ResumeTiming();

            algo.process (buffer, midi, false);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
            benchmark::ClobberMemory();
        }

        // A rate of (frames / 1e9) per second, inverted, is nanoseconds per frame.
        state.counters["ns_per_frame"] = benchmark::Counter ((double) numFrames * 1.0e-9,
                                                             benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }
}

int main (int argc, char** argv)
{
    for (int dither = 0; dither < 3; ++dither)
        for (int curve = 0; curve <= 3; ++curve)
            benchmark::RegisterBenchmark ((std::string ("Engine/") + ditherNames[dither] + "/" + std::to_string (curve) + "/16").c_str(),
                                          engineCase, dither, curve)
                ->Unit (benchmark::kMillisecond)
                ->UseRealTime();

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
