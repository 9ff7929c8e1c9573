/*
 * Follows a DSP process type through the life of its instances and of the DSP objects they run on.
 * Creating an instance reserves names and normally registers it with the DSP manager; activation
 * switches its connections and attaches a DSP. A step that fails has to leave ids, names, use
 * counts and host words as they were. The later tests place DSP objects on simulated cards and
 * release them. The host, the manager and the recording process keep shared settings, so the
 * fixtures reset the host before the group initialises.
 */
#include "RecordingHostCallback.h"
#include "RecordingProcess.h"

#include "dsp/CDSP.h"
#include "abi/IProcess.h"

#include "ThrownStatus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace
{
    using Log = std::vector<std::string>;

    class CDSPProcessTypeTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetHostForProcesses();
            group.Initialize();
        }

        // These settings are shared by all instances and would reach the next test. Putting them
        // back here works even when a test stops early at a failed ASSERT.
        void TearDown() override
        {
            SetOpenedByWinPlugInOpen (false);
            CRecordingProcess::failInitialize = false;
        }

        CDSPProcess& instance (int32_t id) { return dynamic_cast<CDSPProcess&> (*group.Type().Instance (id)); }

        /** The connection calls, without the spec records each switch makes. */
        static Log connections()
        {
            Log calls;

            for (const auto& call : HostEngineSimulation::GetConnectionLog())
                if (call.rfind ("spec", 0) != 0)
                    calls.push_back (call);

            // Reading empties the log, so each call gives what happened since the one before. The
            // activation test also calls this once just to discard what the creation logged.
            HostEngineSimulation::ClearConnectionLog();
            return calls;
        }

        // Declared before the group, which is built from it: members are destroyed in reverse
        // order, so the log is still there while the group and its instances go.
        Log log;
        CRecordingGroup group { log };
    };

    TEST_F (CDSPProcessTypeTest, ANewInstanceGetsTheSmallestFreeId)
    {
        // A braced list evaluates its elements from left to right, so the three creations are sure
        // to happen in this order.
        EXPECT_EQ ((std::vector<int32_t> { group.Create(), group.Create(), group.Create() }), (std::vector<int32_t> { 1, 2, 3 }));
        EXPECT_EQ (group.Delete (1), 0);
        EXPECT_EQ (group.Delete (2), 0);
        EXPECT_EQ (group.Create(), 1);   // the list holds 3, then 1
        EXPECT_EQ (group.Create(), 2);
        EXPECT_EQ (group.Create(), 4);
        EXPECT_EQ (group.Type().GetNumInstances(), 4);
        EXPECT_EQ (instance (4).GetTypeNumber(), 1);
        EXPECT_EQ (instance (4).GetOwnerType(), static_cast<IProcessType2*> (&group.Type()));
    }

    TEST_F (CDSPProcessTypeTest, AThrowWhileWiringRemovesTheInstanceAndPassesOn)
    {
        CRecordingProcess::failInitialize = true;
        EXPECT_EQ (ThrownStatus ([&] { group.Create(); }), -1234);
        // An instance that was only partly wired still goes through both steps of a deletion. The
        // manager hears of an instance after it has initialised, which is why its log stays empty
        // here.
        EXPECT_EQ (log, (Log { "prepare for deletion", "uninitialize" }));
        EXPECT_EQ (group.Type().GetNumInstances(), 0);
        EXPECT_EQ (HostEngineSimulation::GetReservedNames(), (Log { "Plug-Ins" }));
        EXPECT_TRUE (DSPManagerSimulation::GetLog().empty());

        CRecordingProcess::failInitialize = false;
        EXPECT_EQ (group.Create(), 1);
    }

    /** The instance name is the parent of its controls' names: when the host
        refuses it, no control name is reserved, under it or anywhere else.
    */
    TEST_F (CDSPProcessTypeTest, ARefusedInstanceNameLeavesNoControlNameReserved)
    {
        ASSERT_EQ (group.Create(), 1);
        const auto withOne = HostEngineSimulation::GetReservedNames();
        ASSERT_GE (withOne.size(), 3u) << "the root, the instance and its controls";
        const auto& firstName = withOne[1];
        ASSERT_EQ (firstName.back(), '0');

        // The name the next instance asks for, taken before it asks.
        const auto taken = firstName.substr (0, firstName.size() - 1) + "1";
        int32_t handle = 0;
        ASSERT_EQ (_FicSDSReserveName (0, taken.c_str(), &handle), 0);
        auto expected = withOne;
        expected.push_back (taken);

        EXPECT_EQ (ThrownStatus ([&] { group.Create(); }), kFicNameTaken);
        EXPECT_EQ (group.Type().GetNumInstances(), 1);
        EXPECT_EQ (HostEngineSimulation::GetReservedNames(), expected);
    }

    TEST_F (CDSPProcessTypeTest, ARefusedRegistrationFreesTheIdAndTheNames)
    {
        struct Case { bool hasManager; const char* failing; int32_t status; size_t calls; };
        // The calls column tells how far the registration got: without a manager nothing is
        // called, a failed register ends after 1 call, and a failed activate is followed by an
        // unregister that takes the registration back, which makes 3.
        const Case cases[] =
        {
            { false, "",         -7080, 0 },
            { true,  "register", -11,   1 },
            { true,  "activate", -12,   3 },   // register, activate, unregister
        };

        for (const auto& c : cases)
        {
            ResetHostForProcesses();
            DSPManagerSimulation::SetAvailable (c.hasManager);
            DSPManagerSimulation::SetStatus (c.failing, c.status);
            log.clear();

            // A refused registration comes back as the result of Create, unlike a failing
            // initialisation or a refused name, which are thrown.
            EXPECT_EQ (group.Create(), c.status) << c.failing;
            EXPECT_EQ (DSPManagerSimulation::GetLog().size(), c.calls) << c.failing;
            EXPECT_TRUE (DSPManagerSimulation::GetRegisteredProcesses().empty());
            EXPECT_EQ (group.Type().GetNumInstances(), 0);
            EXPECT_EQ (HostEngineSimulation::GetReservedNames(), (Log { "Plug-Ins" }));
            EXPECT_EQ (log, (Log { "prepare for deletion", "uninitialize" }));

            DSPManagerSimulation::SetAvailable (true);
            DSPManagerSimulation::SetStatus (c.failing, 0);
            // With the fault removed the next creation gets id 1, which shows that the failed one
            // gave its id back. The instance is deleted so that the next case starts with none.
            EXPECT_EQ (group.Create(), 1);
            EXPECT_EQ (group.Delete (1), 0);
        }
    }

    /** The manager hears of the deletion of an instance only when it registered it. */
    TEST_F (CDSPProcessTypeTest, AnInstanceTheManagerNeverRegisteredIsNotUnregistered)
    {
        SetOpenedByWinPlugInOpen (true);
        EXPECT_EQ (group.Create(), 1);
        // The setting counts when an instance is created, not when it is deleted: instance 1 goes
        // later, with the setting off, and is still not reported to the manager. Whether the
        // manager knows an instance therefore has to be remembered for each one.
        SetOpenedByWinPlugInOpen (false);
        EXPECT_EQ (group.Create(), 2);
        EXPECT_EQ (DSPManagerSimulation::GetLog().size(), 2u) << "register, activate";

        EXPECT_EQ (group.Delete (1), 0);
        EXPECT_EQ (DSPManagerSimulation::GetLog().size(), 2u);
        EXPECT_EQ (group.Delete (2), 0);
        EXPECT_EQ (DSPManagerSimulation::GetLog().size(), 4u) << "deactivate, unregister";
    }

    TEST_F (CDSPProcessTypeTest, DeletingNeedsNoManagerForAnInstanceItNeverKnew)
    {
        SetOpenedByWinPlugInOpen (true);
        EXPECT_EQ (group.Create(), 1);
        EXPECT_TRUE (DSPManagerSimulation::GetLog().empty());

        DSPManagerSimulation::SetAvailable (false);
        // Without this an interface looked up earlier could still be used, and the deletion would
        // not be tested with the manager gone.
        ForgetDSPManagerInterface();
        EXPECT_EQ (group.Delete (1), 0);
        EXPECT_EQ (group.Type().GetNumInstances(), 0);

        // A registered instance whose manager went away is deleted all the same.
        SetOpenedByWinPlugInOpen (false);
        DSPManagerSimulation::SetAvailable (true);
        EXPECT_EQ (group.Create(), 1);
        DSPManagerSimulation::SetAvailable (false);
        ForgetDSPManagerInterface();
        EXPECT_EQ (group.Delete (1), 0);
        EXPECT_EQ (group.Type().GetNumInstances(), 0);
        EXPECT_EQ (HostEngineSimulation::GetLiveSharedDataObjectCount(), 0);   // the group's count went to 0
    }

    TEST_F (CDSPProcessTypeTest, DeletingClearsTheWholeSpecRecord)
    {
        const auto id = group.Create();
        SFicPlugInSpec spec {};
        std::memset (&spec, 0x5A, sizeof (spec));
        instance (id).SetPlugInSpec (&spec);

        EXPECT_EQ (group.Delete (id), 0);
        const SFicPlugInSpec zero {};
        // The copy dates from the moment the instance was uninitialised, so the record has to be
        // cleared before that step, not merely by the time the object is gone.
        EXPECT_EQ (std::memcmp (&CRecordingProcess::specAtUninitialize, &zero, sizeof (zero)), 0);
    }

    //==============================================================================
    TEST_F (CDSPProcessTypeTest, ActivationSwitchesListenersThenTalkersInOnePreparation)
    {
        const auto id = group.Create();
        auto& process = instance (id);
        HostEngineSimulation::SetGestalt (FourCC ("cmvc"), 0, 1);
        connections();
        const auto me = " " + std::to_string (id);

        EXPECT_EQ (process.ActivateSafely (nullptr), 0);
        EXPECT_EQ (process.GetActiveFlag(), 1);
        EXPECT_EQ (connections(), (Log { "status", "open", "reactivate listener" + me, "reactivate talker" + me, "close" }));

        // A failed talker on an active instance undoes the listeners and leaves it
        // inactive; the host hears only that the activation failed.
        HostEngineSimulation::SetConnectionStatus ("reactivate talker", -44);
        EXPECT_EQ (process.ActivateSafely (nullptr), -7401);
        EXPECT_EQ (process.GetActiveFlag(), 0);
        EXPECT_EQ (connections(), (Log { "status", "open", "reactivate listener" + me, "reactivate talker" + me,
                                         "deactivate listener" + me, "close" }));

        // An open preparation is used, not opened again.
        HostEngineSimulation::SetConnectionStatus ("reactivate talker", 0);
        // An already open preparation belongs to someone else, so the activation neither opens nor
        // closes one: the log has no open and no close around the two switches.
        HostEngineSimulation::SetPreparationOpen (true);
        EXPECT_EQ (process.ActivateSafely (nullptr), 0);
        EXPECT_EQ (connections(), (Log { "status", "reactivate listener" + me, "reactivate talker" + me }));
    }

    /** The connection services know the instance by its spec; for the host's own
        mixer the word after the two codes is replaced, for anything else kept.
    */
    TEST_F (CDSPProcessTypeTest, TheConversantsSpecIsTheInstancesWithTheMixersWordReplaced)
    {
        auto& process = instance (group.Create());
        HostEngineSimulation::SetGestalt (FourCC ("cmvc"), 0, 1);

        // Both codes have to match for the word to be replaced. The second and third rows each
        // change one of them, and the 0x55 from the spec comes through.
        const struct { int32_t manufacturer; int32_t product; uint32_t word; } cases[] {
            { FourCC ("HVnd"), FourCC ("Mixr"), 0x87654321u },
            { FourCC ("HVnd"), FourCC ("Mixs"), 0x55u },
            { FourCC ("TNVR"), FourCC ("Mixr"), 0x55u } };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.product);
            // Calls add up over the loop, so the index of this round's first call is taken
            // beforehand. That call is the one for the listeners, as they are switched first.
            const auto before = HostEngineSimulation::GetPlugInSpecCalls().size();
            SFicPlugInSpec spec { static_cast<uint32_t> (c.manufacturer), static_cast<uint32_t> (c.product),
                                  0x55u, { 0, 0, 0, 0, 0, 0x66u, 0, 0, 0, 0 } };
            process.SetPlugInSpec (&spec);
            ASSERT_EQ (process.ActivateSafely (nullptr), 0);

            const auto calls = HostEngineSimulation::GetPlugInSpecCalls();
            ASSERT_EQ (calls.size(), before + 2) << "one for the listeners, one for the talkers";
            const auto& call = calls[before];
            EXPECT_EQ (call.spec[0], spec.manufacturerId);
            EXPECT_EQ (call.spec[1], spec.productId);
            EXPECT_EQ (call.spec[2], c.word);
            EXPECT_EQ (call.words, (std::array<uint32_t, 3> { 0x66u, 0, 0 }));
        }
    }

    TEST_F (CDSPProcessTypeTest, DeactivateLetsNothingThrownReachTheHost)
    {
        auto& process = instance (group.Create());
        HostEngineSimulation::SetGestalt (FourCC ("cmvc"), 0, 1);
        EXPECT_EQ (process.ActivateSafely (nullptr), 0);

        HostEngineSimulation::SetConnectionStatus ("deactivate talker", -33);
        // A refusal by the connection services comes back as it is, -33, and leaves the instance
        // active, so a later call can still deactivate it. An exception thrown in the process is
        // turned into -7401 instead.
        EXPECT_EQ (process.Deactivate(), -33);
        EXPECT_EQ (process.GetActiveFlag(), 1);

        HostEngineSimulation::SetConnectionStatus ("deactivate talker", 0);
        CRecordingProcess::throwOnDeactivate = true;
        EXPECT_EQ (process.Deactivate(), -7401);

        CRecordingProcess::throwOnDeactivate = false;
        EXPECT_EQ (process.Deactivate(), 0);
        EXPECT_EQ (process.GetActiveFlag(), 0);
    }

    TEST_F (CDSPProcessTypeTest, AnAttachedDSPIsCountedOnceAndGivenBack)
    {
        auto& process = instance (group.Create());
        CDSP dsp;

        EXPECT_EQ (process.SetProcessDSP (5, &dsp), 5);
        EXPECT_EQ (dsp.GetUserCount(), 1);
        EXPECT_EQ (process.GetProcessDSP(), &dsp);
        EXPECT_EQ (process.SetProcessDSP (0, nullptr), 0);
        // The second detachment finds no DSP and must not take a user away again. The count would
        // go to -1, and a group that finds a negative count refuses to release its DSPs.
        EXPECT_EQ (process.SetProcessDSP (0, nullptr), 0);
        EXPECT_EQ (dsp.GetUserCount(), 0);

        // Without a DSP-side object the connect requests answer 0.
        EXPECT_EQ (process.ConnectInput (1, 99), 0);
        EXPECT_EQ (process.DisconnectOutput (1), 0);
        EXPECT_EQ (process.CallDSPSafely (3), 0);
    }

    int16_t precision17() { return 17; }

    TEST_F (CDSPProcessTypeTest, ThePrecisionHookAnswersWhatTheHostsFunctionAnswers)
    {
        auto& process = instance (group.Create());
        EXPECT_EQ (process.CallPrecisionHook(), 0);

        // The gestalt value is the address of a function to call. A value of 0 is a null address,
        // and the hook answers 0 without calling it.
        HostEngineSimulation::SetGestalt (FourCC ("prec"), 0, 0);
        EXPECT_EQ (process.CallPrecisionHook(), 0);

        HostEngineSimulation::SetGestalt (FourCC ("prec"), 0, reinterpret_cast<intptr_t> (&precision17));
        EXPECT_EQ (process.CallPrecisionHook(), 17);
    }

    TEST_F (CDSPProcessTypeTest, TheDSPRequestsOfTheTypeAnswerWithoutACard)
    {
        auto& type = group.Type();
        CDSP* dsp = reinterpret_cast<CDSP*> (&type);
        EXPECT_EQ (type.AcquireDSP (&dsp, 0), -7077);
        EXPECT_EQ (dsp, nullptr);
        EXPECT_EQ (type.GetUsableDSP (&dsp), -7077);

        type.SetDSPGroup (nullptr);
        EXPECT_EQ (type.GetUsableDSP (&dsp), -7027);   // thrown inside, answered as a status

        char name[32] {};
        EXPECT_EQ (type.GetTypeNameOfIndex (31, name), 0);
        EXPECT_EQ (std::string (name + 1, static_cast<size_t> (name[0])), "Test DSP");
    }
}

namespace
{
    TEST_F (CDSPProcessTypeTest, AnInstanceThatMovesKeepsTheUseCountsRight)
    {
        auto& process = instance (group.Create());
        CDSP first;
        CDSP second;

        process.SetProcessDSP (1, &first);
        process.SetProcessDSP (2, &second);
        EXPECT_EQ (first.GetUserCount(), 0);
        EXPECT_EQ (second.GetUserCount(), 1);

        process.SetProcessDSP (2, &second);
        EXPECT_EQ (second.GetUserCount(), 1);

        // A move that fails leaves the instance on the DSP it was on.
        HostEngineSimulation::SetGestalt (FourCC ("cmvc"), 0, 1);
        HostEngineSimulation::SetConnectionStatus ("reactivate talker", -44);
        EXPECT_EQ (process.ActivateSafely (&first), -7401);
        EXPECT_EQ (process.GetProcessDSP(), &second);
        // The word passed with the DSP is restored along with the pointer and the counts; putting
        // back the pointer alone could leave a word that does not belong to this DSP.
        EXPECT_EQ (process.GetDSPWord(), 2);
        EXPECT_EQ (first.GetUserCount(), 0);
        EXPECT_EQ (second.GetUserCount(), 1);

        // The two DSPs are locals and go before the group does, so the instance must let go of
        // them here.
        process.SetProcessDSP (0, nullptr);
        EXPECT_EQ (second.GetUserCount(), 0);
    }

    TEST_F (CDSPProcessTypeTest, TheMarkerAsksForTheInstancesDSPWord)
    {
        const auto id = group.Create();
        CDSP dsp;
        instance (id).SetProcessDSP (77, &dsp);
        constexpr int32_t kMarker = 0x47892354;
        int32_t first = 5;
        // The second word works as a request: when it holds the marker it is replaced by the DSP
        // word of the instance named, 77 here, and the first word is left alone.
        int32_t second = kMarker;

        EXPECT_EQ (group.GetHostWords (&first, &second, CTestDSPProcessType::kTypeId, id, 0), 0);
        EXPECT_EQ (second, 77);
        EXPECT_EQ (first, 5);

        second = kMarker;
        // An id with no instance is not an error. The status is 0 and the marker stays, so a
        // caller has to look at the word to know whether it was answered.
        EXPECT_EQ (group.GetHostWords (&first, &second, CTestDSPProcessType::kTypeId, id + 1, 0), 0);
        EXPECT_EQ (second, kMarker);

        EXPECT_TRUE (group.HasInstanceWithId (id));
        EXPECT_FALSE (group.HasInstanceWithId (id + 1));
        instance (id).SetProcessDSP (0, nullptr);
    }

    TEST_F (CDSPProcessTypeTest, AUsableDSPIsOneWithRoomLeftInTheGroupsBudget)
    {
        auto& type = group.Type();
        const auto id = group.Create();
        int16_t outputs = 0;
        type.GetNumOutputs (id, &outputs);
        const int32_t perInstance = std::max<int32_t> (outputs, 1);

        auto* record = DSPInterfaceSimulation::AddDSP (DSPInterfaceSimulation::AddCard (20));
        record->client = &group;   // the host's only DSP is taken: no new one can be made
        auto* dsp = new CDSP();    // the group's list owns it
        dsp->AttachDSP (record);
        type.GetDSPList()->Add (dsp);
        // Turns a wanted budget into the raw word of the record: the group divides by twice the
        // sample rate, so multiplying by it here gives back exactly the number of cycles asked
        // for.
        const auto budget = [&] (int32_t cycles) { record->info.words[17] = cycles * 2 * group.GetSampleRate(); };

        CDSP* found = nullptr;
        budget (0);
        EXPECT_EQ (type.GetUsableDSP (&found), -7077);

        budget (perInstance);
        EXPECT_EQ (type.GetUsableDSP (&found), 0);
        EXPECT_EQ (found, dsp);

        // One instance on it takes the whole budget.
        instance (id).SetProcessDSP (1, dsp);
        EXPECT_FALSE (type.CanDSPTakeInstance (dsp));
        budget (perInstance + 1);
        EXPECT_TRUE (type.CanDSPTakeInstance (dsp));
        instance (id).SetProcessDSP (0, nullptr);

        // The group accepts every DSP it is asked about; without a group a DSP is dropped.
        EXPECT_EQ (type.CheckDSP (dsp), 0);
        EXPECT_EQ (type.GetDSPList()->Count(), 1);
        EXPECT_EQ (type.GroupRequestA (1, 2), 0);
        EXPECT_EQ (type.GetDSPGestalt(), 0);

        auto* list = type.GetDSPList();
        type.SetDSPGroup (nullptr);
        EXPECT_EQ (type.GroupRequestA (1, 2), -7026);
        EXPECT_FALSE (type.CanDSPTakeInstance (dsp));
        EXPECT_EQ (type.CheckDSP (dsp), 0);
        EXPECT_EQ (list->Count(), 0);
        // CheckDSP took the DSP out of the list without deleting it, so the test owns it again.
        // Deleting it while it was still listed would lead the group to delete it a second time.
        delete dsp;
    }
}

namespace
{
    /** A DSP object on a DSP record of its own, with the identifying values given. */
    struct SAttachedDSP
    {
        // The two ids go into the record before the object is attached to it. They come back as
        // host words A and B once an instance is active on the DSP.
        SAttachedDSP (int32_t dspId, int32_t cardId)
        {
            record = DSPInterfaceSimulation::AddDSP (DSPInterfaceSimulation::AddCard (20));
            record->info.words[8] = dspId;
            record->info.words[11] = cardId;
            object.AttachDSP (record);
        }

        DSIDSPRecord* record;
        CDSP object;
    };

    TEST_F (CDSPProcessTypeTest, AFailedMoveLeavesTheHostWordsOfTheDSPItWasOn)
    {
        auto& process = instance (group.Create());
        SAttachedDSP first (11, 12);
        SAttachedDSP second (21, 22);

        ASSERT_EQ (process.ActivateSafely (&first.object), 0);
        EXPECT_EQ (process.GetHostWordA(), 11);
        EXPECT_EQ (process.GetHostWordB(), 12);

        HostEngineSimulation::SetGestalt (FourCC ("cmvc"), 0, 1);
        HostEngineSimulation::SetConnectionStatus ("reactivate talker", -44);
        // The words of the second DSP, 21 and 22, must not remain after the failure, or they would
        // describe a DSP the instance is not on.
        EXPECT_EQ (process.ActivateSafely (&second.object), -7401);
        EXPECT_EQ (process.GetProcessDSP(), &first.object);
        EXPECT_EQ (process.GetHostWordA(), 11);
        EXPECT_EQ (process.GetHostWordB(), 12);

        process.SetProcessDSP (0, nullptr);
    }

    TEST_F (CDSPProcessTypeTest, ResettingTheDSPStateUnplacesTheInstancesOnACard)
    {
        for (int i = 0; i < 3; ++i)
            group.Create();

        // Host word B holds the card's id, and 0 means no card. Instances 1 and 3 make up the
        // result of 2 and get slot -1; instance 2 keeps the slot it was given, which equals its
        // id.
        const int32_t cards[] { 1111, 0, 1111 };

        for (int32_t id = 1; id <= 3; ++id)
        {
            instance (id).SetHostWordB (cards[id - 1]);
            instance (id).SetDSPSlot (static_cast<int16_t> (id));
        }

        EXPECT_EQ (group.Type().ResetInstancesDSPState(), 2);
        EXPECT_EQ (instance (1).GetDSPSlot(), -1);
        EXPECT_EQ (instance (2).GetDSPSlot(), 2) << "never placed on a card";
        EXPECT_EQ (instance (3).GetDSPSlot(), -1);
    }

    //==============================================================================

    /** A recording group whose per-DSP hook answers what the test says. */
    class CHookedGroup : public CRecordingGroup
    {
    public:
        using CRecordingGroup::CRecordingGroup;
        using CDSPProcessGroup::GetDSPList;
        using CDSPProcessGroup::GetSecondList;

        // What OnDSPReleased answers. ReleaseDSP passes it on as its own result, so a value other
        // than 0 shows that the hook was reached.
        int32_t hookStatus = 0;

    protected:
        int32_t OnDSPReleased (CDSP&) override   { return hookStatus; }
    };

    /** The type's DSP objects on a host with a card 21 whose first DSP is taken and
        whose second is free.
    */
    class CDSPCardTypeTest : public ::testing::Test
    {
    protected:
        // The host is reset and the resource file put in place before the group initialises, and
        // type points into the group from then on. The first DSP has a client and is therefore
        // passed over; the second has none and is the one that gets used. Its word 8 goes out in
        // the message to the host, and words 8 and 11 are the ids that DSPRemoved matches.
        void SetUp() override
        {
            ResetHostForProcesses();
            HostExtensionSimulation::AddResourceFile ("TestPlugIn.rsr", { { 0, 0, { 1, 2 }, {}, "DSPCODE" } });
            group.Initialize();
            type = &group.Type();
            group.SetHostCallback (RecordingHostCallback::Record);
            RecordingHostCallback::messages.clear();

            auto* card = DSPInterfaceSimulation::AddCard (21);
            taken = DSPInterfaceSimulation::AddDSP (card, 0);
            taken->client = &group;
            freeDSP = DSPInterfaceSimulation::AddDSP (card, 1);
            freeDSP->info.words[8] = 808;
            freeDSP->info.words[11] = 1111;
        }

        void TearDown() override
        {
            group.SetHostCallback (nullptr);
        }

        Log log;
        CHookedGroup group { log };
        CDSPProcessType* type = nullptr;
        DSIDSPRecord* taken = nullptr;
        DSIDSPRecord* freeDSP = nullptr;
    };

    TEST_F (CDSPCardTypeTest, AnObjectIsPlacedOnTheFirstFreeDSPAndTheHostIsTold)
    {
        CDSP* dsp = nullptr;
        int32_t hostWord = 0, ownerData = 0;
        ASSERT_EQ (type->CreateProcessDSP (&dsp, &hostWord, &ownerData), 0);
        ASSERT_NE (dsp, nullptr);

        EXPECT_EQ (hostWord, CTestDSPProcessType::kTypeId);
        EXPECT_EQ (ownerData, type->GetTypeNumber());
        EXPECT_EQ (dsp->GetDSP(), freeDSP);
        EXPECT_EQ (dsp->GetOwnerData(), ownerData);
        EXPECT_EQ (freeDSP->clientValue, reinterpret_cast<intptr_t> (dsp));
        EXPECT_EQ (RecordingHostCallback::messages, (std::vector<std::vector<int32_t>> { { 13, hostWord, ownerData, 808 } }));
        EXPECT_TRUE (group.KeepsDSP (dsp));
        // An object asked for with CreateProcessDSP is entered in the second list; one that
        // GetUsableDSP makes is not.
        EXPECT_EQ (group.GetSecondList()->Count(), 1);

        // Every DSP is taken now.
        CDSP* another = dsp;
        EXPECT_EQ (type->AcquireDSP (&another, 0), -7077);
        EXPECT_EQ (another, nullptr);
    }

    /** Without a DSP in the type's list that can take an instance, one is placed on
        the host's free DSP, announced and kept in the list; the next request finds
        it once it has room, and -7077 when it has none and no DSP is free.
    */
    TEST_F (CDSPCardTypeTest, AUsableDSPIsMadeOnAFreeDSPWhenTheListHasNone)
    {
        CDSP* dsp = nullptr;
        ASSERT_EQ (type->GetUsableDSP (&dsp), 0);
        ASSERT_NE (dsp, nullptr);
        EXPECT_EQ (dsp->GetDSP(), freeDSP);
        EXPECT_EQ (freeDSP->clientValue, reinterpret_cast<intptr_t> (dsp));
        EXPECT_EQ (RecordingHostCallback::messages, (std::vector<std::vector<int32_t>> { { 13, CTestDSPProcessType::kTypeId, type->GetTypeNumber(), 808 } }));
        EXPECT_EQ (type->GetDSPList(), group.GetDSPList());
        EXPECT_EQ (group.GetDSPList()->Count(), 1);
        EXPECT_EQ (group.GetSecondList()->Count(), 0);

        CDSP* found = reinterpret_cast<CDSP*> (&group);
        EXPECT_EQ (type->GetUsableDSP (&found), -7077) << "no budget on the DSP made, and none free";
        EXPECT_EQ (found, nullptr);

        // Gives the DSP a budget of 1, since the word is divided by twice the sample rate. That is
        // enough for the existing object to be found, so no second one is made.
        freeDSP->info.words[17] = 2 * group.GetSampleRate();
        EXPECT_EQ (type->GetUsableDSP (&found), 0);
        EXPECT_EQ (found, dsp);
        EXPECT_EQ (group.GetDSPList()->Count(), 1);
    }

    TEST_F (CDSPCardTypeTest, ACreationThatFailsKeepsNothing)
    {
        struct Case { const char* what; std::function<void()> arrange; int32_t status; };
        // The rows are not undone between rounds, so their order matters. The empty resource file
        // is still there when the card kind is tried, and -7401 rather than -7061 shows that the
        // kind is looked at before the code. The group is taken away last, as it is not put back.
        const Case cases[]
        {
            { "no DSP code",          [] { HostExtensionSimulation::AddResourceFile ("TestPlugIn.rsr", {}); }, -7061 },
            { "a card of no known kind", [&] { freeDSP->card = DSPInterfaceSimulation::AddCard (30); },           -7401 },
            { "no group",             [&] { type->SetDSPGroup (nullptr); },                                    -7027 },
        };

        for (const auto& c : cases)
        {
            c.arrange();
            CDSP* dsp = reinterpret_cast<CDSP*> (&group);
            EXPECT_EQ (type->AcquireDSP (&dsp, 0), c.status) << c.what;
            EXPECT_EQ (dsp, nullptr) << c.what;
            EXPECT_EQ (freeDSP->clientValue, 0) << c.what;
            EXPECT_EQ (group.GetDSPList()->Count(), 0) << c.what;
        }
    }

    /** An object in use stays; once its instance lets go, releasing it gives the DSP
        back, answers the group's status and leaves no list or record naming it.
    */
    TEST_F (CDSPCardTypeTest, AnObjectIsReleasedOnceNoInstanceUsesIt)
    {
        auto& process = dynamic_cast<CDSPProcess&> (*group.Type().Instance (group.Create()));
        CDSP* dsp = nullptr;
        ASSERT_EQ (type->AcquireDSP (&dsp, 0), 0);
        ASSERT_EQ (process.ActivateSafely (dsp), 0);

        // An answer of 0 does not mean the object was released: one in use is left alone with the
        // same status.
        EXPECT_EQ (type->ReleaseDSP (dsp), 0);
        EXPECT_TRUE (group.KeepsDSP (dsp)) << "in use";

        group.hookStatus = -5;
        ASSERT_EQ (process.Deactivate(), 0);
        DSPInterfaceSimulation::ClearLog();
        // The hook's -5 is reported but does not stop the release: the lists, the record and the
        // shell are all checked below to be given back.
        EXPECT_EQ (type->ReleaseDSP (dsp), -5);
        EXPECT_EQ (group.GetDSPList()->Count(), 0);
        EXPECT_EQ (group.GetSecondList()->Count(), 0);
        EXPECT_EQ (freeDSP->clientValue, 0);
        EXPECT_EQ (freeDSP->shell, DSPInterfaceSimulation::GetStandardShellList());
        EXPECT_EQ (DSPInterfaceSimulation::GetLog(), (Log { "_GetShellList", "_DsiLoadShell 0 0", "_GetDSPList" }));

        // An object no DSP type made is not the type's to release.
        CDSP foreign;
        EXPECT_EQ (type->ReleaseDSP (&foreign), 0);
    }

    TEST_F (CDSPCardTypeTest, ARemovedDSPNamesNoClientTheGroupDoesNotKeep)
    {
        CDSP* kept = nullptr;
        ASSERT_EQ (type->CreateProcessDSP (&kept, nullptr, nullptr), 0);

        type->DSPRemoved (808, 1111, 808);
        EXPECT_EQ (freeDSP->clientValue, reinterpret_cast<intptr_t> (kept)) << "a DSP the group keeps";

        // Stands for a client the group does not keep. The value is no real object's address, so
        // DSPRemoved may compare it with the group's DSPs but must not follow it.
        freeDSP->clientValue = 0x1234;
        type->DSPRemoved (808, 9999, 808);
        EXPECT_EQ (freeDSP->clientValue, 0x1234) << "another card";
        type->DSPRemoved (808, 1111, 808);
        EXPECT_EQ (freeDSP->clientValue, 0);
        // Puts back the link the test cut, so that the record names the kept object again when the
        // group releases it.
        freeDSP->clientValue = reinterpret_cast<intptr_t> (kept);
    }
}
