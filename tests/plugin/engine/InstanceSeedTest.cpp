/*
 * Checks that engines created within one second receive different dither, while the first engine
 * of a second is seeded with that second itself. One test holds the simulated clock still, renders
 * silence through new engines and compares the resulting noise. The other calls the seed function
 * directly and gathers its results in a set, where a repeated seed shows up as a failed insertion.
 */
#include "engine/Algo.h"
#include "engine/InstanceSeed.h"
#include "system_clock/SystemClockSimulation.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>

namespace
{
    /** The first draws of a new engine at 16 bits with TPDF, on silence: its dither. */
    std::vector<float> ditherOfNewEngine (std::optional<uint32_t> seed = std::nullopt)
    {
        EngineSettings settings;
        settings.ditherType = 1;
        settings.bitDepth = 1;
        Algo algo (settings);

        if (seed)
            algo.seedRandom (*seed);

        std::vector<float> left (256, 0.0f), right (256, 0.0f);
        float* channels[] = { left.data(), right.data() };
        juce::AudioSampleBuffer buffer (channels, 2, 256);
        juce::MidiBuffer midi;
        algo.process (buffer, midi, false);
        left.insert (left.end(), right.begin(), right.end());
        return left;
    }

    // The destructor resets the simulated clock however the test ends, so no later test sees the
    // fixed time.
    struct FixedClock
    {
        explicit FixedClock (int64_t seconds)   { SystemClockSimulation::Fix (seconds); }
        ~FixedClock()                           { SystemClockSimulation::Reset(); }
    };

    TEST (InstanceSeed, EnginesMadeInOneSecondDitherDifferentlyAndTheFirstSeedsFromTheSecond)
    {
        // A second no other test of this process uses.
        constexpr int64_t second = 3000000011;
        const FixedClock clock (second);

        const auto first = ditherOfNewEngine();
        const auto next = ditherOfNewEngine();
        const auto third = ditherOfNewEngine();

        // This engine is the fourth of the second, so it can match the first only if the explicit
        // seed replaces the one it was created with.
        EXPECT_EQ (first, ditherOfNewEngine ((uint32_t) second));
        EXPECT_NE (next, first);
        EXPECT_NE (third, first);
        EXPECT_NE (third, next);

        // A new second starts again from the second itself.
        SystemClockSimulation::Fix (second + 1);
        const auto firstOfNextSecond = ditherOfNewEngine();
        EXPECT_EQ (firstOfNextSecond, ditherOfNewEngine ((uint32_t) second + 1));
    }

    TEST (InstanceSeed, FurtherSeedsOfASecondDifferFromEachOtherAndFromNeighbouringSeconds)
    {
        constexpr int64_t second = 1765650000;
        std::set<uint32_t> seeds;

        for (int64_t near = second - 3600; near <= second + 3600; ++near)
            seeds.insert (InstanceSeed::of (near, 0));

        EXPECT_EQ (InstanceSeed::of (second, 0), (uint32_t) second);

        // Counting starts at 1 because the neighbours already hold the seed for count 0. With
        // those 7201 seeds in the set, a clash with a nearby second fails like a clash between two
        // counts.
        for (uint32_t count = 1; count <= 1000; ++count)
            EXPECT_TRUE (seeds.insert (InstanceSeed::of (second, count)).second) << "instance " << count;
    }
}
