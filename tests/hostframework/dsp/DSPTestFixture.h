#pragma once

#include "dsp/DsiBinding.h"

#include "dsp_interface/DSPInterfaceSimulation.h"
#include "win32_module/Win32ModuleSimulation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

//==============================================================================
/** A host with no DSP hardware at the start; the DSI binding is undone after each test. */
class DSPTestFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UnloadDSILibrary();
        DSPInterfaceSimulation::Reset();
    }

    void TearDown() override
    {
        UnloadDSILibrary();
        DSPInterfaceSimulation::Reset();
    }

    /** Installs the library with every entry and binds it (DSI mode unless a card of
        type 18 is there).
    */
    static void BindFullLibrary()
    {
        DSPInterfaceSimulation::InstallRunTimeLibrary();
        ASSERT_EQ (LoadDSILibrary(), 0);
        DSPInterfaceSimulation::ClearLog();
    }

    static std::vector<std::string> Log()   { return DSPInterfaceSimulation::GetLog(); }
};
