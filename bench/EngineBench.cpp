#include "engine/Algo.h"

#include "BenchSignal.h"
#include "RandomDrawBench.h"
#include "ShapingChainBench.h"
#include "SoxDitherBench.h"
#include "SwresampleDitherBench.h"

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
    const char* const ditherNames[] = { "off", "tpdf", "hp-tpdf" };

    /** The engine with the given settings at 16 bit, seeded, and a stereo
        buffer holding the first `frames` frames of the benchmark's signal.
    */
    struct EngineUnderTest
    {
        EngineUnderTest (int dither, int curve, MersenneTwisterBlock::Kernel kernel, int frames)
            : algo (settings, kernel), signal (2, frames)
        {
            settings.ditherType = dither;
            settings.noiseShaping = curve;
            settings.bitDepth = bitDepth16;
            algo.seedRandom (1);
            algo.reset (44100.0, frames);
            signal.copyFrom (0, 0, BenchSignal::quietSine().left.data(), frames);
            signal.copyFrom (1, 0, BenchSignal::quietSine().right.data(), frames);
        }

        void process (juce::AudioSampleBuffer& buffer)
        {
            algo.process (buffer, midi, false);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
            benchmark::ClobberMemory();
        }

        juce::ScopedJuceInitialiser_GUI juce;
        EngineSettings settings;
        Algo algo;
        juce::AudioSampleBuffer signal;
        juce::MidiBuffer midi;
    };

    /** Reports ns per stereo frame of the engine over the benchmark's block, with
        the given settings at 16 bit. Every pass starts from the signal again.
    */
    void engineCase (benchmark::State& state, int dither, int curve, MersenneTwisterBlock::Kernel kernel)
    {
        EngineUnderTest engine (dither, curve, kernel, BenchSignal::numFrames);
        juce::AudioSampleBuffer buffer (2, BenchSignal::numFrames);

        for (auto _ : state)
        {
            state.PauseTiming();
            buffer.makeCopyOf (engine.signal, true);
            state.ResumeTiming();

            engine.process (buffer);
        }

        BenchSignal::reportNsPerFrame (state);
    }

    /** The same without shaping on a host-sized block that stays in cache,
        requantised again in place on every pass: from the second pass on the
        samples are the previous pass's output rather than the sine, which
        without shaping changes nothing of the engine's time.
    */
    void engineInCacheCase (benchmark::State& state, int dither)
    {
        EngineUnderTest engine (dither, 0, MersenneTwisterBlock::fastestKernel(), BenchSignal::inCacheFrames);

        for (auto _ : state)
            engine.process (engine.signal);

        BenchSignal::reportNsPerFrame (state, BenchSignal::inCacheFrames);
    }
}

int main (int argc, char** argv)
{
    const auto timed = [] (benchmark::internal::Benchmark* b) { b->Unit (benchmark::kMillisecond)->UseRealTime(); };

    const auto fastest = MersenneTwisterBlock::fastestKernel();

    for (int dither = 0; dither < 3; ++dither)
        for (int curve = 0; curve <= 3; ++curve)
            timed (benchmark::RegisterBenchmark ((std::string ("Engine/") + ditherNames[dither] + "/" + std::to_string (curve) + "/16").c_str(),
                                                 engineCase, dither, curve, fastest));

    // What processors without the fastest instruction set get: TPDF unshaped and
    // with curve 2 on each narrower kernel this one runs.
    using Kernel = MersenneTwisterBlock::Kernel;
    const std::pair<Kernel, const char*> narrower[] = { { Kernel::avx2, "avx2" }, { Kernel::sse, "sse" } };

    for (const auto& [kernel, name] : narrower)
        if (kernel != fastest && MersenneTwisterBlock::isAvailable (kernel))
            for (const int curve : { 0, 2 })
                timed (benchmark::RegisterBenchmark ((std::string ("Engine/tpdf/") + std::to_string (curve) + "/16/" + name).c_str(),
                                                     engineCase, 1, curve, kernel));

    // Floors: TPDF's four draws per frame alone (made and read, and only made,
    // beside std::mt19937 drawing them one at a time), and the shaped cases'
    // sample-by-sample chain alone.
    timed (benchmark::RegisterBenchmark ("Draws/tpdf/block", randomBlockCase));
    timed (benchmark::RegisterBenchmark ("Draws/tpdf/generation", randomGenerationCase));
    timed (benchmark::RegisterBenchmark ("Draws/tpdf/std-mt19937", randomStandardCase));
    timed (benchmark::RegisterBenchmark ("Chain/9-tap/16", shapingChainCase));

    // The peers on the same block. SoX's plain `dither` is TPDF and its
    // improved-e-weighted filter has 9 taps at 44.1 kHz, like curve 2; SoX has no
    // high-pass TPDF. libswresample's triangular and triangular_hp match TPDF and
    // HP TPDF; every one of its noise-shaping methods (each with TPDF dither) is
    // run, so that its fastest is known.
    timed (benchmark::RegisterBenchmark ("SoX/tpdf/0/16", soxDitherCase, std::vector<const char*> {}));
    timed (benchmark::RegisterBenchmark ("SoX/tpdf/improved-e-weighted/16", soxDitherCase, std::vector<const char*> { "-f", "improved-e-weighted" }));

    for (const auto* method : { "triangular", "triangular_hp", "lipshitz", "f_weighted", "modified_e_weighted",
                                "improved_e_weighted", "shibata", "low_shibata", "high_shibata" })
        timed (benchmark::RegisterBenchmark ((std::string ("swresample/") + method + "/16").c_str(), swresampleDitherCase, method, BenchSignal::numFrames));

    // Unshaped TPDF and HP TPDF against swresample's on a block that stays in
    // cache, where memory traffic no longer counts and only the work per frame
    // does.
    timed (benchmark::RegisterBenchmark ("Engine/tpdf/0/16/in-cache", engineInCacheCase, 1));
    timed (benchmark::RegisterBenchmark ("Engine/hp-tpdf/0/16/in-cache", engineInCacheCase, 2));
    timed (benchmark::RegisterBenchmark ("swresample/triangular/16/in-cache", swresampleDitherCase, "triangular", BenchSignal::inCacheFrames));
    timed (benchmark::RegisterBenchmark ("swresample/triangular_hp/16/in-cache", swresampleDitherCase, "triangular_hp", BenchSignal::inCacheFrames));

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
