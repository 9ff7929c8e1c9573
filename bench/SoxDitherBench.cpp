/*
 * Times SoX's dither effect inside a chain whose two ends are plain memory copies. The source's
 * drain hands out the input block, the dither reduces it, and the sink's flow gathers the result
 * in an output buffer. Both ends share one Stream through a pointer in their private areas, so the
 * Stream has to outlive the chain. Every pass builds a new Stream and chain, flows it under the
 * clock, then deletes the chain and checks the output with the clock stopped.
 */
#include "SoxDitherBench.h"

#include "BenchSignal.h"

#include <sox.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace
{
    /** The block in SoX's own sample format, interleaved 32-bit integers, as its
        file readers hand samples to the effects. Converted once, outside the timing.
    */
    const std::vector<sox_sample_t>& interleavedBlock()
    {
        static const std::vector<sox_sample_t> block = []
        {
            const auto& signal = BenchSignal::quietSine();
            std::vector<sox_sample_t> samples;
            // Declares the temporaries that the conversion macro below uses, so it has to stand in
            // the same scope. The macro also counts clipped samples in `clips`; the sine peaks at
            // 0.25, so none occur.
            SOX_SAMPLE_LOCALS;
            size_t clips = 0;

            for (int i = 0; i < BenchSignal::numFrames; ++i)
            {
                samples.push_back (SOX_FLOAT_32BIT_TO_SAMPLE (signal.left[(size_t) i], clips));
                samples.push_back (SOX_FLOAT_32BIT_TO_SAMPLE (signal.right[(size_t) i], clips));
            }

            return samples;
        }();

        return block;
    }

    /** Where the chain's ends find their buffers: each effect's private area
        holds a pointer to one of these.
    */
    struct Stream
    {
        // Both buffers are borrowed, and each must hold `size` samples. The size and the two
        // positions count single samples, two per stereo frame.
        const sox_sample_t* input;
        sox_sample_t* output;
        size_t size, read = 0, written = 0;
    };

    // The private area holds the pointer itself, hence the double indirection; endOf fills it
    // before the effect joins a chain.
    Stream& streamOf (sox_effect_t* effect)    { return **static_cast<Stream**> (effect->priv); }

    int sourceDrain (sox_effect_t* effect, sox_sample_t* out, size_t* count)
    {
        auto& stream = streamOf (effect);
        // Takes no more than SoX has room for or the block has left. Rounding down to an even
        // count keeps both channels of a frame in one call: room for 8191 samples yields 8190.
        auto n = std::min (*count, stream.size - stream.read);
        n -= n % 2;
        std::memcpy (out, stream.input + stream.read, n * sizeof (sox_sample_t));
        stream.read += n;
        *count = n;
        // The call that hands out the last samples still reports success; the next one finds
        // nothing left and ends the stream.
        return n > 0 ? SOX_SUCCESS : SOX_EOF;
    }

    int sinkFlow (sox_effect_t* effect, const sox_sample_t* in, sox_sample_t*, size_t* inCount, size_t* outCount)
    {
        auto& stream = streamOf (effect);
        // The limit keeps the copy inside the output buffer. Nothing is passed on, so the output
        // count is set to zero, while the input count stays as SoX gave it and the whole input
        // counts as consumed.
        const auto n = std::min (*inCount, stream.size - stream.written);
        std::memcpy (stream.output + stream.written, in, n * sizeof (sox_sample_t));
        stream.written += n;
        *outCount = 0;
        return SOX_SUCCESS;
    }

    // SOX_EFF_MCHAN gives one instance all the channels interleaved. Without it SoX would run one
    // flow per channel, and these would share the Stream's single read and write positions.
    const sox_effect_handler_t sourceHandler { "source", nullptr, SOX_EFF_MCHAN, nullptr, nullptr, nullptr, sourceDrain, nullptr, nullptr, sizeof (Stream*) };
    const sox_effect_handler_t sinkHandler { "sink", nullptr, SOX_EFF_MCHAN, nullptr, nullptr, sinkFlow, nullptr, nullptr, nullptr, sizeof (Stream*) };

    void addEffect (sox_effects_chain_t* chain, sox_effect_t* effect, sox_signalinfo_t& signal, const sox_signalinfo_t& out)
    {
        // SoX copies the effect into the chain, so the struct from sox_create_effect is freed here
        // whether or not it was accepted. `signal` is not const because SoX updates it to what the
        // effect puts out, ready for the next one.
        const auto added = sox_add_effect (chain, effect, &signal, &out);
        free (effect);

        if (added != SOX_SUCCESS)
            throw std::runtime_error ("SoX refused an effect of the chain");
    }

    sox_effect_t* endOf (const sox_effect_handler_t& handler, Stream& stream)
    {
        auto* effect = sox_create_effect (&handler);
        *static_cast<Stream**> (effect->priv) = &stream;
        return effect;
    }

    /** source -> dither (with `options`) -> sink, 44.1 kHz stereo, to 16 bits. */
    sox_effects_chain_t* makeChain (Stream& stream, std::vector<const char*> options)
    {
        sox_signalinfo_t signal { 44100.0, 2, 32, (sox_uint64_t) stream.size, nullptr };
        // Going from 32 bits of precision to 16 is what gives the dither its work.
        auto sixteenBits = signal;
        sixteenBits.precision = 16;

        sox_encodinginfo_t encoding {};
        sox_init_encodinginfo (&encoding);
        auto* chain = sox_create_effects_chain (&encoding, &encoding);

        addEffect (chain, endOf (sourceHandler, stream), signal, signal);

        auto* dither = sox_create_effect (sox_find_effect ("dither"));
        // The options go in without the effect's name. The cast only satisfies the C signature.
        sox_effect_options (dither, (int) options.size(), const_cast<char* const*> (options.data()));
        addEffect (chain, dither, signal, sixteenBits);

        addEffect (chain, endOf (sinkHandler, stream), signal, signal);
        return chain;
    }
}

//==============================================================================
void soxDitherCase (benchmark::State& state, std::vector<const char*> options)
{
    if (sox_init() != SOX_SUCCESS)
        throw std::runtime_error ("SoX did not start");

    sox_get_globals()->verbosity = 0;
    const auto& input = interleavedBlock();
    std::vector<sox_sample_t> output (input.size());

    for (auto _ : state)
    {
        // A drained Stream stays at its end, so each pass starts with new counters and a new
        // chain, built untimed.
        state.PauseTiming();
        Stream stream { input.data(), output.data(), input.size() };
        auto* chain = makeChain (stream, options);
        state.ResumeTiming();

        sox_flow_effects (chain, nullptr, nullptr);

        state.PauseTiming();
        sox_delete_effects_chain (chain);

        // A chain that skipped the dither (SoX drops effects it finds have nothing
        // to do) would be timed for nothing: every output must be on the 16-bit grid.
        const auto onGrid = std::all_of (output.begin(), output.end(), [] (sox_sample_t s) { return (s & 0xffff) == 0; });

        // The output still holds the previous pass's samples, so the grid test alone could pass
        // after a short run; `written` shows that this pass filled the whole buffer.
        if (stream.written != input.size() || ! onGrid)
            state.SkipWithError ("SoX did not reduce the whole block to 16 bits");

        // The next pass begins by pausing the timer, which has to be running for that.
        state.ResumeTiming();
        benchmark::DoNotOptimize (output.data());
    }

    sox_quit();
    BenchSignal::reportNsPerFrame (state);
}
