#include "ProcessTestFixture.h"

#include "process/SdsControlToken.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
    /** The shared-data traffic of an instance, driven through the instance as the
        host and the views drive it.
    */
    class ProcessSharedDataTest : public ProcessTestFixture {};

    TEST_F (ProcessSharedDataTest, NestedTouchesSendOneTouchAndOneRelease)
    {
        process->TouchControl (kMode);
        process->TouchControl (kMode);
        process->ReleaseControl (kMode);
        EXPECT_EQ (sent(), (Log { "SETVCTCH on", "SETVGIAC" }));
        process->ReleaseControl (kMode);
        EXPECT_EQ (sent(), (Log { "SETVCTCH off" }));

        // A release without a touch does not swallow the next touch.
        process->ReleaseControl (kMode);
        EXPECT_EQ (sent(), Log {});
        process->TouchControl (kMode);
        EXPECT_EQ (sent(), (Log { "SETVCTCH on", "SETVGIAC" }));
    }

    TEST_F (ProcessSharedDataTest, TheDrainPassesEachTokenOnAndGivesItBack)
    {
        const auto bypass = process->GetControlSdsIdOf (kBypass);
        const auto mode = process->GetControlSdsIdOf (kMode);
        process->SetControlValue (kMode, 1234);
        sent();

        auto current = incoming (mode, "CURV", "CAVL");
        current[38] = 7;
        auto highlight = incoming (bypass, "SETV", "CHIL");
        highlight[38] = 1;
        highlight[40] = 3;
        highlight[54] = 9;

        // A highlight text that fills its field has no terminator in it.
        std::fill (highlight.begin() + 42, highlight.begin() + 54, 'x');

        for (const auto& token : { current, highlight, incoming (mode, "GETV", "CAVL"), incoming (mode, "SETV", "GIAC"),
                                   incoming (4242, "GETV", "CAVL") })
            HostEngineSimulation::QueueIncomingToken (token);

        HostExtensionSimulation::SetTicks (100, 0);
        EXPECT_EQ (process->Idle (nullptr), 0);

        EXPECT_EQ (log, (Log { "refresh 2 7", "highlight 1 1 9 3 'xxxxxxxxxxxx'", "unknown", "unknown" }));
        const auto tokens = HostEngineSimulation::GetDispatchedTokens();
        ASSERT_EQ (tokens.size(), 1u);
        EXPECT_EQ (SdsControlToken::CommandOf (tokens[0].data()), SdsControlToken::kCurrentValue);
        EXPECT_EQ (SdsControlToken::TargetOf (tokens[0].data()), mode);
        EXPECT_EQ (SdsControlToken::Word32At (tokens[0].data(), SdsControlToken::kPayloadAt), 1234);
        EXPECT_EQ (HostEngineSimulation::GetTokensGivenBack(), 5);
        EXPECT_EQ (HostEngineSimulation::GetPersonalityIdleCount(), 1);
    }

    TEST_F (ProcessSharedDataTest, TheDrainStopsAfterTwoTicks)
    {
        const auto mode = process->GetControlSdsIdOf (kMode);

        for (int i = 0; i < 3; ++i)
            HostEngineSimulation::QueueIncomingToken (incoming (mode, "CURV", "CAVL"));

        // Every reading of the clock moves it by one tick: the deadline is read
        // once, then the loop's check passes once before the budget is spent.
        HostExtensionSimulation::SetTicks (0xFFFFFFFEu, 1);

        for (int idle = 1; idle <= 3; ++idle)
        {
            process->DrainTokens();
            EXPECT_EQ (HostEngineSimulation::GetQueuedTokenCount(), 3 - idle);
            EXPECT_EQ (HostEngineSimulation::GetPersonalityIdleCount(), idle);
        }
    }
}
