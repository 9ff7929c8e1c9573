// What the Native render road adds to a block: the host engine's call of the
// render trampoline, which copies the host's buffer pointers and calls the
// instance's render, beside the same render called directly.

#include "effect/CEffectProcessNative.h"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace
{
    constexpr int kChannels = 2;

    /** A gain of one half: the least work a render can do on every sample. */
    class CHalfGainProcess : public CEffectProcessNative
    {
    public:
        void RenderAudio (float** inputs, float** outputs, int32_t numSamples) override
        {
            for (int channel = 0; channel < kChannels; ++channel)
                for (int32_t i = 0; i < numSamples; ++i)
                    outputs[channel][i] = 0.5f * inputs[channel][i];
        }
    };

    /** The host's side of a stereo instance: buffers, channel structures and records. */
    struct SHostSide
    {
        explicit SHostSide (int32_t blockSize)
            : buffers (2 * kChannels, std::vector<float> (static_cast<std::size_t> (blockSize), 0.25f))
        {
            process.Initialize();
            block = { ToHostSlot (static_cast<IAdaptedProcess*> (&process)), 0, 0, kChannels, kChannels, 0, 1 };
            record[NativeInstanceRecord::kCustomData] = ToHostSlot (&block);

            for (std::size_t port = 0; port < buffers.size(); ++port)
            {
                channels[port][0] = ToHostSlot (buffers[port].data());
                record[NativeInstanceRecord::kFirstPort + port] = ToHostSlot (channels[port].data());
            }

            context[NativeContextRecord::kSampleCount] = blockSize;
        }

        ~SHostSide() { process.Uninitialize(); }

        CHalfGainProcess process;
        std::vector<std::vector<float>> buffers;
        SNativeCustomBlock block {};
        std::array<std::array<HostSlot, 2>, 2 * kChannels> channels {};
        std::array<HostSlot, NativeInstanceRecord::kFirstPort + 2 * kChannels> record {};
        std::array<HostSlot, NativeContextRecord::kSize> context {};
    };

    void throughTheTrampoline (benchmark::State& state)
    {
        SHostSide host (static_cast<int32_t> (state.range (0)));

        for (auto _ : state)
        {
            benchmark::DoNotOptimize (CEffectProcessNative::RenderTrampoline (host.record.data(), host.context.data()));
            benchmark::ClobberMemory();
        }

        state.SetItemsProcessed (state.iterations() * state.range (0));
    }

    void directly (benchmark::State& state)
    {
        SHostSide host (static_cast<int32_t> (state.range (0)));
        std::array<float*, kChannels> inputs { host.buffers[0].data(), host.buffers[1].data() };
        std::array<float*, kChannels> outputs { host.buffers[2].data(), host.buffers[3].data() };

        for (auto _ : state)
        {
            host.process.RenderAudio (inputs.data(), outputs.data(), static_cast<int32_t> (state.range (0)));
            benchmark::ClobberMemory();
        }

        state.SetItemsProcessed (state.iterations() * state.range (0));
    }
}

BENCHMARK (throughTheTrampoline)->Name ("NativeRender/trampoline")->Arg (32)->Arg (512);
BENCHMARK (directly)->Name ("NativeRender/direct")->Arg (32)->Arg (512);

BENCHMARK_MAIN();
