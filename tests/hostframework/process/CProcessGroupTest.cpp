/*
 * Runs a process group against the simulated host: how its types are numbered and looked up, how
 * group-wide values spread, and how the group lock nests. The groups are CTestProcessGroup or a
 * subclass that adds one more type and keeps a pointer to it, so that a test can compare the
 * group's values with the type's. The types exist once Initialize has run. Lock tests that want a
 * lock service install it before that, and read the host's log to see the real acquires and
 * releases behind the counted levels.
 */
#include "TestProcessGroup.h"

#include "abi/FourCharCode.h"
#include "util/HostQueries.h"
#include "util/PString.h"

#include "dsp_interface/DSPInterfaceSimulation.h"
#include "host_engine/HostEngineSimulation.h"
#include "host_extension/HostExtensionSimulation.h"

#include "ThrownStatus.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{
    using Log = std::vector<std::string>;

    // The array reference admits a literal of four characters and its terminator, and nothing
    // else, so a code of the wrong length does not compile.
    uint32_t code (const char (&text)[5])
    {
        return static_cast<uint32_t> (FourCC (text));
    }

    /** A type that keeps what the group passes on to it, and whose information text
        is missing.
    */
    class CRecordingType : public CTestProcessType
    {
    public:
        CRecordingType() : CTestProcessType ({ FourCC ("recd"), FourCC ("RECD"), "Recording", 2, {} }) {}

        // Refuses every request, so a text that still comes back through the group was supplied by
        // the group itself.
        int32_t GetTypeInfoText (int32_t, int32_t, uint8_t*) override { return -7000; }
    };

    class CRecordingGroup : public CTestProcessGroup
    {
    public:
        void CreateProcessTypes() override
        {
            // The base adds its types first, which puts `recd` behind them in the numbering.
            CTestProcessGroup::CreateProcessTypes();
            AddType (recording = new CRecordingType());
        }

        CRecordingType* recording = nullptr;
    };

    class CProcessGroupTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            HostEngineSimulation::Reset();
            HostExtensionSimulation::Reset();
            DSPInterfaceSimulation::Reset();
            ForgetHostGestaltCache();
        }

        void TearDown() override { ForgetHostGestaltCache(); }
    };

    TEST_F (CProcessGroupTest, TypesAreNumberedInOrderAndHeldBackUntilEnabled)
    {
        CRecordingGroup group;
        group.Initialize();

        EXPECT_EQ (group.GetNumTypes(), 3);
        EXPECT_EQ (group.GetTypeNumber (code ("tsta")), 1);
        EXPECT_EQ (group.GetTypeNumber (code ("recd")), 3);
        EXPECT_EQ (group.FindTypeById (code ("tstc")), nullptr);
        EXPECT_EQ (&group.GetTypeByNumber (2), group.FindTypeById (code ("tstm")));

        EXPECT_EQ (group.EnableTypesWithRequirement (99), 0);
        EXPECT_EQ (group.GetNumTypes(), 3);

        EXPECT_EQ (group.EnableTypesWithRequirement (CTestProcessGroup::kCardRequirement), 0);
        EXPECT_EQ (group.GetNumTypes(), 4);
        // An enabled type takes its place in creation order, not at the end: `tstc` becomes 3 and
        // `recd` moves from 3 to 4. A type number is therefore not to be kept across this call.
        EXPECT_EQ (group.GetTypeNumber (code ("tstc")), 3);
        EXPECT_EQ (group.GetTypeNumber (code ("recd")), 4);
        EXPECT_EQ (group.GetTypeByNumber (4).GetOwnerGroup(), &group);
    }

    TEST_F (CProcessGroupTest, GroupWideValuesAreKeptAndPassedToEveryType)
    {
        CRecordingGroup group;
        group.Initialize();
        const SFicTimeCodeInfo timeCode { 25, 3 };

        EXPECT_EQ (group.BroadcastSampleRate (96000), 0);
        EXPECT_EQ (group.BroadcastTimeCodeInfo (&timeCode), 0);
        // The refused null must leave 25 and 3 in place, which the checks below confirm.
        EXPECT_EQ (group.BroadcastTimeCodeInfo (nullptr), -7053);
        EXPECT_EQ (group.SetInstanceWord (1, 42), 0);

        EXPECT_EQ (group.GetSampleRate(), 96000);
        EXPECT_EQ (group.GetTimeCodeWord1(), 25);
        EXPECT_EQ (group.GetTimeCodeWord2(), 3);
        EXPECT_EQ (group.GetInstanceWord(), 42);
        EXPECT_EQ (group.recording->GetSampleRate(), 96000);
        EXPECT_EQ (group.recording->GetTimeCodeInfo().first, 25);
        EXPECT_EQ (group.recording->GetInstanceWord(), 42);
    }

    TEST_F (CProcessGroupTest, AStereoTypeWithoutInformationTextAnswersStereoMode)
    {
        CRecordingGroup group;
        group.Initialize();
        unsigned char text[32] {};

        EXPECT_EQ (group.GetTypeInfoText (code ("recd"), 0, 2, text), 0);
        EXPECT_EQ (PStringToText (text), "stereo mode");
        // With 3 in place of 2 the type's own refusal comes through. An unknown type id throws
        // instead of returning a status.
        EXPECT_EQ (group.GetTypeInfoText (code ("recd"), 0, 3, text), -7000);
        EXPECT_EQ (ThrownStatus ([&] { group.GetTypeInfoText (code ("zzzz"), 0, 2, text); }), -7125);
    }

    TEST_F (CProcessGroupTest, TheDSPSideMarkerAsksNoHostWords)
    {
        CTestProcessGroup group;
        group.Initialize();
        int32_t id = 0;
        group.GetTypeByIdOrThrow (code ("tsta")).NewInstance (&id);

        int32_t first = 7;
        int32_t second = 0x47892354;
        EXPECT_EQ (group.GetHostWords (&first, &second, code ("tsta"), id, 0), 0);
        EXPECT_EQ (first, 7);
        EXPECT_EQ (second, 0x47892354);

        second = 0;
        // The second word is now 0, and 9 is not the id of the instance made above: the call fails
        // with -7126 and clears the first word.
        EXPECT_EQ (group.GetHostWords (&first, &second, code ("tsta"), 9, 0), -7126);
        EXPECT_EQ (first, 0);
    }

    TEST_F (CProcessGroupTest, NameForCodeTakesTheLastMatchingEntry)
    {
        // Code 1 stands in the table twice, and a match does not end the search, so "uno" replaces
        // "one". The entry with the null name closes the table.
        const CProcessGroup::SCodeName table[] = { { 1, "one" }, { 2, "two" }, { 1, "uno" }, { 3, "" }, { 0, nullptr } };
        unsigned char text[32];

        EXPECT_EQ (CProcessGroup::NameForCode (1, text, table), 0);
        EXPECT_EQ (PStringToText (text), "uno");
        EXPECT_EQ (CProcessGroup::NameForCode (3, text, table), -7000);
        EXPECT_EQ (CProcessGroup::NameForCode (4, text, table), -7000);
        EXPECT_EQ (text[0], 0);
    }

    //==============================================================================
    TEST_F (CProcessGroupTest, WithoutALockServiceTheLockOnlyCounts)
    {
        CTestProcessGroup group;
        group.Initialize();
        EXPECT_EQ (group.CreateGroupLock(), -7075);

        EXPECT_EQ (group.EnterGroupLock(), 1);
        EXPECT_EQ (group.EnterGroupLock(), 2);
        // A successful try counts as a level too: two enters and one try make 3, so the leaves
        // answer 2, 1 and 0. A further leave stays at 0 rather than going below it.
        EXPECT_TRUE (group.TryEnterGroupLock());
        EXPECT_EQ (group.LeaveGroupLock(), 2);
        EXPECT_EQ (group.LeaveGroupLock(), 1);
        EXPECT_EQ (group.LeaveGroupLock(), 0);
        EXPECT_EQ (group.LeaveGroupLock(), 0);
        EXPECT_TRUE (HostEngineSimulation::GetLockLog().empty());
    }

    TEST_F (CProcessGroupTest, AnOldLockServiceIsRefused)
    {
        HostEngineSimulation::InstallLockService (0);
        CTestProcessGroup group;
        group.Initialize();
        EXPECT_EQ (group.CreateGroupLock(), -7060);
        EXPECT_EQ (HostEngineSimulation::GetLiveLockCount(), 0);
    }

    TEST_F (CProcessGroupTest, YieldingTheLockReleasesEveryLevelAcrossTheHostPoll)
    {
        HostEngineSimulation::InstallLockService (2);
        CTestProcessGroup group;
        ASSERT_EQ (group.Initialize(), 0);
        group.EnterGroupLock();
        group.EnterGroupLock();

        HostEngineSimulation::ClearLockLog();
        Log atPoll;
        // The log is copied at the poll itself, as the final log alone could not show on which
        // side of the poll a step fell.
        HostExtensionSimulation::SetEventPollHook ([&atPoll] { atPoll = HostEngineSimulation::GetLockLog(); });
        group.YieldGroupLock();

        // Two levels are held. The yield enters once more, which makes 3, and releases all three
        // before the poll; afterwards it acquires two, so the caller is back at its old depth and
        // the leaves below answer 1 and 0.
        EXPECT_EQ (atPoll, (Log { "acquire", "release", "release", "release" }));
        EXPECT_EQ (HostEngineSimulation::GetLockLog(), (Log { "acquire", "release", "release", "release", "acquire", "acquire" }));
        EXPECT_EQ (group.LeaveGroupLock(), 1);
        EXPECT_EQ (group.LeaveGroupLock(), 0);
    }

    TEST_F (CProcessGroupTest, AnotherThreadCannotTakeTheLockWhileItIsHeld)
    {
        HostEngineSimulation::InstallLockService (1);
        CTestProcessGroup group;
        ASSERT_EQ (group.Initialize(), 0);
        group.EnterGroupLock();

        // Starts as true so that the false has to come from the thread. The try needs a thread of
        // its own, because the holder may enter again; the join makes the result readable here.
        bool taken = true;
        std::thread ([&] { taken = group.TryEnterGroupLock(); }).join();
        EXPECT_FALSE (taken);

        group.LeaveGroupLock();
        // The lock belongs to the thread that took it, so that thread has to leave it before it
        // ends.
        std::thread ([&] { taken = group.TryEnterGroupLock(); if (taken) group.LeaveGroupLock(); }).join();
        EXPECT_TRUE (taken);
    }
}
