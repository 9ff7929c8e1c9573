#pragma once

#include <cstdint>

//==============================================================================
/** The low eight bits of the standard MT19937 generator's outputs (of
    std::mt19937's outputs from the same seed), computed a whole state at a time.

    The dither uses no more than the low eight bits of a draw, so that is all
    that is kept of each. std::mt19937 regenerates its 624 state words one by
    one, each time its outputs run out, and tempers every output on its own
    call. Here the state is regenerated and tempered over vector registers, 4,
    8 or 16 words at a time, into a buffer of bytes from which callers take
    runs of consecutive outputs.

    State and outputs are kept as four interleaved streams: stream j holds
    every fourth word, those whose index leaves j over when divided by four.
    TPDF draws four words per frame, so a vector load from one stream gathers
    the same draw of consecutive frames, ready to be combined lane by lane; HP
    TPDF draws two, so its even and odd frames lie in different streams and are
    interleaved once per chunk. The regeneration runs over the streams just as
    well, because each new word depends only on the one after it and on words
    at least 227 places away.

    The kernel (SSE, AVX2 or AVX-512, as far as the processor and the operating
    system support it) is chosen once per process; all give the same outputs.
*/
class MersenneTwisterBlock
{
public:
    /** How a block of the sequence is computed. */
    enum class Kernel
    {
        sse,      ///< four words to a register: the build's baseline
        avx2,     ///< eight words to a register
        avx512    ///< sixteen words to a register, with three-input logic and the
                  ///< low byte of the tempering as a bit-matrix product (GFNI)
    };

    /** How many streams the outputs are dealt into. */
    static constexpr int numStreams = 4;

    /** The longest run that `take` hands out at once. */
    static constexpr int maxRun = 256;

    /** A run of consecutive outputs. Output i of the run is stream[i % 4][i / 4],
        so stream[j] holds outputs j, j + 4, j + 8, ... of the run.
    */
    struct Run
    {
        const uint8_t* stream[numStreams];

        uint32_t operator[] (int i) const noexcept    { return stream[i % numStreams][i / numStreams]; }
    };

    /** Starts the sequence from `seed` (as std::mt19937's constructor does). */
    explicit MersenneTwisterBlock (uint32_t seed, Kernel kernel = fastestKernel()) noexcept;

    /** Restarts the sequence from `seed`. */
    void seed (uint32_t seed) noexcept;

    /** The next `count` outputs, 0 < count <= maxRun, consecutive in the sequence.
        The run's pointers are valid until the next call.
    */
    Run take (int count) noexcept
    {
        if (endOfBlock - position < count)
        {
            refill (state, outputs);
            position -= numStreams * streamWords;
        }

        // Output p lies in stream p % 4 at p / 4; unsigned, those are a mask and a shift.
        const auto first = static_cast<unsigned> (position);
        Run run;

        for (unsigned j = 0; j < numStreams; ++j)
            run.stream[j] = outputs[(first + j) % numStreams] + (first + j) / numStreams;

        position += count;
        return run;
    }

    /** Whether this processor can run `kernel`. */
    static bool isAvailable (Kernel kernel) noexcept;

    /** The fastest kernel this processor runs (the probe is asked once per process). */
    static Kernel fastestKernel() noexcept;

    /** Words per stream of the state. */
    static constexpr int streamWords = 624 / numStreams;

    /** The state's streams, each padded to whole cache lines with room for the
        widest register to reach past its end.
    */
    using Streams = uint32_t[numStreams][176];

    /** Room in front of each output stream for the leftover outputs of the last block. */
    static constexpr int leftoverWords = maxRun / numStreams;

    /** The output streams: leftover outputs, then a block, then padding for
        the widest register to read past the end.
    */
    using OutputStreams = uint8_t[numStreams][leftoverWords + 176];

private:
    static constexpr int endOfBlock = numStreams * (leftoverWords + streamWords);

    /** Moves the leftover outputs to the front, regenerates the state and
        writes the low bytes of its tempered words behind them, so that a run
        can span the old and the new block.
    */
    using Refill = void (*) (Streams& state, OutputStreams& outputs) noexcept;

    Refill refill;
    alignas (64) Streams state {};

    /** Outputs not yet taken end at endOfBlock (counted in outputs over all
        the streams, output p being outputs[p % 4][p / 4]). A new block is
        written from leftoverWords on in each stream; up to maxRun leftover
        outputs are moved just in front of it.
    */
    alignas (64) OutputStreams outputs {};
    int position = endOfBlock;
};
