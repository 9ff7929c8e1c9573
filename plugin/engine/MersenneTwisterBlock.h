#pragma once

#include <cstdint>

//==============================================================================
/** The standard MT19937 generator (the same outputs as std::mt19937 from the
    same seed), computed a whole state at a time.

    std::mt19937 regenerates its 624 state words one by one, each time its
    outputs run out, and tempers every output on its own call. Here the state
    is regenerated and tempered over vector registers, 4 or 8 words at a time,
    into a buffer from which callers take runs of consecutive outputs. The
    regeneration can run in vectors because each new word depends only on words
    at least 227 places behind it.

    The kernel (SSE, or AVX2 where the processor and the operating system
    support it) is chosen once per process; both give the same words.
*/
class MersenneTwisterBlock
{
public:
    /** How a block of the sequence is computed. */
    enum class Kernel
    {
        sse,    ///< four words to a register: the build's baseline
        avx2    ///< eight words to a register
    };

    /** The longest run that `take` hands out at once. */
    static constexpr int maxRun = 256;

    /** Starts the sequence from `seed` (as std::mt19937's constructor does). */
    explicit MersenneTwisterBlock (uint32_t seed, Kernel kernel = fastestKernel()) noexcept;

    /** Restarts the sequence from `seed`. */
    void seed (uint32_t seed) noexcept;

    /** The next `count` outputs, 0 < count <= maxRun, consecutive in the sequence.
        The pointer is valid until the next call.
    */
    const uint32_t* take (int count) noexcept
    {
        if (endOfBlock - position < count)
            refill();

        const auto* run = words + position;
        position += count;
        return run;
    }

    /** Whether this processor can run `kernel`. */
    static bool isAvailable (Kernel kernel) noexcept;

    /** The fastest kernel this processor runs (the probe is asked once per process). */
    static Kernel fastestKernel() noexcept;

private:
    static constexpr int stateWords = 624;
    static constexpr int endOfBlock = maxRun + stateWords;

    /** Regenerates the state and writes its tempered words behind the leftover
        outputs, so that a run can span the old and the new block.
    */
    void refill() noexcept;

    using Regenerate = void (*) (uint32_t* state, uint32_t* tempered) noexcept;

    Regenerate regenerate;
    alignas (32) uint32_t state[stateWords];

    /** Outputs not yet taken end at endOfBlock. A new block is written from
        maxRun on; up to maxRun leftover words are moved just in front of it.
    */
    alignas (32) uint32_t words[endOfBlock];
    int position = endOfBlock;
};
