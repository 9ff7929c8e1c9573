#include "RecordingProcess.h"
#include "SentTokens.h"

#include "process/SdsControlToken.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace
{
    using Log = std::vector<std::string>;
    using Bytes = std::vector<uint8_t>;

    constexpr int32_t kBypass = 1;
    constexpr int32_t kMode = 2;

    class CProcessTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetHostForProcesses();
            group.Initialize();
            id = group.Create();
            ASSERT_EQ (id, 1);
            process = group.Type().Instance (id);
            HostEngineSimulation::ClearDispatchedTokens();
            log.clear();
        }

        static Log sent()
        {
            return TakeSentTokens();
        }

        /** An incoming token to `target`. */
        static Bytes incoming (int32_t target, const char (&command)[5], const char (&kind)[5])
        {
            const auto token = SdsControlToken::MakeCurve (0, target);
            Bytes bytes (token.bytes, token.bytes + SdsControlToken::kCapacity);
            const auto put = [&bytes] (std::size_t at, int32_t v) { for (int i = 0; i < 4; ++i) bytes[at + std::size_t (i)] = uint8_t (uint32_t (v) >> (8 * i)); };
            put (4, FourCC (command));
            put (8, FourCC (kind));
            return bytes;
        }

        Log log;
        CRecordingGroup group { log };
        int32_t id = 0;
        CProcess* process = nullptr;
    };

    TEST_F (CProcessTest, NestedTouchesSendOneTouchAndOneRelease)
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

    TEST_F (CProcessTest, DeltasHoldAtTheEndsOfTheRange)
    {
        struct Case { int32_t start; int32_t delta; int32_t result; };
        const Case cases[] =
        {
            { INT32_MAX, 1, INT32_MAX }, { INT32_MIN, -1, INT32_MIN }, { INT32_MAX, -1, INT32_MAX - 1 },
            { 0, INT32_MIN, INT32_MIN }, { -5, 7, 2 }, { INT32_MIN, INT32_MAX, -1 },
        };

        for (const auto& c : cases)
        {
            int32_t value = 0;
            process->SetControlValue (kMode, c.start);
            EXPECT_EQ (process->SetControlValueDelta (kMode, c.delta), 0);
            process->GetControlValue (kMode, &value);
            EXPECT_EQ (value, c.result) << c.start << " + " << c.delta;
        }

        sent();
        EXPECT_EQ (process->PostControlValueDelta (kMode, 1), 0);
        const auto tokens = HostEngineSimulation::GetDispatchedTokens();
        ASSERT_EQ (tokens.size(), 4u);
        EXPECT_EQ (SdsControlToken::Word32At (tokens[2].data(), SdsControlToken::kPayloadAt), 0);   // -1 + 1
    }

    TEST_F (CProcessTest, BadControlIndicesSendNothingAndWriteNothing)
    {
        for (const int32_t index : { 0, 3, -1, INT32_MAX, INT32_MIN })
        {
            EXPECT_EQ (process->SetControlValue (index, 5), 0);
            EXPECT_EQ (process->PostControlValue (index, 5), 0);
            EXPECT_EQ (process->TouchControl (index), 0);
            EXPECT_EQ (process->ReleaseControl (index), 0);
            EXPECT_EQ (process->GetControlSdsIdOf (index), 0);

            int32_t place = 0;
            void* sdsId = &place;
            EXPECT_EQ (process->GetControlSdsId (index, &sdsId), 0);
            EXPECT_EQ (sdsId, nullptr);

            int32_t key = 0;
            EXPECT_EQ (process->GetControlKey (index, &key), -7300);
            EXPECT_EQ (key, FourCC ("NONE"));
        }

        EXPECT_EQ (sent(), Log {});

        // A negative maximum length from the host writes nothing.
        char text[8] = "keep";
        int16_t word = 9;
        EXPECT_EQ (process->GetControlNameOfLength (kMode, text, -1, 0, &word), 0);
        EXPECT_EQ (process->GetControlNameOfLength (7, text, -1, 0, &word), 0);
        EXPECT_EQ (process->GetControlValueStringOfLength (kMode, 0, text, -3), 0);
        EXPECT_EQ (process->GetControlValueStringOfLength (7, 0, text, -3), 0);
        EXPECT_EQ (std::string (text), "keep");
        EXPECT_EQ (word, 0);
    }

    TEST_F (CProcessTest, EveryValueSetCountsAsAChangeAndTheCountNeverTurnsNegative)
    {
        int32_t count = -1;
        process->SetControlValue (kMode, 1);
        process->SetControlValue (99, 1);
        EXPECT_EQ (process->GetChangeCount (&count), 0);
        EXPECT_EQ (count, 2);

        EXPECT_EQ (CProcess::NextChangeCount (INT32_MAX - 1), INT32_MAX);
        EXPECT_EQ (CProcess::NextChangeCount (INT32_MAX), 0);
    }

    TEST_F (CProcessTest, TextsOfTheControls)
    {
        char text[40] {};
        EXPECT_EQ (process->GetControlValueStringOfLength (kBypass, INT32_MAX, text, 131), 0);
        EXPECT_EQ (std::string (text), "On");
        EXPECT_EQ (process->GetControlValueStringOfLength (kBypass, INT32_MAX, text, 1), 0);
        EXPECT_EQ (std::string (text), "1");

        int32_t value = 0;
        EXPECT_EQ (process->ConvertStringToControlValue (kMode, &value, "4"), 0);
        EXPECT_EQ (value, INT32_MAX);
        EXPECT_EQ (process->ConvertStringToControlValue (9, &value, "4"), 0);
        EXPECT_EQ (value, 0);

        unsigned char pstring[32] {};
        EXPECT_EQ (process->GetControlValueString (kMode, 0, pstring, 31), 0);
        EXPECT_EQ (std::string (reinterpret_cast<char*> (pstring + 1), pstring[0]), "2");
    }

    //==============================================================================
    TEST_F (CProcessTest, TheDrainPassesEachTokenOnAndGivesItBack)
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

        for (const auto& token : { current, highlight, incoming (mode, "GETV", "CAVL"), incoming (mode, "SETV", "GIAC"),
                                   incoming (4242, "GETV", "CAVL") })
            HostEngineSimulation::QueueIncomingToken (token);

        HostExtensionSimulation::SetTicks (100, 0);
        EXPECT_EQ (process->Idle (nullptr), 0);

        EXPECT_EQ (log, (Log { "refresh 2 7", "highlight 1 1 9 3", "unknown", "unknown" }));
        const auto tokens = HostEngineSimulation::GetDispatchedTokens();
        ASSERT_EQ (tokens.size(), 1u);
        EXPECT_EQ (SdsControlToken::CommandOf (tokens[0].data()), SdsControlToken::kCurrentValue);
        EXPECT_EQ (SdsControlToken::TargetOf (tokens[0].data()), mode);
        EXPECT_EQ (SdsControlToken::Word32At (tokens[0].data(), SdsControlToken::kPayloadAt), 1234);
        EXPECT_EQ (HostEngineSimulation::GetTokensGivenBack(), 5);
        EXPECT_EQ (HostEngineSimulation::GetPersonalityIdleCount(), 1);
    }

    TEST_F (CProcessTest, TheDrainStopsAfterTwoTicks)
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

    /** The 32-bit latency (selector 145) is the 16-bit one (selector 80) widened,
        so that a layer that knows its latency answers both by answering one.
    */
    TEST (CProcessLatency, The32BitLatencyIsThe16BitOneWidened)
    {
        struct CDelayingProcess : CProcess
        {
            int32_t GetLatency16 (int16_t* latency) override
            {
                *latency = -3;
                return 5;
            }
        };

        CProcess plain;
        int16_t narrow = 0x5A5A;
        int32_t wide = 0x5A5A;
        EXPECT_EQ (plain.GetLatency16 (&narrow), 0);
        EXPECT_EQ (narrow, 0);
        EXPECT_EQ (plain.GetLatency (&wide), 0);
        EXPECT_EQ (wide, 0);
        EXPECT_EQ (plain.GetLatency (nullptr), 0);

        CDelayingProcess delaying;
        EXPECT_EQ (delaying.GetLatency (&wide), 5);
        EXPECT_EQ (wide, -3);
    }
}
