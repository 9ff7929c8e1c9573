/*
 * Exercises the small questions put to the host: a cached gestalt value, the key map, the tick
 * counter and a 32-byte block. Each test first sets the simulated host's answer and then compares
 * what the query function returns. The gestalt cache outlives a single call and a single test, so
 * the fixture clears it on both sides.
 */
#include "abi/FourCharCode.h"
#include "util/HostQueries.h"

#include "host_engine/HostEngineSimulation.h"
#include "host_extension/HostExtensionSimulation.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    class HostQueriesTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            HostEngineSimulation::Reset();
            HostExtensionSimulation::Reset();
            ForgetHostGestaltCache();
        }

        void TearDown() override { ForgetHostGestaltCache(); }

        const int32_t pisi = FourCC ("pisi");
    };

    TEST_F (HostQueriesTest, GestaltIsAskedUntilTheHostAnswersThenKept)
    {
        EXPECT_EQ (HostGestaltCached(), 0);
        EXPECT_EQ (HostGestaltCached(), 0);
        // A zero answer is not cached, so both calls reached the host.
        EXPECT_EQ (HostEngineSimulation::GetGestaltQueryCount (pisi), 2);

        HostEngineSimulation::SetGestalt (pisi, 0, 0x5000);
        EXPECT_EQ (HostGestaltCached(), 0x5000);

        HostEngineSimulation::SetGestalt (pisi, 0, 0x6000);
        // The host now says 0x6000, but the kept 0x5000 is returned and the query count stays at
        // three: two unanswered calls and the one that succeeded.
        EXPECT_EQ (HostGestaltCached(), 0x5000);
        EXPECT_EQ (HostEngineSimulation::GetGestaltQueryCount (pisi), 3);

        ForgetHostGestaltCache();
        EXPECT_EQ (HostGestaltCached(), 0x6000);
    }

    TEST_F (HostQueriesTest, FailedGestaltIsNotKept)
    {
        // The second argument is the error result. With -1 the value 0x5000 must be ignored, and
        // the next call must ask again.
        HostEngineSimulation::SetGestalt (pisi, -1, 0x5000);
        EXPECT_EQ (HostGestaltCached(), 0);

        HostEngineSimulation::SetGestalt (pisi, 0, 0x5000);
        EXPECT_EQ (HostGestaltCached(), 0x5000);
    }

    TEST_F (HostQueriesTest, KeysInsideTheMapAreRead)
    {
        // 0 and 127 are the ends of the valid range; 7 and 8 lie on either side of a multiple of
        // eight.
        for (const int32_t key : { 0, 7, 8, 58, 127 })
        {
            HostExtensionSimulation::SetKeyDown (key, true);
            EXPECT_TRUE (IsKeyDown (key)) << key;
            HostExtensionSimulation::SetKeyDown (key, false);
            EXPECT_FALSE (IsKeyDown (key)) << key;
        }

        HostExtensionSimulation::SetKeyDown (58, true);
        EXPECT_TRUE (IsKey58Down());
        // The neighbours of 58 must stay up, which would catch a bit position that is off by one.
        EXPECT_FALSE (IsKeyDown (57));
        EXPECT_FALSE (IsKeyDown (59));
    }

    TEST_F (HostQueriesTest, KeysOutsideTheMapAreNeverDown)
    {
        // With all 128 keys down, an index wrapped or masked into the map would find a pressed
        // key.
        for (int key = 0; key < 128; ++key)
            HostExtensionSimulation::SetKeyDown (key, true);

        for (const int32_t key : { -1, -8, 128, 135, 1000, INT32_MIN, INT32_MAX })
            EXPECT_FALSE (IsKeyDown (key)) << key;

        // Out-of-range keys are refused before the host is asked for its map.
        EXPECT_TRUE (HostExtensionSimulation::GetCallLog().empty());
    }

    TEST_F (HostQueriesTest, WaitTicksWaitsForTheHostsCounter)
    {
        HostExtensionSimulation::SetTicks (1000, 1);
        WaitTicks (5);
        // Starting at 1000, five ticks end at 1005 at the earliest.
        EXPECT_GE (HostExt::TickCount64(), 1005u);

        HostExtensionSimulation::SetTicks (UINT64_MAX - 1, 1);   // the counter wraps on the way
        WaitTicks (3);
        EXPECT_GE (HostExt::TickCount64(), 2u);
    }

    TEST_F (HostQueriesTest, HostBlockIsCopied)
    {
        uint8_t block[32];

        // The largest value is 31 * 3 = 93, so nothing wraps and all 32 bytes differ; a shifted
        // copy would show.
        for (int i = 0; i < 32; ++i)
            block[i] = static_cast<uint8_t> (i * 3);

        HostExtensionSimulation::SetHostBlock32 (block);

        uint8_t copy[32] {};
        CopyHostBlock32 (copy);
        EXPECT_EQ (std::memcmp (copy, block, sizeof (block)), 0);
    }
}
