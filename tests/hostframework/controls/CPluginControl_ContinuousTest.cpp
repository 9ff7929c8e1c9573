/*
 * Checks a continuous control through its public calls: ConvertStringToValue turns typed text into
 * a 32-bit control value, and GetValueString turns such a value back into text with a prefix and a
 * unit. A small subclass overrides the conversions between number and value with a straight line,
 * so the expected results can be worked out by hand. Each test builds its own control, so a range,
 * default or precision changed in one test does not reach another.
 */
#include "controls/CPluginControl_Continuous.h"

#include "abi/FourCharCode.h"
#include "util/ControlValueConversions.h"

#include "ControlTestSupport.h"
#include "ThrownStatus.h"

#include <gtest/gtest.h>

#include <iterator>

namespace
{
    using ControlTestSupport::Canvas;

    // The empty prefix with multiplier 1.0 stands for plain Hz. Without the "k" entry, 10010 could
    // not be shown as "10.0 kHz".
    const SPrefixEntry kHertzPrefixes[] = { { "", 1.0 }, { "k", 1000.0 } };

    /** A straight line between the control's bounds, as a subclass would supply it. */
    class LinearControl : public CPluginControl_Continuous
    {
    public:
        LinearControl()
            : CPluginControl_Continuous (FourCC ("freq"), "Frequency\nFreq", 20.0, 20000.0, 1000.0, true,
                                         std::begin (kHertzPrefixes), std::end (kHertzPrefixes))
        {
            SetUnit ("Hz");
        }

        int32_t GetNumSteps() const override { return INT32_MAX; }
        // Both conversions ask for the bounds on each call instead of keeping copies, so they
        // follow a later SetRange without further work.
        int32_t DoubleToValue (double number) const override { return DoubleToControlValue (number, GetMin(), GetMax()); }
        double ValueToDouble (int32_t value) const override { return ControlValueToDouble (value, GetMin(), GetMax()); }
    };

    TEST (CPluginControl_Continuous, ValueTextAtBothEndsAndTheMiddle)
    {
        const LinearControl control;
        // The value 0 lies halfway along the line: (20 + 20000) / 2 = 10010, which is shown in
        // thousands with one decimal as "10.0 kHz". The lowest value gives 20, too small for the
        // "k" prefix.
        const struct { int32_t value; const char* expected; } cases[] =
        {
            { INT32_MIN, "20.0 Hz" }, { 0, "10.0 kHz" }, { INT32_MAX, "20.0 kHz" }
        };

        for (const auto& c : cases)
        {
            Canvas text;
            control.GetValueString (text.data(), 10, c.value);
            EXPECT_EQ (text.text(), c.expected);
        }
    }

    TEST (CPluginControl_Continuous, TextRoundTrips)
    {
        const LinearControl control;

        for (const char* typed : { "20 Hz", "440 Hz", "2.5 kHz", "20 kHz" })
        {
            const auto value = control.ConvertStringToValue (typed);
            Canvas text;
            control.GetValueString (text.data(), 31, value);
            // The shown text has only one decimal, so the test compares control values, not
            // strings. "440 Hz" comes back as text with a decimal, yet must lead to exactly the
            // same value.
            EXPECT_EQ (control.ConvertStringToValue (text.data()), value) << typed << " shown as " << text.text();
        }
    }

    TEST (CPluginControl_Continuous, UnreadableTextIsAnError)
    {
        const LinearControl control;

        // Text without a readable number throws, and so does "nan", although it names a
        // floating-point value. A number that is merely too large does not throw: it ends at the
        // nearer end of the range.
        EXPECT_EQ (ThrownStatus ([&control] { control.ConvertStringToValue ("loud"); }), -7401);
        EXPECT_EQ (ThrownStatus ([&control] { control.ConvertStringToValue ("nan"); }), -7401);
        EXPECT_EQ (control.ConvertStringToValue ("1e999 kHz"), INT32_MAX);
        EXPECT_EQ (control.ConvertStringToValue ("-1e999"), INT32_MIN);
    }

    TEST (CPluginControl_Continuous, DefaultAndPrecision)
    {
        LinearControl control;
        EXPECT_EQ (control.GetDefaultValue(), DoubleToControlValue (1000.0, 20.0, 20000.0));
        // The constructor's 1000.0 sets the default only. The current value stays at kUnsetValue
        // until something sets it.
        EXPECT_EQ (control.GetValue(), CPluginControl::kUnsetValue);
        EXPECT_TRUE (control.IsContinuous());

        control.SetDefaultValue (INT32_MAX);
        EXPECT_EQ (control.GetDefaultValue(), INT32_MAX);

        EXPECT_EQ (control.GetPrecision(), 1);
        control.SetPrecision (0);
        EXPECT_EQ (control.GetPrecision(), 0);
        Canvas text;
        control.GetValueString (text.data(), 31, INT32_MIN);
        EXPECT_EQ (text.text(), "20 Hz");
    }

    TEST (CPluginControl_Continuous, ANewRangeMovesTheTextAndTheTypedValues)
    {
        LinearControl control;
        // Moving the bounds must affect both directions, text from values and values from text, so
        // both are checked below.
        control.SetRange (100.0, 200.0);
        EXPECT_EQ (control.GetMin(), 100.0);
        EXPECT_EQ (control.GetMax(), 200.0);

        const struct { int32_t value; const char* expected; } cases[] = { { INT32_MIN, "100.0 Hz" }, { INT32_MAX, "200.0 Hz" } };

        for (const auto& c : cases)
        {
            Canvas text;
            control.GetValueString (text.data(), 10, c.value);
            EXPECT_EQ (text.text(), c.expected);
        }

        // 150 is the middle of 100 to 200. 1 kHz is read as 1000 first and then held at the
        // maximum of 200, hence INT32_MAX.
        EXPECT_EQ (control.ConvertStringToValue ("150 Hz"), DoubleToControlValue (150.0, 100.0, 200.0));
        EXPECT_EQ (control.ConvertStringToValue ("1 kHz"), INT32_MAX) << "beyond the new maximum";
    }

    TEST (CPluginControl_Continuous, KeysThatMayBeTyped)
    {
        const LinearControl control;

        for (const char key : { '0', '.', 'k', 'H', 'z', '-', '+', char { 8 }, char { 28 }, char { 29 } })
            EXPECT_TRUE (control.IsKeyValid (key)) << key;

        // 'M' is refused because neither the unit nor the prefix table contains it. The failure
        // message prints the key as a number, since character 0 would not be visible.
        for (const char key : { 'M', ':', '|', 'x', char { 0 } })
            EXPECT_FALSE (control.IsKeyValid (key)) << int { key };
    }
}
