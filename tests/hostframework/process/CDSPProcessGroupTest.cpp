/*
 * Exercises a DSP process group against simulated host services: which DSPs it keeps, when it
 * releases and deletes them, and what it tells the host. The early tests put hand-made DSPs with
 * chosen user counts into the group's list and read back a log of detachments and deletions. The
 * later ones place DSPs on simulated cards, with code from a simulated resource file and a
 * callback that records messages. The simulations and recorded messages are shared between tests,
 * so the fixtures reset them in SetUp, before a test initialises its group.
 */
#include "TestProcessGroup.h"

#include "abi/FourCharCode.h"
#include "dsp/DSPRoutines.h"
#include "dsp/DsiBinding.h"
#include "process/CUnknownPtr.h"
#include "util/DSPManagerInterface.h"
#include "util/HostQueries.h"
#include "util/PlugInResourceFile.h"

#include "dsp_interface/DSPInterfaceSimulation.h"
#include "dsp_manager/DSPManagerSimulation.h"
#include "host_engine/HostEngineSimulation.h"
#include "host_extension/HostExtensionSimulation.h"

#include "ThrownStatus.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
    /** A DSP whose users the test sets, and that notes what happens to it. */
    class CCountingDSP : public CDSP
    {
    public:
        // A negative count is reached by removing users that were not added: -1 skips the first
        // loop and runs the second once, 2 adds two users and skips the second loop. The log is
        // held by reference and must outlive the DSP.
        CCountingDSP (int users, std::vector<std::string>& logIn, std::string nameIn) : log (logIn), name (std::move (nameIn))
        {
            for (int i = 0; i < users; ++i)
                AddUser();

            for (int i = 0; i > users; --i)
                RemoveUser();
        }

        ~CCountingDSP() override { log.push_back ("delete " + name); }
        void DetachDSP() override { log.push_back ("detach " + name); }

    private:
        std::vector<std::string>& log;
        std::string name;
    };

    /** A type whose instances run on DSP 3 with a fixed load. */
    class CLoadedType : public CTestProcessType
    {
    public:
        CLoadedType (int32_t id, double loadIn) : CTestProcessType ({ id, FourCC ("LOAD"), "Loaded", 2, {} }), load (loadIn) {}
        double GetDSPLoadOn (int32_t dsp) override { return dsp == 3 ? load : 0.0; }

    private:
        double load;
    };

    class CDSPGroup : public CTestProcessGroup
    {
    public:
        explicit CDSPGroup (std::vector<double> loadsIn = {}) : loads (std::move (loadsIn)) {}

        // The base class's types come first, among them the 'tsta' type that newInstance looks up;
        // then one type is added for each load.
        void CreateProcessTypes() override
        {
            CTestProcessGroup::CreateProcessTypes();
            const int32_t ids[] = { FourCC ("lda1"), FourCC ("lda2") };

            for (size_t i = 0; i < loads.size(); ++i)
                AddType (new CLoadedType (ids[i], loads[i]));
        }

        // Needs a group that has initialised, since the list is null after a failed
        // initialisation. The group takes over the DSP and deletes it on release or when it goes
        // itself.
        void AddDSP (CDSP* dsp) { GetDSPList()->Add (dsp); }
        using CDSPProcessGroup::GetDSPList;

    private:
        std::vector<double> loads;
    };

    class CDSPProcessGroupTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            HostEngineSimulation::Reset();
            DSPInterfaceSimulation::Reset();
            ForgetHostGestaltCache();
        }

        /** Creates an instance of 'tsta' directly in its type, so that the group can delete it. */
        static int32_t newInstance (CProcessGroup& group)
        {
            int32_t id = 0;
            group.GetTypeByIdOrThrow (static_cast<uint32_t> (FourCC ("tsta"))).NewInstance (&id);
            return id;
        }

        std::vector<std::string> log;
    };

    TEST_F (CDSPProcessGroupTest, DeletingAnInstanceReleasesTheDSPsNoInstanceUses)
    {
        CDSPGroup group;
        group.Initialize();
        group.AddDSP (new CCountingDSP (0, log, "a"));
        group.AddDSP (new CCountingDSP (2, log, "b"));
        group.AddDSP (new CCountingDSP (0, log, "c"));

        // The instance is created while the arguments are evaluated and deleted by the call. That
        // deletion sweeps the list: a and c have no users and go, b has 2 and stays.
        EXPECT_EQ (group.DeleteProcessInstance (static_cast<uint32_t> (FourCC ("tsta")), newInstance (group)), 0);
        EXPECT_EQ (log, (std::vector<std::string> { "detach a", "delete a", "detach c", "delete c" }));
        EXPECT_EQ (group.GetDSPList()->Count(), 1);
    }

    TEST_F (CDSPProcessGroupTest, TheListsLiveAsLongAsTheGroupAndReachTheDSPTypes)
    {
        struct CGroupWithDSPType : CDSPGroup
        {
            void CreateProcessTypes() override
            {
                CDSPGroup::CreateProcessTypes();
                AddType (new CTestDSPProcessType());
            }

            using CDSPProcessGroup::GetSecondList;
            using CDSPProcessGroup::GetThirdList;
        };

        CGroupWithDSPType group;
        group.Initialize();
        auto& type = dynamic_cast<CTestDSPProcessType&> (group.GetTypeByIdOrThrow (CTestDSPProcessType::kTypeId));
        auto* list = group.GetDSPList();

        EXPECT_EQ (type.GetDSPList(), list);
        EXPECT_EQ (type.GetSecondDSPList(), group.GetSecondList());
        EXPECT_EQ (type.GetThirdDSPList(), group.GetThirdList());
        EXPECT_EQ (type.GetDSPGroup(), &group);
        EXPECT_NE (group.GetSecondList(), nullptr);
        EXPECT_NE (group.GetThirdList(), nullptr);
        EXPECT_NE (group.GetSecondList(), group.GetThirdList());

        // Deleting an instance releases the unused DSP in place: the list handed out
        // before is the list still.
        group.AddDSP (new CCountingDSP (0, log, "a"));
        group.AddDSP (new CCountingDSP (1, log, "b"));
        EXPECT_EQ (group.DeleteProcessInstance (static_cast<uint32_t> (FourCC ("tsta")), newInstance (group)), 0);
        EXPECT_EQ (group.GetDSPList(), list);
        EXPECT_EQ (type.GetDSPList()->Count(), 1);
        EXPECT_TRUE (group.KeepsDSP (*type.GetDSPList()->begin()));
    }

    TEST_F (CDSPProcessGroupTest, ANegativeUserCountStopsTheRelease)
    {
        CDSPGroup group;
        group.Initialize();
        group.AddDSP (new CCountingDSP (0, log, "a"));
        group.AddDSP (new CCountingDSP (-1, log, "b"));

        // DSP a stands first and has no users, yet it is not released either: the bad count of b
        // is found before the first detachment, so the list stays whole.
        EXPECT_EQ (group.DeleteProcessInstance (static_cast<uint32_t> (FourCC ("tsta")), newInstance (group)), -7150);
        EXPECT_TRUE (log.empty());
        // The instance was already removed when the release failed, so a second deletion of id 1
        // finds none and gives -7126 instead of -7150.
        EXPECT_EQ (group.DeleteProcessInstance (static_cast<uint32_t> (FourCC ("tsta")), 1), -7126);
    }

    TEST_F (CDSPProcessGroupTest, TheGroupReleasesAndDeletesItsDSPsWhenItGoes)
    {
        {
            CDSPGroup group;
            group.Initialize();
            // One user would protect the DSP from the sweep after a deletion, but not from the
            // group's destructor, which runs at the end of this block.
            group.AddDSP (new CCountingDSP (1, log, "a"));
        }

        EXPECT_EQ (log, (std::vector<std::string> { "detach a", "delete a" }));
    }

    TEST_F (CDSPProcessGroupTest, ADSPDriverThatDoesNotStartFailsTheInitialisation)
    {
        DSPInterfaceSimulation::SetInitSADriverStatus (-7201);
        CDSPGroup group;

        // The driver's status is thrown unchanged, and the failure comes before the group has a
        // DSP list.
        EXPECT_EQ (ThrownStatus ([&] { group.Initialize(); }), -7201);
        EXPECT_EQ (group.GetDSPList(), nullptr);
    }

    TEST_F (CDSPProcessGroupTest, GroupInformationGivesTheNameAndTheDSPUsage)
    {
        struct Case { std::vector<double> loads; int32_t percent; };
        // The loads of the types are added, held to 100 and rounded to the nearest whole percent:
        // 70 + 60 = 130 gives 100, 49.4 gives 49, 49.5 gives 50, and no loaded type gives 0.
        const Case cases[] = { { { 70.0, 60.0 }, 100 }, { { 49.4 }, 49 }, { { 49.5 }, 50 }, { {}, 0 } };

        for (const auto& c : cases)
        {
            CDSPGroup group (c.loads);
            group.Initialize();
            int32_t percent = -1;
            EXPECT_EQ (group.GetGroupInfo (4, 3, &percent), 0);
            EXPECT_EQ (percent, c.percent);
        }

        CDSPGroup group;
        unsigned char name[16] {};
        EXPECT_EQ (group.GetGroupInfo (1, 0, name), 0);
        // The name is a Pascal string: name[0] holds the length, 10 here, and the characters start
        // at name + 1.
        EXPECT_EQ (std::string (reinterpret_cast<char*> (name + 1), name[0]), "Test Group");
        EXPECT_EQ (group.GetGroupInfo (2, 0, name), -1);
        EXPECT_EQ (group.GetGroupInfo (4, 0, nullptr), -7053);
    }

    TEST_F (CDSPProcessGroupTest, TheHostReachesTheGroupThroughIProcessGroup)
    {
        CDSPGroup group;
        DOA::CUnknownPtr<IProcessGroup> face;

        ASSERT_EQ (face.Query (group, IID_IProcessGroup), 0);
        EXPECT_EQ (face.get(), static_cast<IProcessGroup*> (&group));

        int32_t value = 9;
        EXPECT_EQ (face->ReservedGroupQuery (&value, nullptr), 0);
        EXPECT_EQ (value, 0);

        void* other = &value;
        EXPECT_EQ (group.QueryInterface (DOA::InterfaceId { 1, 2, 3, {} }, &other), DOA::kNoInterface);
        EXPECT_EQ (other, nullptr);

        // The reference taken by Query is given back first; otherwise the count below would be 3.
        face.reset();
        EXPECT_EQ (group.NonDelegatingAddRef(), 2);   // the group's own reference, and this one
        EXPECT_EQ (group.NonDelegatingRelease(), 1);
    }
}

namespace
{
    /** The host: notes each message and its three words, answers what the test says. */
    std::vector<std::vector<int32_t>> hostMessages;
    int16_t hostStatus = 0;

    int16_t recordingHost (int16_t message, ComponentRecord*, HostExt::Handle block)
    {
        std::vector<int32_t> words { message, 0, 0, 0 };
        // Twelve bytes are three int32_t words, stored after the message number, so the block must
        // hold at least that much.
        std::memcpy (&words[1], *block, 12);
        hostMessages.push_back (words);
        return hostStatus;
    }

    class CDSPCardGroupTest : public CDSPProcessGroupTest
    {
    protected:
        // The manager's interface is forgotten after its simulation is reset, so that the next
        // request looks it up afresh. The message list and the host's answer are globals and start
        // clean here too.
        void SetUp() override
        {
            CDSPProcessGroupTest::SetUp();
            HostExtensionSimulation::Reset();
            DSPManagerSimulation::Reset();
            ForgetDSPManagerInterface();
            hostMessages.clear();
            hostStatus = 0;

            // A Pascal string: octal 015 is 13, the length of CardTests.rsr. The copy takes 15
            // bytes: the length, the 13 characters and the closing null. ProvideDSPCode has to use
            // the same name for the group's code to be found.
            static constexpr unsigned char kResourceFile[] = "\015CardTests.rsr";
            HostExt::FSSpec spec {};
            std::memcpy (spec.name, kResourceFile, sizeof (kResourceFile));
            SetPlugInFileSpec (spec);
        }

        // The records stay until the next test: the group, which goes after this, still
        // gives its DSPs back to them.
        void TearDown() override
        {
            group.SetHostCallback (nullptr);
        }

        void ProvideDSPCode()
        {
            HostExtensionSimulation::AddResourceFile ("CardTests.rsr", { { 0, 0, { 1, 2 }, {}, "DSPCODE" } });
        }

        struct CCardGroup : CDSPGroup
        {
            using CDSPProcessGroup::GetDSPList;
            using CProcessGroupInterface::StoreSampleRate;
        };

        // Constructed with the fixture, before SetUp has reset the simulations, so the tests that
        // need it initialised call Initialize in their body.
        CCardGroup group;
    };

    TEST_F (CDSPCardGroupTest, InitialisationBindsTheDSILibraryAndDestructionFreesIt)
    {
        {
            CDSPGroup plain;
            plain.Initialize();
            EXPECT_FALSE (IsDSIModeOn());
        }

        // Installed after the first block, so that the same initialisation is seen without the
        // library and with it. The group sits in a block of its own because the binding lasts as
        // long as the group: the check after the block needs its destructor to have run.
        DSPInterfaceSimulation::InstallRunTimeLibrary();
        {
            CDSPGroup bound;
            bound.Initialize();
            EXPECT_TRUE (IsDSIModeOn());
        }

        EXPECT_FALSE (IsDSIModeOn());
    }

    TEST_F (CDSPCardGroupTest, BudgetIsHalfTheInfoWordPerSample)
    {
        group.Initialize();
        auto* dsp = DSPInterfaceSimulation::AddDSP (DSPInterfaceSimulation::AddCard (20));
        // The budget is this word divided by twice the sample rate, remainder dropped: 3840003 /
        // 96000 gives 40, with 3 left over.
        dsp->info.words[17] = 48000 * 2 * 40 + 3;

        group.StoreSampleRate (48000);
        EXPECT_EQ (group.GetDSPBudget (dsp), 40);
        // A sample rate of 0 gives a budget of 0 instead of a division by zero.
        group.StoreSampleRate (0);
        EXPECT_EQ (group.GetDSPBudget (dsp), 0);

        int16_t first = 9, second = 9;
        group.GetDSPTotals (&first, &second, nullptr);
        EXPECT_EQ (first, 0);
        EXPECT_EQ (second, 0);
    }

    TEST_F (CDSPCardGroupTest, CreateAndAttachKeepsTheDSPAndTellsTheHost)
    {
        ProvideDSPCode();
        group.Initialize();
        group.SetHostCallback (recordingHost);
        auto* dsp = DSPInterfaceSimulation::AddDSP (DSPInterfaceSimulation::AddCard (21));
        // Turns up as the last word of the message to the host, after the 5 and the 6 passed to
        // the call.
        dsp->info.words[8] = 808;
        CProcessDSP* object = nullptr;

        EXPECT_EQ (group.CreateAndAttachProcessDSP (dsp, &object, 5, 6), 0);
        ASSERT_NE (object, nullptr);
        EXPECT_EQ (group.GetDSPList()->Count(), 1);
        EXPECT_TRUE (group.KeepsDSP (object));
        EXPECT_EQ (object->GetDSP(), dsp);
        EXPECT_EQ (object->GetOwnerData(), 6);
        EXPECT_EQ (dsp->client, object);
        EXPECT_EQ (hostMessages, (std::vector<std::vector<int32_t>> { { 13, 5, 6, 808 } }));
    }

    TEST_F (CDSPCardGroupTest, AFailedCreationKeepsNothing)
    {
        group.Initialize();
        group.SetHostCallback (recordingHost);
        auto* dsp = DSPInterfaceSimulation::AddDSP (DSPInterfaceSimulation::AddCard (21));
        // A non-null value that is not a DSP object, so that a null afterwards proves the failed
        // call cleared it.
        CProcessDSP* object = reinterpret_cast<CProcessDSP*> (&group);

        // No code to load: the DSP is given back to the standard shells.
        EXPECT_EQ (ThrownStatus ([&] { group.CreateAndAttachProcessDSP (dsp, &object, 5, 6); }), -7061);
        EXPECT_EQ (object, nullptr);
        EXPECT_EQ (group.GetDSPList()->Count(), 0);
        EXPECT_EQ (dsp->shell, DSPInterfaceSimulation::GetStandardShellList());

        // The host refuses the message.
        ProvideDSPCode();
        // With the code in place, creation now gets as far as the message to the host. The refusal
        // is thrown as the host's own status, and the list ends up empty.
        hostStatus = -5;
        EXPECT_EQ (ThrownStatus ([&] { group.CreateAndAttachProcessDSP (dsp, &object, 5, 6); }), -5);
        EXPECT_EQ (group.GetDSPList()->Count(), 0);

        // A DSP of no known kind.
        auto* unknown = DSPInterfaceSimulation::AddDSP (DSPInterfaceSimulation::AddCard (30));
        EXPECT_THROW (group.CreateAndAttachProcessDSP (unknown, &object, 5, 6), std::runtime_error);
        EXPECT_EQ (group.GetDSPList()->Count(), 0);
    }

    /** However a process DSP goes (its creation fails at the last load, its last
        instance goes, the group goes) and whatever the host answers on the way,
        the DSP's record no longer names it: a host routine on that DSP finds no
        object and calls nothing.
    */
    TEST_F (CDSPCardGroupTest, AProcessDSPThatGoesLeavesNoRecordNamingIt)
    {
        ProvideDSPCode();
        group.SetHostCallback (recordingHost);
        auto* dsp = DSPInterfaceSimulation::AddDSP (DSPInterfaceSimulation::AddCard (21));
        using StartShellRoutine = int16_t (*) (DSIDSPRecord*);
        const auto startShell = reinterpret_cast<StartShellRoutine> (GetDSPRoutine (267));

        using Group = std::optional<CCardGroup>;
        // Makes the loading of shells fail, so that giving the DSP back to the standard shells
        // meets an error; the record must be cleared in spite of it.
        const auto refuseStandardShells = [] { DSPInterfaceSimulation::SetStatus ("_DsiLoadShell", -44); };

        struct Case { const char* what; bool attached; std::function<void (Group&, CProcessDSP*)> release; };
        const Case cases[]
        {
            { "its creation fails at the last load", false, [&] (Group& g, CProcessDSP*)
              {
                  dsp->shell = DSPInterfaceSimulation::GetStandardShellList();   // only its own shell is loaded
                  refuseStandardShells();
                  CProcessDSP* object = nullptr;
                  EXPECT_EQ (ThrownStatus ([&] { g->CreateAndAttachProcessDSP (dsp, &object, 5, 6); }), -44);
              } },
            { "its last instance goes", true, [&] (Group& g, CProcessDSP* object)
              {
                  refuseStandardShells();
                  // No instance was attached to the object, so it has no users and the deletion of
                  // an unrelated instance sweeps it away. The refused shell load does not show in
                  // the result.
                  EXPECT_EQ (g->DeleteProcessInstance (static_cast<uint32_t> (FourCC ("tsta")), newInstance (*g)), 0);
                  EXPECT_FALSE (g->KeepsDSP (object));
              } },
            { "the group goes", true, [&] (Group& g, CProcessDSP*)
              {
                  refuseStandardShells();
                  g.reset();
              } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            // The simulated DSP outlives each case, so the refused load and the shell left by the
            // previous case are undone before the next group is made.
            DSPInterfaceSimulation::SetStatus ("_DsiLoadShell", 0);
            dsp->shell = nullptr;
            Group cardGroup (std::in_place);
            cardGroup->Initialize();
            CProcessDSP* object = nullptr;

            if (c.attached)
            {
                ASSERT_EQ (cardGroup->CreateAndAttachProcessDSP (dsp, &object, 5, 6), 0);
            }

            c.release (cardGroup, object);
            EXPECT_EQ (dsp->clientValue, 0);

            DSPInterfaceSimulation::ClearLog();
            EXPECT_EQ (startShell (dsp), 0);
            EXPECT_TRUE (DSPInterfaceSimulation::GetLog().empty());
        }
    }

    TEST_F (CDSPCardGroupTest, TheDSPManagerRequests)
    {
        int32_t answer = 9;
        EXPECT_EQ (group.AskDSPManagerAboutGroup (&answer), 0);
        EXPECT_EQ (group.TellDSPManager (7), 0);
        EXPECT_EQ (DSPManagerSimulation::GetLog(), (std::vector<std::string> { "query-group " + std::to_string (reinterpret_cast<uintptr_t> (&group)),
                                                                               "notify-group 7" }));
        EXPECT_EQ (answer, 0);

        DSPManagerSimulation::SetStatus ("notify-group", -3);
        EXPECT_EQ (group.TellDSPManager (7), -3);

        DSPManagerSimulation::SetAvailable (false);
        // An interface found by the earlier requests could otherwise still be used. Without a
        // manager both requests count as successful, and the query still sets its answer to 0.
        ForgetDSPManagerInterface();
        answer = 9;
        EXPECT_EQ (group.AskDSPManagerAboutGroup (&answer), 0);
        EXPECT_EQ (answer, 0);
        EXPECT_EQ (group.TellDSPManager (7), 0);
    }
}
