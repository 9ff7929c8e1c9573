/*
 * Checks that the DSP manager lookup keeps what it finds, without owning it, until told to forget.
 */
#include "util/DSPManagerInterface.h"

#include "dsp_manager/DSPManagerSimulation.h"

#include <gtest/gtest.h>

namespace
{
    TEST (DSPManagerInterface, IsFoundOnceAndHoldsNoReference)
    {
        // Both hold state beyond one test, so both are cleared first.
        DSPManagerSimulation::Reset();
        ForgetDSPManagerInterface();

        DSPManagerSimulation::SetAvailable (false);
        EXPECT_EQ (GetDSPManagerInterface(), nullptr);

        // The failed lookup above was not kept, so this one searches again.
        DSPManagerSimulation::SetAvailable (true);
        auto* manager = GetDSPManagerInterface();
        ASSERT_NE (manager, nullptr);
        EXPECT_EQ (DSPManagerSimulation::GetOutstandingReferences(), 0);

        // Kept: a manager that goes away later is not asked for again.
        DSPManagerSimulation::SetAvailable (false);
        EXPECT_EQ (GetDSPManagerInterface(), manager);

        ForgetDSPManagerInterface();
        EXPECT_EQ (GetDSPManagerInterface(), nullptr);
    }
}
