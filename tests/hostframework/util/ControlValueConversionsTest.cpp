/*
 * Checks how numbers map onto the whole signed 32-bit control range and back, with INT32_MIN for
 * the low end of a span and INT32_MAX for the high end. Linear, piecewise and logarithmic spans
 * come first, then host numbers, step rounding and saturation.
 */
#include "util/ControlValueConversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

    TEST (ControlValueConversions, WholeNumberRangeMapsBothWays)
    {
        // Each of the four steps is 4294967295 / 4 = 1073741823.75 wide, so index 1 lands at
        // -1073741824.25 and loses its fraction. Going back, 1073741823 lies just under 3, so that
        // conversion has to round, not truncate.
        const struct { int32_t index, value; } cases[] =
        {
            { 0, INT32_MIN }, { 1, -1073741824 }, { 2, 0 }, { 3, 1073741823 }, { 4, INT32_MAX }
        };

        for (const auto& c : cases)
        {
            EXPECT_EQ (LongToControlValue (c.index, 0, 4), c.value) << c.index;
            EXPECT_EQ (ControlValueToLong (c.value, 0, 4), c.index) << c.index;
        }

        EXPECT_EQ (LongToControlValue (-7, 0, 4), INT32_MIN);
        EXPECT_EQ (LongToControlValue (99, 0, 4), INT32_MAX);
        EXPECT_EQ (LongToControlValue (0, 4, 0), INT32_MAX);   // bounds in either order
    }

    TEST (ControlValueConversions, EqualBoundsDoNotDivideByZero)
    {
        // A span without width has no position to compute: conversions to a control value give the
        // low end, the one back gives the shared bound.
        EXPECT_EQ (LongToControlValue (5, 5, 5), INT32_MIN);
        EXPECT_EQ (LongToControlValue (INT32_MAX, 5, 5), INT32_MIN);
        EXPECT_EQ (ControlValueToLong (INT32_MAX, 5, 5), 5);
        EXPECT_EQ (DoubleToControlValue (1.5, 1.5, 1.5), INT32_MIN);
        EXPECT_EQ (LogRangeToControlValue (3.0, 0.0, -1.0), INT32_MIN);   // both logarithms count as 0
    }

    TEST (ControlValueConversions, WidestRangeStaysInside32Bits)
    {
        // The width of this span, 4294967295, does not fit in int32_t, so a 32-bit subtraction of
        // the bounds would overflow.
        for (const int32_t v : { INT32_MIN, -1, 0, 1, INT32_MAX })
        {
            EXPECT_EQ (ControlValueToLong (v, INT32_MIN, INT32_MAX), v);
            EXPECT_NEAR (LongToControlValue (v, INT32_MIN, INT32_MAX), v, 1);
        }
    }

    TEST (ControlValueConversions, RealRangeMapsEndsAndMiddle)
    {
        // Numbers outside the bounds clamp to the nearer end, and NaN counts as the low end.
        const struct { double number; int32_t value; } cases[] =
        {
            { 0.0, INT32_MIN }, { 0.5, 0 }, { 1.0, INT32_MAX }, { -3.0, INT32_MIN }, { 7.0, INT32_MAX }, { kNaN, INT32_MIN }
        };

        for (const auto& c : cases)
            EXPECT_EQ (DoubleToControlValue (c.number, 0.0, 1.0), c.value) << c.number;

        EXPECT_EQ (DoubleToControlValue (0.0, 1.0, 0.0), INT32_MAX);   // bounds in either order
        EXPECT_EQ (DoubleToControlValue (1.0, 1.0, 0.0), INT32_MIN);
        EXPECT_EQ (DoubleToControlValue (0.5, 1.0, 0.0), 0);

        EXPECT_DOUBLE_EQ (ControlValueToDouble (INT32_MIN, -24.0, 24.0), -24.0);
        EXPECT_DOUBLE_EQ (ControlValueToDouble (INT32_MAX, -24.0, 24.0), 24.0);
        EXPECT_NEAR (ControlValueToDouble (0, -24.0, 24.0), 0.0, 1e-8);
    }

    TEST (ControlValueConversions, PiecewiseCurve)
    {
        // Each fraction is a segment's share of the control range: 0 to 10 fills the lower half,
        // 10 to 100 the upper.
        const double breakpoints[] = { 0.0, 10.0, 100.0 };
        const double fractions[] = { 0.5, 0.5 };

        EXPECT_EQ (PiecewiseToControlValue (0.0, breakpoints, fractions, 2), INT32_MIN);
        EXPECT_EQ (PiecewiseToControlValue (10.0, breakpoints, fractions, 2), 0);
        EXPECT_EQ (PiecewiseToControlValue (100.0, breakpoints, fractions, 2), INT32_MAX);
        EXPECT_EQ (PiecewiseToControlValue (-5.0, breakpoints, fractions, 2), INT32_MIN);
        EXPECT_EQ (PiecewiseToControlValue (kNaN, breakpoints, fractions, 2), INT32_MAX);   // no segment holds it

        EXPECT_DOUBLE_EQ (ControlValueToPiecewise (0, breakpoints, fractions, 2), 10.0);
        EXPECT_DOUBLE_EQ (ControlValueToPiecewise (INT32_MIN, breakpoints, fractions, 2), 0.0);
        // 1073741824 is three quarters up the control range, halfway through the second segment:
        // 10 + 0.5 * 90 = 55.
        EXPECT_NEAR (ControlValueToPiecewise (1073741824, breakpoints, fractions, 2), 55.0, 1e-6);
    }

    TEST (ControlValueConversions, PiecewiseCurveWithEmptySegments)
    {
        // The first segment has neither width nor share, so interpolating inside it would divide
        // zero by zero.
        const double breakpoints[] = { 5.0, 5.0, 10.0 };
        const double fractions[] = { 0.0, 1.0 };

        EXPECT_EQ (PiecewiseToControlValue (5.0, breakpoints, fractions, 2), INT32_MIN);
        EXPECT_DOUBLE_EQ (ControlValueToPiecewise (INT32_MIN, breakpoints, fractions, 2), 5.0);
        // With a count of 0 both directions give 2147483647, and the null arrays are not read.
        EXPECT_DOUBLE_EQ (ControlValueToPiecewise (0, breakpoints, fractions, 0), 2147483647.0);
        EXPECT_EQ (PiecewiseToControlValue (1.0, nullptr, nullptr, 0), INT32_MAX);
    }

    TEST (ControlValueConversions, LogarithmicRange)
    {
        EXPECT_NEAR (ControlValueToLogRange (INT32_MIN, 20.0, 20000.0), 20.0, 1e-9);
        EXPECT_NEAR (ControlValueToLogRange (INT32_MAX, 20.0, 20000.0), 20000.0, 1e-9);
        EXPECT_DOUBLE_EQ (ControlValueToLogRange (INT32_MIN, 0.0, 100.0), 1.0);   // log of 0 counts as 0
        // The middle is the geometric mean, about 632.46, not 10010.
        EXPECT_NEAR (ControlValueToLogRange (0, 20.0, 20000.0), std::sqrt (20.0 * 20000.0), 1e-3);

        EXPECT_EQ (LogRangeToControlValue (20.0, 20.0, 20000.0), INT32_MIN);
        EXPECT_EQ (LogRangeToControlValue (1e9, 20.0, 20000.0), INT32_MAX);
        EXPECT_NEAR (LogRangeToControlValue (std::sqrt (20.0 * 20000.0), 20.0, 20000.0), 0, 2);
    }

    TEST (ControlValueConversions, HostNumbers)
    {
        // Host numbers carry 16 fraction bits: 0x00018000 is 98304, and 98304 / 65536 = 1.5.
        // Halves round upwards, so 1.5 gives 2 but -1.5 gives -1.
        EXPECT_DOUBLE_EQ (HostValueToDouble (0x00018000), 1.5);
        EXPECT_EQ (HostValueToLongRounded (0x00018000), 2);
        EXPECT_EQ (HostValueToLongRounded (-0x00018000), -1);
    }

    TEST (ControlValueConversions, QuantizeToTheSegmentsStep)
    {
        const double breakpoints[] = { 0.0, 10.0, 100.0 };
        const double steps[] = { 0.5, 5.0 };

        // 3.3 is 6.6 steps of 0.5 and rounds to 7 steps. Beyond the last breakpoint a number comes
        // back unchanged.
        EXPECT_DOUBLE_EQ (QuantizeToSegmentStep (3.3, breakpoints, steps, 2), 3.5);
        EXPECT_DOUBLE_EQ (QuantizeToSegmentStep (42.0, breakpoints, steps, 2), 40.0);
        EXPECT_DOUBLE_EQ (QuantizeToSegmentStep (142.0, breakpoints, steps, 2), 142.0);
    }

    TEST (ControlValueConversions, ConversionsToHostValuesSaturate)
    {
        // 2147483647.6 still fits when truncated, but rounds to one past INT32_MAX. Casting NaN or
        // an out-of-range double to int32_t is undefined, so the limits must be handled before a
        // cast.
        const struct { double d; int32_t truncated, rounded; } cases[] =
        {
            { 1e300, INT32_MAX, INT32_MAX }, { -1e300, INT32_MIN, INT32_MIN }, { kNaN, INT32_MIN, INT32_MIN },
            { 2147483647.6, INT32_MAX, INT32_MAX }, { -1.5, -1, -1 }, { 2.5, 2, 3 }
        };

        for (const auto& c : cases)
        {
            EXPECT_EQ (TruncateToControlValue (c.d), c.truncated) << c.d;
            EXPECT_EQ (RoundToControlValue (c.d), c.rounded) << c.d;
        }
    }
}
