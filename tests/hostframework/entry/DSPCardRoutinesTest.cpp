#include "EntryTestSupport.h"
#include "RecordingHostCallback.h"
#include "TestProcessGroup.h"

#include "abi/IProcess.h"
#include "abi/IProcessType.h"
#include "dsp/CDSP.h"
#include "dsp/DSPRoutines.h"
#include "entry/PlugInGroup.h"
#include "entry/RoutineDescriptor.h"
#include "process/CDSPProcess.h"
#include "process/CDSPProcessType.h"
#include "util/DSPManagerInterface.h"
#include "util/PlugInModule.h"
#include "util/PlugInResourceFile.h"

#include "dsp_interface/DSPInterfaceSimulation.h"
#include "dsp_manager/DSPManagerSimulation.h"
#include "host_engine/HostEngineSimulation.h"
#include "host_extension/HostExtensionSimulation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
    using Strings = std::vector<std::string>;


    /** The library's calls since the last look, then a fresh log. */
    Strings takeLog()
    {
        auto log = DSPInterfaceSimulation::GetLog();
        DSPInterfaceSimulation::ClearLog();
        return log;
    }

    class DSPCardRoutinesTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            EntryTestFactory::Reset();
            DSPManagerSimulation::Reset();
            ForgetDSPManagerInterface();
            HostEngineSimulation::SetSharedDataServiceAvailable (true);
            RecordingHostCallback::messages.clear();
            // The card's road needs no window: the instance is made without its view.
            SetUserInterfaceSuppressed (true);

            static constexpr unsigned char kResourceFile[] = "\016TestPlugIn.rsr";
            HostExt::FSSpec spec {};
            std::memcpy (spec.name, kResourceFile, sizeof (kResourceFile));
            SetPlugInFileSpec (spec);
            HostExtensionSimulation::AddResourceFile ("TestPlugIn.rsr", { { 0, 0, { 1, 2 }, {}, "DSPCODE" } });
        }

        void TearDown() override
        {
            SetUserInterfaceSuppressed (false);
            EntryTestFactory::Reset();
            DSPManagerSimulation::Reset();
            ForgetDSPManagerInterface();
        }
    };

    /** The host engine places an instance of a DSP type on a card through the type's
        face: it creates the instance (selector 19), acquires a DSP for it, activates
        it there, runs the shell's routines, takes it off again and releases the
        DSP, and deletes the instance (selector 20); the card's library sees each
        step, in this order, and every status is 0.
    */
    TEST_F (DSPCardRoutinesTest, AnInstanceIsPlacedOnACardAndTakenOffThroughTheHostsCalls)
    {
        auto* dsp = DSPInterfaceSimulation::AddDSP (DSPInterfaceSimulation::AddCard (21));
        dsp->info.words[8] = 808;
        dsp->info.words[11] = 1111;
        DSPInterfaceSimulation::InstallRunTimeLibrary();
        EntryTestFactory::Set ([] { return new CTestModuleGroup(); });
        ASSERT_EQ (NewPlugInGroup(), 0);
        ASSERT_EQ (callRoutine<14> (&RecordingHostCallback::Record), 0);
        takeLog();

        int32_t id = 0;
        ASSERT_EQ (callRoutine<19> (static_cast<uint32_t> (CTestDSPProcessType::kTypeId), &id), 0);
        ASSERT_EQ (DSPManagerSimulation::GetRegisteredProcesses().size(), 1u);
        auto* process = DSPManagerSimulation::GetRegisteredProcesses().front();
        auto* type = process->GetOwnerType();

        // The type places a new object on the free DSP and tells the host.
        CDSP* object = nullptr;
        ASSERT_EQ (type->AcquireDSP (&object, 0), 0);
        ASSERT_NE (object, nullptr);
        EXPECT_EQ (RecordingHostCallback::messages.size(), 1u);
        EXPECT_EQ (RecordingHostCallback::messages.front()[0], 13);
        EXPECT_EQ (RecordingHostCallback::messages.front()[1], CTestDSPProcessType::kTypeId);
        EXPECT_EQ (RecordingHostCallback::messages.front()[3], 808);
        EXPECT_EQ (takeLog(), (Strings { "_GetDSPList", "DsiGetDSPClient",                              // allocation
                                         "DsiGetCardTypeFromDSP", "DsiGetDSPCoreType",                    // the DSP's kinds
                                         "DsiGetCardTypeFromDSP", "DsiGetCardTypeFromDSP",                // the factory
                                         "DsiGetDSPInfoRecord", "DsiGetCardTypeFromDSP", "DsiCreateShell",
                                         "DsiSetShellID 1213623908", "DsiSetShellIsStandard 1", "DsiSetShellDSPCode 0",
                                         "DsiSetShellHostCodeHandler 1", "DsiSetShellMaxLocation 0",
                                         "DsiSetShellDSPCode 1", "_GetShellList", "DsiGetDSPShell", "DsiSetDSPClientVal 0",
                                         "_ResetDSP", "_DsiLoadShell 0 0", "DsiSetDSPClientVal 1", "_DsiLoadShell 1 1",
                                         "DsiSetShellDSPCode 0" }));

        // The instance runs there; the host reaches the object through the shell.
        ASSERT_EQ (process->ActivateSafely (object), 0);
        EXPECT_EQ (object->GetUserCount(), 1);
        const auto startShell = reinterpret_cast<int16_t (*) (DSIDSPRecord*)> (object->GetShell()->hostCodeHandler (267));
        EXPECT_EQ (startShell (dsp), 0);
        EXPECT_EQ (takeLog(), (Strings { "DsiGetDSPClientVal", "DsiDoHostCommand 118 1000000000" }));

        // The card is reset: the instance placed on it is unplaced.
        auto& dspType = dynamic_cast<CDSPProcessType&> (*type);
        EXPECT_EQ (dspType.ResetInstancesDSPState(), 1);
        EXPECT_EQ (dynamic_cast<CDSPProcess&> (*process).GetDSPSlot(), -1);

        // Taken off and released: the DSP is the host's again, and its routines find no object.
        ASSERT_EQ (process->Deactivate(), 0);
        EXPECT_EQ (type->ReleaseDSP (object), 0);
        EXPECT_EQ (takeLog(), (Strings { "DsiSetHostBit 10 0", "_GetShellList", "_DsiLoadShell 0 0", "DsiSetDSPClientVal 0",
                                         "DsiGetDSPClientVal", "DsiDestroyShell", "_GetDSPList", "DsiGetDSPInfoRecord",
                                         "DsiGetDSPClientVal" }));
        EXPECT_EQ (dsp->clientValue, 0);
        EXPECT_EQ (startShell (dsp), 0);
        EXPECT_EQ (takeLog(), (Strings { "DsiGetDSPClientVal" }));

        EXPECT_EQ (callRoutine<20> (static_cast<uint32_t> (CTestDSPProcessType::kTypeId), id), 0);
        EXPECT_TRUE (DSPManagerSimulation::GetRegisteredProcesses().empty());
        EXPECT_EQ (DSPInterfaceSimulation::GetLiveLibraryShellCount(), 0u);
    }
}
