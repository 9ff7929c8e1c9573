/*
 * Checks the two conversions between a parameter's float in 0 to 1 and the host's signed 32-bit
 * value, in which 0.0 is INT32_MIN and 1.0 is INT32_MAX. Fixed pairs pin the scale and its
 * rounding, and further cases cover input out of range and the way there and back.
 */
#include "abi/NormalisedControlValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    struct Pair
    {
        float normalised;
        int32_t hostValue;
    };

    // Exact pairs: the host value of each normalised value, and back.
    const Pair exactPairs[] =
    {
        { 0.0f,  INT32_MIN },
        { 0.25f, -1073741824 },   // 1073741823.75 - 2147483648 rounds up
        { 0.5f,  0 },             // 2147483647.5 - 2147483648 = -0.5: the even neighbour
        { 0.75f, 1073741823 },    // 3221225471.25 - 2147483648 rounds down
        { 1.0f,  INT32_MAX },
    };

    TEST (NormalisedControlValueTest, ExtremesAndQuarterPointsMapBothWays)
    {
        for (const auto& pair : exactPairs)
        {
            EXPECT_EQ (NormalisedToControlValue (pair.normalised), pair.hostValue) << pair.normalised;
            // EXPECT_EQ compares floats exactly, so the way back has to give the very float and
            // not a near one: 0 comes back as 0.5f.
            EXPECT_EQ (ControlValueToNormalised (pair.hostValue), pair.normalised) << pair.hostValue;
        }
    }

    TEST (NormalisedControlValueTest, ValuesOutsideTheRangeSaturateAndNaNCountsAsZero)
    {
        EXPECT_EQ (NormalisedToControlValue (-0.5f), INT32_MIN);
        EXPECT_EQ (NormalisedToControlValue (2.0f), INT32_MAX);
        EXPECT_EQ (NormalisedToControlValue (std::numeric_limits<float>::infinity()), INT32_MAX);
        EXPECT_EQ (NormalisedToControlValue (-std::numeric_limits<float>::infinity()), INT32_MIN);
        // NaN compares false with every bound, so a plain clamp can let it through to the integer
        // conversion.
        EXPECT_EQ (NormalisedToControlValue (std::nanf ("")), INT32_MIN);
    }

    TEST (NormalisedControlValueTest, EveryHostValueMapsIntoTheUnitRangeAndTheStepsOfAParameterSurviveTheTrip)
    {
        // INT32_MAX - 1 is nearer to 1 than a float can tell, so it may come out as 1.0f but not
        // above.
        for (const auto value : { INT32_MIN, INT32_MIN + 1, -1, 0, 1, INT32_MAX - 1, INT32_MAX })
        {
            const auto normalised = ControlValueToNormalised (value);
            EXPECT_GE (normalised, 0.0f);
            EXPECT_LE (normalised, 1.0f);
        }

        // A parameter of n steps sends step / (n - 1); the host's value must bring
        // back exactly that float.
        for (int steps = 2; steps <= 4; ++steps)
            for (int step = 0; step < steps; ++step)
            {
                const auto normalised = static_cast<float> (step) / static_cast<float> (steps - 1);
                EXPECT_EQ (ControlValueToNormalised (NormalisedToControlValue (normalised)), normalised) << step << "/" << steps;
            }
    }
}
