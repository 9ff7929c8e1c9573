/*
 * Derives a generator seed from the clock's second and a count of seeds already handed out in that
 * second, kept under a lock.
 */
#include "InstanceSeed.h"

#include <limits>
#include <mutex>

namespace
{
    /** SplitMix64's finaliser: every input bit reaches every output bit. */
    constexpr uint64_t mixed (uint64_t value) noexcept
    {
        value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ull;
        value = (value ^ (value >> 27)) * 0x94d049bb133111ebull;
        return value ^ (value >> 31);
    }
}

uint32_t InstanceSeed::of (int64_t clockSeconds, uint32_t count) noexcept
{
    const auto second = static_cast<uint32_t> (clockSeconds);

    if (count == 0)
        return second;

    // Second and count fill separate halves, so different pairs enter the mixer as different
    // words.
    return static_cast<uint32_t> (mixed ((static_cast<uint64_t> (second) << 32) | count) >> 32);
}

uint32_t InstanceSeed::forNewInstance (int64_t clockSeconds)
{
    // Engines are made on whichever thread a host creates instances on.
    static std::mutex lock;
    static int64_t lastSecond = std::numeric_limits<int64_t>::min();
    static uint32_t madeInLastSecond = 0;

    const std::lock_guard<std::mutex> guard (lock);

    if (clockSeconds != lastSecond)
    {
        lastSecond = clockSeconds;
        madeInLastSecond = 0;
    }

    // Three calls in second 100 pass counts 0, 1 and 2: the first returns 100 itself, the others
    // mixed values.
    return of (clockSeconds, madeInLastSecond++);
}
