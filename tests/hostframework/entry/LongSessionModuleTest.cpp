// A long session of the host: thousands of instances of the test module's DSP type
// created and deleted, as a host does over a day of sessions. What the platform's
// stand-ins keep of it must not grow with their number.

#include "PlugInModuleHost.h"
#include "TestModuleFixture.h"
#include "abi/FourCharCode.h"

#include "common/RecentLog.h"
#include "dsp_manager/DSPManagerSimulation.h"
#include "host_engine/HostEngineSimulation.h"
#include "host_extension/HostDrawingSimulation.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstddef>
#include <cstdint>
#include <string>

#if defined (__SANITIZE_ADDRESS__)
// The sanitizer's allocator, which keeps its own count (GCC ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace
{
    constexpr uint32_t kType = static_cast<uint32_t> (FourCC ("tstd"));

    /** Bytes the process's heap holds, from the allocator in use. */
    int64_t heapInUse()
    {
       #if defined (__SANITIZE_ADDRESS__)
        return static_cast<int64_t> (__sanitizer_get_current_allocated_bytes());
       #else
        return static_cast<int64_t> (mallinfo2().uordblks);
       #endif
    }

    class LongSessionModuleTest : public TestModuleFixture
    {
    protected:
        LongSessionModuleTest() : TestModuleFixture (kType) {}

        void SetUp() override
        {
            PlugInModuleHost::Setup setup;
            setup.hasSharedDataService = true;
            loadModule (setup);
            ASSERT_EQ (host->Open(), 0);
        }

        /** Creates and deletes `count` instances, one at a time. */
        void cycle (int count)
        {
            for (int i = 0; i < count; ++i)
                ASSERT_EQ (remove (create()), 0) << "instance " << i;
        }
    };

    //==============================================================================
    TEST_F (LongSessionModuleTest, ThousandsOfInstancesLeaveTheStandInsLogsNoLarger)
    {
        // The first instances fill the stand-ins' logs of recent calls, each instance
        // adding at least one line to each; the drawing record keeps the most.
        static_assert (HostDrawingSimulation::kKeptCalls >= RecentLog<int>::kCapacity);
        cycle (static_cast<int> (HostDrawingSimulation::kKeptCalls));
        const auto before = heapInUse();
        constexpr int64_t instances = 2000;
        cycle (static_cast<int> (instances));
        const auto grownPerInstance = (heapInUse() - before) / instances;

        // What stays are the host's plug-in spec records, one an instance, which it
        // keeps once handed out (the platform has no call that gives one back):
        // about a hundred bytes each. Logs of every call would add several hundred.
        EXPECT_LT (grownPerInstance, 256) << "bytes held per instance created and deleted";

        // The newest calls are still there to read.
        const auto calls = DSPManagerSimulation::GetLog();
        ASSERT_EQ (calls.size(), RecentLog<std::string>::kCapacity);
        EXPECT_EQ (calls.back().rfind ("unregister ", 0), 0u) << calls.back();
        EXPECT_EQ (HostEngineSimulation::GetLockLog().size(), RecentLog<std::string>::kCapacity);
        EXPECT_EQ (HostDrawingSimulation::GetCalls().size(), HostDrawingSimulation::kKeptCalls);
    }
}
