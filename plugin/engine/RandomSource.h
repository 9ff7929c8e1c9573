#pragma once

#include <cstdint>
#include <random>

//==============================================================================
/** The engine's random source: the standard MT19937 generator, drawn from
    inline in the sample loop so that its work overlaps the feedback path.
*/
class RandomSource
{
public:
    explicit RandomSource (uint32_t seed) noexcept : generator (seed) {}

    /** Restarts the sequence from `seed`. */
    void seed (uint32_t seed) noexcept    { generator.seed (seed); }

    /** The next 32-bit output ANDed with `mask`: uniform over 0..mask. */
    int32_t draw (int32_t mask) noexcept
    {
        return static_cast<int32_t> (static_cast<uint32_t> (generator()) & static_cast<uint32_t> (mask));
    }

private:
    std::mt19937 generator;
};
