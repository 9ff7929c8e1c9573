/*
 * Drives a simulated host engine through ordinary client calls: module and export lookup, the
 * Gestalt query, named locks and shared data objects. The simulation's state outlives a single
 * test, so the fixture resets it before and after, and a test has to load or install a service
 * before it can find it. Client calls then change that state, and HostEngineSimulation functions
 * read it back as registered procedures, a lock log, listener attributes and live counts.
 */
#include "host_engine/HostEngine.h"
#include "host_engine/HostEngineSimulation.h"
#include "win32_module/Win32Module.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{
    using Log = std::vector<std::string>;

    // Packs the four ASCII characters of its name, the first in the highest byte: 'p' is 0x70, 'i'
    // 0x69, 's' 0x73.
    constexpr int32_t pisi = 0x70697369;

    class HostEngineTest : public ::testing::Test
    {
    protected:
        void SetUp() override    { HostEngineSimulation::Reset(); }
        // The library is unloaded besides the reset, because the first test expects
        // GetModuleHandleA to return null at its start, whichever test ran before it.
        void TearDown() override { HostEngineSimulation::Reset(); HostEngineSimulation::UnloadHostEngine(); }

        // The query hands the interface pointer back as an integer, which is cast only when the
        // call returns 0. Any other result becomes null, so callers tell "not installed" by one
        // null check.
        static IFicLockService* lockService()
        {
            intptr_t answer = 0;
            return _FicGestalt (pisi, &answer) == 0 ? reinterpret_cast<IFicLockService*> (answer) : nullptr;
        }
    };

    int32_t openProc()  { return 1; }
    int32_t closeProc() { return 2; }

    TEST_F (HostEngineTest, TheEngineLibraryOffersTheRegistrationOnlyWhenAsked)
    {
        EXPECT_EQ (GetModuleHandleA ("HostEngine.dll"), nullptr);

        HostEngineSimulation::LoadHostEngine (false);
        ASSERT_NE (GetModuleHandleA ("HostEngine.dll"), nullptr);
        EXPECT_EQ (GetProcAddress (GetModuleHandleA ("HostEngine.dll"), "SetPlugInOpenAndCloseProcs"), nullptr);

        HostEngineSimulation::LoadHostEngine (true);
        const auto registration = reinterpret_cast<decltype (&SetPlugInOpenAndCloseProcs)> (
            GetProcAddress (GetModuleHandleA ("HostEngine.dll"), "SetPlugInOpenAndCloseProcs"));
        ASSERT_NE (registration, nullptr);

        // The two procedures return different numbers, so a registration that swapped open and
        // close would fail the next two checks.
        registration (openProc, closeProc);
        EXPECT_EQ (HostEngineSimulation::GetRegisteredOpenProc()(), 1);
        EXPECT_EQ (HostEngineSimulation::GetRegisteredCloseProc()(), 2);
    }

    TEST_F (HostEngineTest, TheLargestNativeBlockIsExportedOnlyWhenSet)
    {
        using QuantumProc = int32_t (*)();

        HostEngineSimulation::LoadHostEngine (true);
        EXPECT_EQ (GetProcAddress (GetModuleHandleA ("HostEngine.dll"), "_FicGetMaximumNativeQuantum@0"), nullptr);

        HostEngineSimulation::SetMaximumNativeQuantum (256);
        HostEngineSimulation::LoadHostEngine (true);
        // The export is looked up under its decorated stdcall name, in which @0 states zero bytes
        // of arguments.
        const auto proc = reinterpret_cast<QuantumProc> (GetProcAddress (GetModuleHandleA ("HostEngine.dll"),
                                                                         "_FicGetMaximumNativeQuantum@0"));
        ASSERT_NE (proc, nullptr);
        EXPECT_EQ (proc(), 256);
    }

    TEST_F (HostEngineTest, TheLockServiceIsFoundThroughPisiWithItsVersion)
    {
        EXPECT_EQ (lockService(), nullptr);

        HostEngineSimulation::InstallLockService (2);
        auto* service = lockService();
        ASSERT_NE (service, nullptr);
        EXPECT_EQ (service->Version(), 2);

        HostEngineSimulation::RemoveLockService();
        EXPECT_EQ (lockService(), nullptr);
    }

    TEST_F (HostEngineTest, LocksAreRecursiveForTheirHolderOnly)
    {
        HostEngineSimulation::InstallLockService (2);
        auto* service = lockService();
        ASSERT_NE (service, nullptr);
        const auto lock = service->NewNamedLock ("L");

        EXPECT_EQ (service->Acquire (lock), 0);
        EXPECT_EQ (service->Acquire (lock), 0);

        // Both variables start at the opposite of what is expected, so a thread that did nothing
        // would fail. The join comes before the checks, which makes the thread's writes visible
        // here and ends its use of the captured references.
        bool taken = true;
        int32_t released = 0;
        std::thread ([&] { taken = service->TryAcquire (lock); released = service->Release (lock); }).join();
        EXPECT_FALSE (taken);
        EXPECT_NE (released, 0);

        // Two acquisitions take two releases to undo; the third release finds no acquisition left
        // and is refused even on the holder's own thread.
        EXPECT_EQ (service->Release (lock), 0);
        EXPECT_EQ (service->Release (lock), 0);
        EXPECT_NE (service->Release (lock), 0);
        service->DisposeLock (lock);

        EXPECT_EQ (HostEngineSimulation::GetLockLog(),
                   (Log { "new L", "acquire", "acquire", "try-acquire failed", "release refused", "release", "release",
                          "release refused", "dispose" }));
        EXPECT_EQ (HostEngineSimulation::GetLiveLockCount(), 0);
    }

    TEST_F (HostEngineTest, SharedDataObjectsExistOnlyWithTheService)
    {
        EXPECT_EQ (_FicNewServer(), nullptr);
        EXPECT_EQ (_FicDelete (nullptr), kFicNoSuchObject);

        HostEngineSimulation::SetSharedDataServiceAvailable (true);
        intptr_t service = 0;
        ASSERT_EQ (_FicGestalt (0x73647368, &service), 0);
        EXPECT_EQ (_FicIsAlive (service), 1);

        const auto server = _FicNewServer();
        const auto object = _FicNewObject (server, _FicFindStandardType (server, 57));
        ASSERT_NE (object, nullptr);
        EXPECT_EQ (_FicNewObject (server, nullptr), nullptr);
        // The two are the server and the object: the creation refused for its null type adds
        // nothing to the count.
        EXPECT_EQ (HostEngineSimulation::GetLiveSharedDataObjectCount(), 2);

        EXPECT_EQ (_FicDelete (object), 0);
        EXPECT_EQ (_FicDelete (server), 0);
        EXPECT_EQ (_FicDelete (server), kFicNoSuchObject);
        EXPECT_EQ (HostEngineSimulation::GetLiveSharedDataObjectCount(), 0);
    }

    // An object made later may get a deleted listener's address: it must not
    // inherit what that listener was told.
    TEST_F (HostEngineTest, ADeletedListenerTakesWhatItWasToldWithIt)
    {
        HostEngineSimulation::SetSharedDataServiceAvailable (true);
        const auto server = _FicNewServer();
        const auto listener = _FicNewObject (server, _FicFindStandardType (server, 56));
        ASSERT_EQ (_FicSDSSetListenerName (listener, 7, 0), 0);
        ASSERT_EQ (_FicSDSSetListenerField (listener, kFicListenerGoal, 0), 0);
        EXPECT_EQ (HostEngineSimulation::GetListenerAttributes (listener), (Log { "name 7", "goal 0" }));
        EXPECT_EQ (HostEngineSimulation::GetListeners(), (std::vector<FicObject> { listener }));

        // The server is still alive at this point, so the listener's attributes and its list entry
        // must go with its own deletion, not with the server's.
        EXPECT_EQ (_FicDelete (listener), 0);
        EXPECT_TRUE (HostEngineSimulation::GetListenerAttributes (listener).empty());
        EXPECT_TRUE (HostEngineSimulation::GetListeners().empty());
        EXPECT_EQ (_FicDelete (server), 0);
    }
}
