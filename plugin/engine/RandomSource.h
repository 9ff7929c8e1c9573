#pragma once

#include <array>
#include <cstdint>
#include <random>

//==============================================================================
/** The engine's MT19937 generator behind a small queue of values drawn ahead.

    Drawing a batch in one tight loop is several times cheaper than one call per
    dither value, and the queue hands the values out strictly in the generator's
    order, so the sequence the engine consumes is exactly that of drawing one at
    a time. Values drawn ahead but not yet consumed are simply the next ones.
*/
class RandomSource
{
public:
    /** The largest number of values that `peek` can hand out at once. */
    static constexpr int capacity = 2048;

    explicit RandomSource (uint32_t seed) noexcept : generator (seed) {}

    /** Restarts the sequence from `seed`, dropping anything drawn ahead. */
    void seed (uint32_t seed) noexcept
    {
        generator.seed (seed);
        next = end = 0;
    }

    /** The next `count` values of the sequence (count <= capacity), without
        consuming them.
    */
    const uint32_t* peek (int count) noexcept
    {
        if (end - next < count)
            refill();

        return values.data() + next;
    }

    /** Marks the first `count` values handed out by `peek` as used. */
    void consume (int count) noexcept    { next += count; }

    /** Draws and consumes one value. */
    uint32_t draw() noexcept
    {
        const auto value = *peek (1);
        consume (1);
        return value;
    }

private:
    void refill() noexcept
    {
        auto* const first = values.data();
        const auto kept = end - next;

        for (int i = 0; i < kept; ++i)
            first[i] = first[next + i];

        for (int i = kept; i < capacity; ++i)
            first[i] = static_cast<uint32_t> (generator());

        next = 0;
        end = capacity;
    }

    std::mt19937 generator;
    std::array<uint32_t, capacity> values {};
    int next = 0, end = 0;
};
