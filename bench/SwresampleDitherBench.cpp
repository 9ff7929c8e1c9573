#include "SwresampleDitherBench.h"

#include "BenchSignal.h"

extern "C"
{
   #include <libavutil/channel_layout.h>
   #include <libavutil/opt.h>
   #include <libavutil/samplefmt.h>
   #include <libswresample/swresample.h>
}

#include <cstdint>
#include <vector>

void swresampleDitherCase (benchmark::State& state, const char* ditherMethod, int frames)
{
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    SwrContext* converter = nullptr;

    if (swr_alloc_set_opts2 (&converter, &stereo, AV_SAMPLE_FMT_S16P, 44100, &stereo, AV_SAMPLE_FMT_FLTP, 44100, 0, nullptr) < 0
        || av_opt_set (converter, "dither_method", ditherMethod, 0) < 0
        || swr_init (converter) < 0)
    {
        state.SkipWithError ("libswresample refused the settings");
        swr_free (&converter);
        return;
    }

    // The input is read where it is, as the previous pass left it in the
    // cache. The engine's case has to write its block afresh before every
    // pass, because it works in place; doing the same here would only push
    // swresample's noise and output buffers out of the cache and slow it down.
    const auto& signal = BenchSignal::quietSine();
    const uint8_t* input[] = { reinterpret_cast<const uint8_t*> (signal.left.data()),
                               reinterpret_cast<const uint8_t*> (signal.right.data()) };
    std::vector<int16_t> left ((size_t) frames), right ((size_t) frames);
    uint8_t* output[] = { reinterpret_cast<uint8_t*> (left.data()), reinterpret_cast<uint8_t*> (right.data()) };

    for (auto _ : state)
    {
        // Same rate in and out: every frame comes straight back.
        if (swr_convert (converter, output, frames, input, frames) != frames)
            state.SkipWithError ("libswresample did not convert the whole block");

        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
        benchmark::ClobberMemory();
    }

    swr_free (&converter);
    BenchSignal::reportNsPerFrame (state, frames);
}
