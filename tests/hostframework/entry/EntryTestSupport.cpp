/*
 * Supplies CreateNewProcessGroup to the entry code under test: it returns what the test's own
 * maker builds, or a new CTestProcessGroup when none is set. Reset must run between tests, because
 * the maker and the count are shared by the whole program.
 */
#include "EntryTestSupport.h"
#include "TestProcessGroup.h"

#include "entry/PlugInGroup.h"
#include "process/ProcessGroupFactory.h"
#include "util/HostQueries.h"

#include "dsp_interface/DSPInterfaceSimulation.h"
#include "host_engine/HostEngineSimulation.h"
#include "host_extension/HostExtensionSimulation.h"
#include "win32_module/Win32ModuleSimulation.h"

namespace
{
    std::function<CProcessGroupInterface*()> factory;
    int calls = 0;
}

CProcessGroupInterface* CreateNewProcessGroup()
{
    // Counted before the maker runs, so a maker that throws is counted too.
    ++calls;
    return factory ? factory() : new CTestProcessGroup();
}

namespace EntryTestFactory
{
    void Set (std::function<CProcessGroupInterface*()> make)
    {
        factory = std::move (make);
    }

    int Calls()
    {
        return calls;
    }

    void Reset()
    {
        // The group goes first, while the maker and the simulations are still as the test left
        // them.
        DeletePlugInGroup();
        factory = nullptr;
        calls = 0;
        HostEngineSimulation::Reset();
        HostExtensionSimulation::Reset();
        DSPInterfaceSimulation::Reset();
        Win32ModuleSimulation::Reset();
        ForgetHostGestaltCache();
        CProcessGroupInterface::SetGroupLockLevel (99);
    }
}
