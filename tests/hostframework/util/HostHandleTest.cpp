/*
 * Drives a HostHandle through creation, locking, state restoring and disposal against a simulated
 * host. The simulation records the number of each host call, so the tests compare the call order
 * as well as the resulting handle state. That record and the live handles are shared by the whole
 * process, hence the reset before and after each test.
 */
#include "util/HostHandle.h"

#include "host_extension/HostExtensionSimulation.h"

#include "ThrownStatus.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    using Log = std::vector<int32_t>;


    class HostHandleTest : public ::testing::Test
    {
    protected:
        void SetUp() override { HostExtensionSimulation::Reset(); }
        void TearDown() override { HostExtensionSimulation::Reset(); }

        HostHandle handle;
    };

    TEST_F (HostHandleTest, NewMakesAnUnpurgeableHandle)
    {
        handle.New (16);

        ASSERT_NE (handle.Get(), nullptr);
        EXPECT_FALSE (HostExtensionSimulation::IsHandlePurgeable (handle.Get()));
        // 649 follows 387 only when the host returned a handle; the failing case below logs 387
        // alone.
        EXPECT_EQ (HostExtensionSimulation::GetCallLog(), (Log { 387, 649 }));
        handle.Dispose();
    }

    TEST_F (HostHandleTest, NewWithoutAHandleFromTheHostThrows)
    {
        HostExtensionSimulation::SetHandleAllocationFails (true);

        EXPECT_EQ (ThrownStatus ([this] { handle.New (16); }), -7401);
        EXPECT_EQ (HostExtensionSimulation::GetCallLog(), (Log { 387 }));
    }

    TEST_F (HostHandleTest, LockStateRoundTripsThroughTheSecondWord)
    {
        handle.New (8);
        // The state must be read before Lock, since RestoreState puts back what was read here, in
        // this case unlocked.
        handle.QueryState();
        const auto unlocked = handle.GetSecondWord();

        handle.Lock();
        EXPECT_TRUE (HostExtensionSimulation::IsHandleLocked (handle.Get()));

        handle.RestoreState();
        EXPECT_FALSE (HostExtensionSimulation::IsHandleLocked (handle.Get()));
        EXPECT_EQ (unlocked & HostExt::kHandleStateLocked, 0);
        EXPECT_EQ (HostExtensionSimulation::GetCallLog(), (Log { 387, 649, 582, 465, 248, 983 }));
        handle.Dispose();
    }

    TEST_F (HostHandleTest, DisposeOnlyDisposesAHandleThatExists)
    {
        // With nothing allocated, Dispose must not reach the host, so the log stays empty.
        handle.Dispose();
        EXPECT_TRUE (HostExtensionSimulation::GetCallLog().empty());

        handle.New (4);
        handle.Dispose();
        EXPECT_EQ (handle.Get(), nullptr);
        EXPECT_EQ (HostExtensionSimulation::GetLiveHandleCount(), 0u);
        EXPECT_EQ (HostExtensionSimulation::GetCallLog(), (Log { 387, 649, 250 }));
    }

    TEST_F (HostHandleTest, AttachedHandleIsLockedCheckedAndReleased)
    {
        // Made by the host directly, not by New, so the wrapper has to take over a handle it did
        // not create.
        const auto hostHandle = HostExt::NewHandle (4);
        auto* data = static_cast<char*> (handle.AttachAndLock (hostHandle));
        ASSERT_NE (data, nullptr);
        data[3] = 'x';
        EXPECT_EQ ((*hostHandle)[3], 'x');

        handle.Unlock();
        EXPECT_FALSE (HostExtensionSimulation::IsHandleLocked (hostHandle));
        EXPECT_EQ (ThrownStatus ([this] { handle.Check(); }), 0);

        handle.Release();
        EXPECT_EQ (HostExtensionSimulation::GetLiveHandleCount(), 0u);

        HostHandle stale;
        // hostHandle was already released above; attaching it again leaves a failure that Check
        // reports by throwing -7401.
        stale.AttachAndLock (hostHandle);
        EXPECT_EQ (ThrownStatus ([&stale] { stale.Check(); }), -7401);
    }
}
