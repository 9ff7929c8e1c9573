#include "ProcessTestFixture.h"

#include <climits>
#include <cstring>

namespace
{
    class CProcessTest : public ProcessTestFixture {};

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
