#include "MersenneTwisterBlock.h"

#include "../cpu/CpuFeatures.h"

#include <algorithm>
#include <cstring>

namespace
{
    // MT19937's published parameters (the tempering's are in regenerateWords).
    constexpr int n = 624;
    constexpr int m = 397;
    constexpr uint32_t upperBit = 0x80000000u;
    constexpr uint32_t lowerBits = 0x7fffffffu;
    constexpr uint32_t twistMatrix = 0x9908b0dfu;
    constexpr uint32_t seedMultiplier = 1812433253u;

    using Words4 = uint32_t __attribute__ ((vector_size (16)));
    using Words8 = uint32_t __attribute__ ((vector_size (32)));

    /** Regenerates the word(s) at `word` from the words that follow them and
        their distant partners, and writes them tempered to `out`. Written once
        for a plain word and for each vector width: every operation applies
        lane by lane. Pointers in and out, so that no vector crosses a call.
    */
    template <typename Words>
    [[gnu::always_inline]] inline void regenerateWords (uint32_t* word, const uint32_t* following,
                                                        const uint32_t* distant, uint32_t* out) noexcept
    {
        Words current, next, far;
        std::memcpy (&current, word, sizeof (Words));
        std::memcpy (&next, following, sizeof (Words));
        std::memcpy (&far, distant, sizeof (Words));

        const Words y = (current & upperBit) | (next & lowerBits);
        current = far ^ (y >> 1) ^ ((Words {} - (y & 1u)) & twistMatrix);
        std::memcpy (word, &current, sizeof (Words));

        // MT19937's published tempering.
        current ^= current >> 11;
        current ^= (current << 7) & 0x9d2c5680u;
        current ^= (current << 15) & 0xefc60000u;
        current ^= current >> 18;
        std::memcpy (out, &current, sizeof (Words));
    }

    /** Regenerates words [begin, end) of the state; `distance` is where each
        word's distant partner lies relative to it. Every word read is either not
        yet regenerated (the following one) or was regenerated at least 227
        places earlier (the distant one), so a vector's lanes never depend on
        each other.
    */
    template <typename Words>
    [[gnu::always_inline]] inline void regenerateRange (uint32_t* state, uint32_t* out, int begin, int end, int distance) noexcept
    {
        constexpr int width = (int) (sizeof (Words) / sizeof (uint32_t));
        auto i = begin;

        for (; i + width <= end; i += width)
            regenerateWords<Words> (state + i, state + i + 1, state + i + distance, out + i);

        for (; i < end; ++i)
            regenerateWords<uint32_t> (state + i, state + i + 1, state + i + distance, out + i);
    }

    template <typename Words>
    [[gnu::always_inline]] inline void regenerateState (uint32_t* state, uint32_t* out) noexcept
    {
        regenerateRange<Words> (state, out, 0, n - m, m);             // distant words still old
        regenerateRange<Words> (state, out, n - m, n - 1, m - n);     // distant words already new
        regenerateWords<uint32_t> (state + n - 1, state, state + m - 1, out + n - 1);   // wraps round
    }

    void regenerateSse (uint32_t* state, uint32_t* out) noexcept
    {
        regenerateState<Words4> (state, out);
    }

    [[gnu::target ("avx2")]] void regenerateAvx2 (uint32_t* state, uint32_t* out) noexcept
    {
        regenerateState<Words8> (state, out);
    }
}

//==============================================================================
MersenneTwisterBlock::MersenneTwisterBlock (uint32_t seedValue, Kernel kernel) noexcept
    : regenerate (kernel == Kernel::avx2 ? regenerateAvx2 : regenerateSse)
{
    seed (seedValue);
}

void MersenneTwisterBlock::seed (uint32_t seedValue) noexcept
{
    state[0] = seedValue;

    for (uint32_t i = 1; i < (uint32_t) n; ++i)
        state[i] = seedMultiplier * (state[i - 1] ^ (state[i - 1] >> 30)) + i;

    position = endOfBlock;
}

void MersenneTwisterBlock::refill() noexcept
{
    const auto leftover = endOfBlock - position;
    std::copy (words + position, words + endOfBlock, words + maxRun - leftover);
    regenerate (state, words + maxRun);
    position = maxRun - leftover;
}

bool MersenneTwisterBlock::isAvailable (Kernel kernel) noexcept
{
    return kernel == Kernel::sse || cpuCanRunAvx2();
}

MersenneTwisterBlock::Kernel MersenneTwisterBlock::fastestKernel() noexcept
{
    return isAvailable (Kernel::avx2) ? Kernel::avx2 : Kernel::sse;
}
