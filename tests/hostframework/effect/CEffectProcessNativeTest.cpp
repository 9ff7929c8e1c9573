/*
 * Runs Native effect instances against a simulated host engine and object registry, from creation
 * through rendering to uninitialization. The group makes instances through its types' factories,
 * and a ready instance publishes an adaptor that carries its identity, its custom block and the
 * render routine. The host then calls that static trampoline with two arrays of slots, an instance
 * record and a context, from which it finds the instance, the buffers and the sample count.
 * SHostRecords builds those arrays for the render tests, and the remaining tests cover bypass,
 * capacity, block size and port connections.
 */
#include "effect/CAOSInfo.h"
#include "effect/CEffectGroup.h"
#include "effect/CEffectProcessNative.h"
#include "effect/CEffectTypeNative.h"

#include "abi/FourCharCode.h"
#include "controls/CPluginControl_OnOff.h"
#include "plugin_api/PlugInRegistry.h"
#include "util/PlugInModule.h"

#include "host_engine/HostEngineSimulation.h"
#include "host_registry/HostObjectRegistrySimulation.h"

#include "TestNativeProcess.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

namespace
{
    constexpr int32_t kVqta = kHostQuantumGestalt;
    const uint32_t kPlainType = FourCC ("tpln");

    const uint32_t kBypassedAtStartType = FourCC ("tbon");

    /** An effect whose class is not the Native one. */
    class CPlainEffect : public CEffectProcess {};

    /** A test Native instance whose master bypass starts on. */
    class CBypassedAtStart : public CTestNativeProcess
    {
    public:
        // The control is added first because SetMasterBypassControl refers to it by its number, 1.
        // Its starting value is on, so the bypass must be taken over at start-up, without any
        // later change of the control.
        void EffectInit() override
        {
            AddControl (new CPluginControl_OnOff (kBypassId, "Bypass", 1, true, nullptr, nullptr));
            SetMasterBypassControl (1);
        }
    };

    class CNativeTestGroup : public CEffectGroup
    {
    public:
        CNativeTestGroup()
        {
            SetManufacturer ("Tenvaro", FourCC ("TNVR"));
            SetPlugInNames ("Tenvaro Test", 0x1000a);
        }

        void CreateEffectTypes() override
        {
            AddEffectType (TestNativeTypes::MakeStereo());
            AddEffectType (TestNativeTypes::MakeSideChain());

            // The type itself is a Native one; just the object its factory returns is not, so the
            // mismatch shows up only when an instance is made.
            auto* plain = new CEffectTypeNative (static_cast<int32_t> (kPlainType), FourCC ("TPLN"), 0);
            plain->SetStemFormats (1, 1, -1);
            plain->SetProcessFactory ([] { return new CPlainEffect(); });
            AddEffectType (plain);

            auto* bypassed = new CEffectTypeNative (static_cast<int32_t> (kBypassedAtStartType), FourCC ("TBON"), 0);
            bypassed->SetStemFormats (1, 1, -1);
            bypassed->SetProcessFactory ([] { return new CBypassedAtStart(); });
            AddEffectType (bypassed);
        }
    };

    class CEffectProcessNativeTest : public ::testing::Test
    {
    protected:
        // The engine, the registry and the host callback must be in place before Initialize, and
        // the registry is emptied first, so the events and counts a test reads belong to its own
        // instances.
        void SetUp() override
        {
            HostEngineSimulation::Reset();
            HostEngineSimulation::LoadHostEngine (true);
            HostObjectRegistrySimulation::Reset();
            ForgetPlugInRegistry();
            SetOpenedByWinPlugInOpen (true);
            group.SetHostCallback (&HostObjectRegistrySimulation::HostCallback);
            group.Initialize();
        }

        // The group is a member of the fixture and is destroyed after TearDown, so its callback is
        // cleared here, before the simulated engine goes away.
        void TearDown() override
        {
            group.SetHostCallback (nullptr);
            ForgetPlugInRegistry();
            SetOpenedByWinPlugInOpen (false);
            HostEngineSimulation::UnloadHostEngine();
        }

        /** A new instance of `type` made as the host makes one; null when that fails. */
        CTestNativeProcess* create (int32_t type = TestNativeTypes::kStereoId, int32_t* status = nullptr)
        {
            // The type must be one that CreateEffectTypes added, since the pointer is used without
            // a null check.
            auto* effectType = group.FindTypeById (static_cast<uint32_t> (type));
            int32_t id = 0;
            const auto result = effectType->NewInstance (&id);

            if (status != nullptr)
                *status = result;

            // The id is looked up only after success. The cast also gives null for an instance of
            // some other class, so a test that expects a refusal has to look at the status as
            // well. Tests do not delete the instance they get.
            return result == 0 ? dynamic_cast<CTestNativeProcess*> (effectType->FindInstanceById (id)) : nullptr;
        }

        CNativeTestGroup group;
    };

    //==============================================================================
    TEST_F (CEffectProcessNativeTest, ANewInstancePublishesAnAdaptorWithTheTypesIdentity)
    {
        auto* process = create();
        ASSERT_NE (process, nullptr);
        auto* adaptor = process->GetAdaptor();
        ASSERT_NE (adaptor, nullptr);
        EXPECT_TRUE (process->IsReady());
        EXPECT_EQ (adaptor->GetWorker().GetRoutine(), &CEffectProcessNative::RenderTrampoline);

        SPlugInIdentity identity {};
        adaptor->GetIdentity (&identity);
        EXPECT_EQ (identity.codes[0], FourCC ("TNVR"));
        EXPECT_EQ (identity.codes[2], TestNativeTypes::kStereoId);
        EXPECT_EQ (identity.plugInId, process->GetId());
        // The cast comes first because the slot holds the address of the CProcessGroupInterface
        // part, which need not equal the address of the whole group.
        EXPECT_EQ (identity.groupId, ToHostSlot (static_cast<CProcessGroupInterface*> (&group)));

        // Other events may be recorded too, so one from this adaptor whose message starts with
        // byte 1 is enough, wherever it stands. The empty test has to come before front(), which
        // is undefined on an empty container.
        bool published = false;

        for (const auto& event : HostObjectRegistrySimulation::GetEvents())
            published |= event.object == adaptor && ! event.message.empty() && event.message.front() == 1;

        EXPECT_TRUE (published);
    }

    TEST_F (CEffectProcessNativeTest, AnInstanceThatIsNotNativeIsRefusedAndDeleted)
    {
        int32_t status = 0;
        // A null pointer alone would prove little, since a CPlainEffect fails the cast in create()
        // as well; the status -77 shows the refusal. The count of 0 shows that the rejected object
        // does not stay listed in its type.
        EXPECT_EQ (create (static_cast<int32_t> (kPlainType), &status), nullptr);
        EXPECT_EQ (status, -77);
        EXPECT_EQ (group.FindTypeById (kPlainType)->GetNumInstances(), 0);
    }

    TEST_F (CEffectProcessNativeTest, UninitializeWithdrawsTheRoutineAndFreesTheArrays)
    {
        auto* process = create();
        ASSERT_NE (process, nullptr);
        // Something must be registered beforehand, or the 0 after Uninitialize would prove
        // nothing.
        EXPECT_GT (HostObjectRegistrySimulation::GetRegisteredCount(), 0);

        process->Uninitialize();
        EXPECT_EQ (process->GetAdaptor(), nullptr);
        EXPECT_EQ (HostObjectRegistrySimulation::GetRegisteredCount(), 0);

        // Even a refused query writes its answer: the 9 becomes 0 although port 1 is reported as
        // -7106.
        uint8_t connected = 9;
        EXPECT_EQ (process->IsInputConnected (1, &connected), -7106) << "no arrays, no ports";
        EXPECT_EQ (connected, 0);
    }

    TEST_F (CEffectProcessNativeTest, TheRenderReadsTheBypassTheControlHoldsFromTheStart)
    {
        struct Case { int32_t type; bool on; };

        for (const auto& c : { Case { TestNativeTypes::kStereoId, false }, Case { static_cast<int32_t> (kBypassedAtStartType), true } })
        {
            auto* process = create (c.type);
            ASSERT_NE (process, nullptr);
            EXPECT_EQ (process->IsMasterBypassOn(), c.on);
            EXPECT_EQ (process->IsRenderBypassed(), c.on);

            // Zero is not off for this control: 0 switches the bypass on and -1 switches it off.
            // The instance that starts off is therefore set to 0 and the other to -1, and the
            // control's state and the render's copy must both turn over.
            process->SetControlValue (1, c.on ? -1 : 0);
            EXPECT_EQ (process->IsRenderBypassed(), ! c.on);
            EXPECT_EQ (process->IsMasterBypassOn(), ! c.on);
        }
    }

    TEST_F (CEffectProcessNativeTest, TheChannelCapacityChangesOnlyBeforeInitialize)
    {
        // This instance is built directly and not initialized, so the new capacity is accepted.
        // The one from create() is already initialized, and the same call is ignored without an
        // error, leaving 48.
        CTestNativeProcess process;
        EXPECT_EQ (process.GetMaxChannels(), 48);
        process.SetMaxChannels (4);
        EXPECT_EQ (process.GetMaxChannels(), 4);

        auto* made = create();
        ASSERT_NE (made, nullptr);
        made->SetMaxChannels (4);
        EXPECT_EQ (made->GetMaxChannels(), 48);
    }

    TEST_F (CEffectProcessNativeTest, TheLargestBlockIs32UnlessTheHostSaysOtherwise)
    {
        struct Case
        {
            const char* name;
            std::optional<intptr_t> vqta;
            std::optional<int32_t> exported;
            bool engineLoaded;
            int32_t expected;
        };

        // Two conditions have to hold before the exported number counts: 'vqta' answers something
        // other than 0, and the loaded engine exports a number above 0. Only the fourth row meets
        // both and gives 512; the first two export 512 as well and still get 32.
        const Case cases[] {
            { "'vqta' not answered",    std::nullopt, 512,          true,  32 },
            { "'vqta' answers 0",       0,            512,          true,  32 },
            { "no export",              1,            std::nullopt, true,  32 },
            { "export answers 512",     1,            512,          true,  512 },
            { "export answers 0",       1,            0,            true,  32 },
            { "export answers -4",      1,            -4,           true,  32 },
            { "no engine library",      1,            512,          false, 32 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            // Reset comes first in each round, or a gestalt set for one row would still be
            // answered in the next, and "not answered" could not be tested.
            HostEngineSimulation::Reset();
            HostEngineSimulation::SetMaximumNativeQuantum (c.exported);

            if (c.vqta.has_value())
                HostEngineSimulation::SetGestalt (kVqta, 0, *c.vqta);

            if (c.engineLoaded)
                HostEngineSimulation::LoadHostEngine (true);
            else
                HostEngineSimulation::UnloadHostEngine();

            EXPECT_EQ (CEffectProcessNative::GetMaximumNativeQuantum(), c.expected);
        }
    }

    //==============================================================================
    /** The host's records for one block of an instance made in the test. */
    struct SHostRecords
    {
        static constexpr int kPorts = 5;
        static constexpr int kSamples = 32;

        // Takes a copy of the custom block, so a test can spoil it without touching the adaptor's.
        // The slots hold addresses of this object's own members, so it must stay where it was
        // built: the slots of a copy would still point into the original.
        explicit SHostRecords (const SNativeCustomBlock& custom) : block (custom)
        {
            record[NativeInstanceRecord::kCustomData] = ToHostSlot (&block);

            // A port is reached in two steps: its slot in the record points to a small channel
            // array, whose first slot points to the samples. Buffers start at 0.25, so an output
            // that was not rendered can be recognized.
            for (std::size_t i = 0; i < kPorts; ++i)
            {
                buffers[i].fill (0.25f);
                channels[i][0] = ToHostSlot (buffers[i].data());
                record[NativeInstanceRecord::kFirstPort + i] = ToHostSlot (channels[i].data());
            }

            // The stamp 0x77 is what a render leaves in an output's first channel slot, over the
            // buffer address. Tests therefore read samples through `buffers`, not through the
            // slots. The 8 samples count only once AskForSamples has set the block's flag; until
            // then 32 are rendered.
            context[NativeContextRecord::kOutputStamp] = 0x77;
            context[NativeContextRecord::kSampleCount] = 8;
        }

        int32_t Render() { return CEffectProcessNative::RenderTrampoline (record.data(), context.data()); }

        /** Blocks of `count` samples, as the host's context says. */
        void AskForSamples (int32_t count)
        {
            block.useHostBlockSize = 1;
            context[NativeContextRecord::kSampleCount] = count;
        }

        SNativeCustomBlock block;
        std::array<std::array<float, kSamples>, kPorts> buffers {};
        std::array<std::array<HostSlot, 2>, kPorts> channels {};
        std::array<HostSlot, NativeInstanceRecord::kFirstPort + kPorts> record {};
        std::array<HostSlot, NativeContextRecord::kSize> context {};
    };

    TEST_F (CEffectProcessNativeTest, TheTrampolineRendersTheHostsBuffersAndKeepsTheRecords)
    {
        // The side-chain type uses all five ports: buffers 0 and 1 are the inputs, 2 the side
        // chain, 3 and 4 the outputs. With 0.25 in and 1.0 on the side chain the result is -0.25 +
        // 1.0 = 0.75, and index 31 proves that the full 32 samples were rendered despite the
        // context's 8.
        auto* process = create (TestNativeTypes::kSideChainId);
        ASSERT_NE (process, nullptr);
        SHostRecords host (process->GetAdaptor()->GetCustomData().Load());
        host.buffers[2].fill (1.0f);

        EXPECT_EQ (host.Render(), 2);
        EXPECT_EQ (host.buffers[3][31], 0.75f) << "-input + side chain, 32 samples";
        // The instance keeps the addresses of the host's own block and context, not copies, so
        // both must outlive any use of these getters.
        EXPECT_EQ (process->GetRenderCustomData(), &host.block);
        EXPECT_EQ (process->GetRenderContext(), host.context.data());
        EXPECT_EQ (process->GetInstanceFlagByte(), 1);
    }

    TEST_F (CEffectProcessNativeTest, TheTrampolineRendersNothingItCannotRenderSafely)
    {
        auto* process = create();
        ASSERT_NE (process, nullptr);
        const auto custom = process->GetAdaptor()->GetCustomData().Load();

        struct Case
        {
            const char* name;
            void (*spoil) (SHostRecords&);
        };

        // Each row breaks one thing in records that would otherwise render. Port index 3 is the
        // second stereo output, and 49 outputs are one more than the 48 the arrays hold. The
        // lambdas capture nothing, which lets them convert to plain function pointers.
        const Case cases[] {
            { "null input buffer",       [] (SHostRecords& h) { h.channels[0][0] = 0; } },
            { "null output entry",       [] (SHostRecords& h) { h.record[NativeInstanceRecord::kFirstPort + 3] = 0; } },
            { "no samples",              [] (SHostRecords& h) { h.AskForSamples (0); } },
            { "negative samples",        [] (SHostRecords& h) { h.AskForSamples (-3); } },
            { "more ports than arrays",  [] (SHostRecords& h) { h.block.numOutputs = 49; } },
            { "no custom block",         [] (SHostRecords& h) { h.record[NativeInstanceRecord::kCustomData] = 0; } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            // Fresh records for each row, so one row's damage does not carry over to the next.
            SHostRecords host (custom);
            c.spoil (host);
            EXPECT_EQ (host.Render(), 0);
            // The first output keeps its 0.25 even when just the second is missing, so the records
            // are checked before any sample is written.
            EXPECT_EQ (host.buffers[2][0], 0.25f) << "outputs untouched";
        }

        SHostRecords host (custom);
        EXPECT_EQ (CEffectProcessNative::RenderTrampoline (host.record.data(), nullptr), 0);
        EXPECT_EQ (CEffectProcessNative::RenderTrampoline (nullptr, host.context.data()), 0);
    }

    TEST_F (CEffectProcessNativeTest, AThrowingRenderLeavesSilentStampedOutputs)
    {
        auto* process = create();
        ASSERT_NE (process, nullptr);
        SHostRecords host (process->GetAdaptor()->GetCustomData().Load());
        // A block of 8 in a buffer of 32 leaves samples to compare: 0 to 7 must be silenced, while
        // 8 keeps its 0.25.
        host.AskForSamples (8);
        host.buffers[0][0] = CTestNativeProcess::kThrowingSample;
        float* const output = host.buffers[3].data();

        // The exception does not reach the host: the call returns 2, as for a rendered block, and
        // both outputs are stamped. Only the flag byte tells the difference, 0 here against 1
        // after a normal render.
        EXPECT_EQ (host.Render(), 2);
        EXPECT_EQ (output[0], 0.0f);
        EXPECT_EQ (output[7], 0.0f);
        EXPECT_EQ (output[8], 0.25f) << "only the block's 8 samples";
        EXPECT_EQ (host.channels[2][0], 0x77);
        EXPECT_EQ (host.channels[3][0], 0x77);
        EXPECT_EQ (process->GetInstanceFlagByte(), 0) << "a dropped block is not done";
    }

    //==============================================================================
    TEST_F (CEffectProcessNativeTest, ConnectionsFollowTheSlotRulesAndTellTheSideChain)
    {
        auto* process = create (TestNativeTypes::kSideChainId);
        ASSERT_NE (process, nullptr);
        // These are not real buffers; connecting just stores the number, so two different values
        // are enough to tell a first connection from a second.
        constexpr intptr_t kBuffer = 0x1000, kOther = 0x2000;
        uint8_t answer = 9;

        // Ports count from 1 to 48, so 0 and 49 give -7106. An occupied port refuses a second
        // connection with -7100 for inputs and -7101 for outputs, and has to be disconnected
        // first.
        EXPECT_EQ (process->ConnectInput (1, kBuffer), 0);
        EXPECT_EQ (process->ConnectInput (1, kOther), -7100);
        EXPECT_EQ (process->ConnectOutput (2, kBuffer), 0);
        EXPECT_EQ (process->ConnectOutput (2, kOther), -7101);
        EXPECT_EQ (process->ConnectInput (0, kBuffer), -7106);
        EXPECT_EQ (process->ConnectOutput (49, kBuffer), -7106);
        EXPECT_EQ (process->IsOutputConnected (2, &answer), 0);
        EXPECT_EQ (answer, 1);
        EXPECT_EQ (process->IsConnectedOutputPort (2, &answer), 0);
        EXPECT_EQ (answer, 0) << "an occupied output is not free";
        EXPECT_EQ (process->IsConnectedOutputPort (3, &answer), 0);
        EXPECT_EQ (answer, 1);
        EXPECT_EQ (process->DisconnectOutput (2), 0);
        EXPECT_EQ (process->DisconnectOutput (2), -7107);

        // Port 3 follows the two main inputs and is the side chain. Inputs 1 and output 2 have
        // been connected by now without turning the answer to true.
        EXPECT_FALSE (process->IsSideChainConnected());
        EXPECT_EQ (process->ConnectInput (3, kBuffer), 0);
        EXPECT_TRUE (process->IsSideChainConnected());
        EXPECT_EQ (process->DisconnectInput (3), 0);
        EXPECT_FALSE (process->IsSideChainConnected());

        // The format is read back first so that the set call gets a valid one; then the rate in
        // bytes 8 to 11 is zeroed. A null format gives the same -7104 as a bad rate.
        std::array<char, 12> format {};
        EXPECT_EQ (process->GetConnectionFormat (1, 0, format.data()), 0);
        EXPECT_EQ (process->SetConnectionFormat (1, 0, format.data()), 0);
        format[8] = format[9] = format[10] = format[11] = 0;
        EXPECT_EQ (process->SetConnectionFormat (1, 0, format.data()), -7104) << "a sample rate of 0";
        EXPECT_EQ (process->SetConnectionFormat (1, 0, nullptr), -7104);
    }

    /** The ports of extra output stems are the host's to fill: a connection replaces
        whatever was there and a disconnection of an empty one is no error; their
        channels add up for the adaptor, a disabled stem's not counted.
    */
    TEST_F (CEffectProcessNativeTest, StemPortsTakeAnyConnectionAndCountTheirChannels)
    {
        constexpr int32_t kMonoStem = 0, kStereoStem = 1;
        auto* process = create();
        ASSERT_NE (process, nullptr);
        // "Aux" takes ports 5 and 6, "Click" port 10, "Off" ports 12 and 13. The adaptor's count
        // is 2 + 1 = 3, as the two channels of "Off" are left out.
        process->GetStemInfos().Add (std::make_unique<CAOSInfo> (kStereoStem, 5, "Aux", 1));
        process->GetStemInfos().Add (std::make_unique<CAOSInfo> (kMonoStem, 10, "Click", 1));
        process->GetStemInfos().Add (std::make_unique<CAOSInfo> (kStereoStem, 12, "Off", 0));
        EXPECT_EQ (process->GetAdaptedStemChannelCount(), 3);

        constexpr intptr_t kBuffer = 0x1000, kOther = 0x2000;
        uint8_t answer = 9;

        // `again` is the status of a second connection, `emptyDisconnect` that of a second
        // disconnection. Port 4 sits right below the first stem and keeps the strict rules, which
        // fixes where the lenient range begins.
        const struct { int32_t port; int32_t again; int32_t emptyDisconnect; } cases[] {
            { 5, 0, 0 }, { 10, 0, 0 }, { 4, -7101, -7107 } };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.port);
            EXPECT_EQ (process->ConnectOutput (c.port, kBuffer), 0);
            EXPECT_EQ (process->ConnectOutput (c.port, kOther), c.again);
            EXPECT_EQ (process->IsOutputConnected (c.port, &answer), 0);
            EXPECT_EQ (answer, 1);
            EXPECT_EQ (process->DisconnectOutput (c.port), 0);
            EXPECT_EQ (process->DisconnectOutput (c.port), c.emptyDisconnect);
            // The answer still holds the 1 from the query above, so this one has to write the 0
            // itself.
            EXPECT_EQ (process->IsOutputConnected (c.port, &answer), 0);
            EXPECT_EQ (answer, 0);
        }
    }
}
