/*
 * Checks that the connections interface forwards each operation to the matching host call and
 * hands back the host's answer. The host is a simulation with global state: tests set the answers
 * it should give, call the interface, then read the log or the recorded arguments.
 */
#include "plugin_api/SPIFicConnectionsAPI.h"

#include "abi/FourCharCode.h"
#include "abi/SFicPlugInSpec.h"

#include "host_engine/HostEngineSimulation.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace
{
    // The smallest conversant that can be passed in; its id is what appears in the log.
    struct SConversant final : SConversantInfo
    {
        explicit SConversant (int16_t id) { instanceId = id; }
        int32_t GetConnectionProperty (int32_t, int32_t) override { return 0; }
    };

    class SPIFicConnectionsAPITest : public ::testing::Test
    {
    protected:
        // The simulation is shared by all tests, so it is reset before and after each one to keep
        // answers and log entries from leaking.
        SPIFicConnectionsAPITest()  { HostEngineSimulation::Reset(); }
        ~SPIFicConnectionsAPITest() override { HostEngineSimulation::Reset(); }

        SFicConnectionsAPI& api = SPIFicConnectionsAPI::GetInstance();
    };

    TEST_F (SPIFicConnectionsAPITest, EachOperationReachesItsHostCallAndAnswersItsStatus)
    {
        SConversant conversant (3);
        // A status found in no other call here proves that the host's answer is passed through.
        HostEngineSimulation::SetConnectionStatus ("deactivate listener", -7777);

        EXPECT_EQ (api.ReactivateTalker (&conversant), 0);
        EXPECT_EQ (api.DeactivateTalker (&conversant), 0);
        EXPECT_EQ (api.ReactivateListener (&conversant), 0);
        EXPECT_EQ (api.DeactivateListener (&conversant), -7777);
        EXPECT_EQ (api.PrepareForConnections (1), 0);
        EXPECT_EQ (api.PrepareForConnectionsStatus(), 1);
        EXPECT_EQ (api.PrepareForConnections (0), 0);
        EXPECT_EQ (api.PrepareForConnectionsStatus(), 0);

        SFicPlugInSpec spec { 0x544E5652, 0x54445452, 0x12, { 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 } };
        EXPECT_NE (api.CreatePlugInSpec (&spec), nullptr);
        EXPECT_EQ (api.CreatePlugInSpec (nullptr), nullptr);

        // The log also fixes the order of the calls. The null spec leaves no entry, so it never
        // reached the host.
        EXPECT_EQ (HostEngineSimulation::GetConnectionLog(),
                   (std::vector<std::string> { "reactivate talker 3", "deactivate talker 3", "reactivate listener 3",
                                               "deactivate listener 3", "open", "status", "close", "status",
                                               "spec 0x8 0x9 0xA" }));
    }

    /** The host's spec service takes four arguments: the spec's words 8, 9 and 10,
        then the spec.
    */
    TEST_F (SPIFicConnectionsAPITest, TheSpecServiceReceivesWordsEightToTenAndTheSpec)
    {
        // Counting from 0 across the three leading fields, the array starts at word 3, so words 8,
        // 9 and 10 hold their own numbers.
        SFicPlugInSpec spec { 0x544E5652, 0x54445452, 0x12, { 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 } };
        api.CreatePlugInSpec (&spec);

        const auto calls = HostEngineSimulation::GetPlugInSpecCalls();
        ASSERT_EQ (calls.size(), 1u);
        EXPECT_EQ (calls[0].words, (std::array<uint32_t, 3> { 8, 9, 10 }));
        // The host must get the caller's own spec, not a copy.
        EXPECT_EQ (calls[0].address, &spec);
        EXPECT_EQ (calls[0].spec, (std::array<uint32_t, 13> { 0x544E5652, 0x54445452, 0x12, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 }));
    }

    /** Only the low byte of the host's answer says whether a preparation is open. */
    TEST_F (SPIFicConnectionsAPITest, ThePreparationStatusIsTheLowByteOfTheHostsAnswer)
    {
        // 0x7F00 is nonzero but its low byte is 0, so it must read as closed.
        HostEngineSimulation::SetConnectionStatus ("status", 0x7F00);
        EXPECT_EQ (api.PrepareForConnectionsStatus(), 0);
        HostEngineSimulation::SetPreparationOpen (true);
        EXPECT_EQ (api.PrepareForConnectionsStatus(), 1);
    }

    TEST_F (SPIFicConnectionsAPITest, GestaltAnswersWhatTheHostAnswers)
    {
        HostEngineSimulation::SetGestalt (FourCC ("cmvc"), 0, 5);
        intptr_t answer = 0;

        EXPECT_EQ (api.Gestalt (FourCC ("cmvc"), &answer), 0);
        EXPECT_EQ (answer, 5);
        // A selector that was never set brings back the host's error.
        EXPECT_EQ (api.Gestalt (FourCC ("none"), &answer), kGestaltUndefinedSelector);
    }
}
