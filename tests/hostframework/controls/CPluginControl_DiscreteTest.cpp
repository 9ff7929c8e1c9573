/*
 * Checks a control that has a fixed set of integer indices spread evenly over the 32-bit value
 * range. IndexToValue and ValueToIndex are the two directions of that mapping, and the text calls
 * build on it: typed text becomes an index, is held within the bounds and is then turned into a
 * value. The later tests take the mapping to its limits with a single index, the widest possible
 * range and bounds given in reverse. Buffer tests compare against a Canvas to show what was left
 * unwritten.
 */
#include "controls/CPluginControl_Discrete.h"

#include "abi/FourCharCode.h"

#include "ControlTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    using ControlTestSupport::Canvas;

    // Gives indices 0 to 4 with default index 2. The name holds three alternatives, separated by
    // newlines, from longest to shortest.
    CPluginControl_Discrete makeFiveSteps()
    {
        return CPluginControl_Discrete (FourCC ("dthr"), "Dither Type\nDither\nDth", 0, 4, 2, true);
    }

    TEST (CPluginControl_Discrete, IndicesMapToTheFullRangeAndBack)
    {
        const auto control = makeFiveSteps();
        // Four gaps cover 4294967295, so one gap is 1073741823.75. Index 1 lands on -1073741824.25
        // and index 2 on -0.5, which become -1073741824 and 0. Rounding down would give -1 for the
        // middle.
        const int32_t values[] = { INT32_MIN, -1073741824, 0, 1073741823, INT32_MAX };

        for (int32_t index = 0; index <= 4; ++index)
        {
            EXPECT_EQ (control.IndexToValue (index), values[index]) << index;
            EXPECT_EQ (control.ValueToIndex (values[index]), index) << index;
        }

        // An index outside the bounds is held at the nearest end, so -1 acts as 0 and 5 as 4.
        EXPECT_EQ (control.IndexToValue (-1), INT32_MIN);
        EXPECT_EQ (control.IndexToValue (5), INT32_MAX);
        EXPECT_EQ (control.GetNumSteps(), 5);
    }

    TEST (CPluginControl_Discrete, StartsAtItsDefault)
    {
        auto control = makeFiveSteps();
        // Unlike the continuous control, this one has a usable value from construction: default
        // index 2, whose value is 0.
        EXPECT_EQ (control.GetValue(), 0);
        EXPECT_EQ (control.GetIndex(), 2);
        EXPECT_EQ (control.GetDefaultValue(), 0);

        control.SetDefaultValue (INT32_MAX);
        EXPECT_EQ (control.GetDefaultValue(), INT32_MAX);
        EXPECT_EQ (control.GetId(), FourCC ("dthr"));
        EXPECT_TRUE (control.IsAutomatable());
        EXPECT_FALSE (control.IsContinuous());
    }

    TEST (CPluginControl_Discrete, TextRoundTrips)
    {
        const auto control = makeFiveSteps();

        for (int32_t index = 0; index <= 4; ++index)
        {
            Canvas text;
            control.GetValueString (text.data(), 31, control.IndexToValue (index));
            EXPECT_EQ (text.text(), std::to_string (index));
            EXPECT_EQ (control.ConvertStringToValue (text.data()), control.IndexToValue (index));
        }
    }

    TEST (CPluginControl_Discrete, TypedTextIsReadWithoutOverflow)
    {
        const auto control = makeFiveSteps();
        // Leading blanks and trailing words are ignored, and text without a number gives index 0.
        // 2147483648 is one more than INT32_MAX: if it wrapped around it would turn negative and
        // select index 0 instead of 4.
        const struct { const char* text; int32_t index; } cases[] =
        {
            { "3", 3 }, { " 1 step", 1 }, { "abc", 0 }, { "", 0 }, { "-2", 0 }, { "+4", 4 },
            { "99999999999999999999", 4 }, { "-99999999999999999999", 0 }, { "2147483648", 4 }
        };

        for (const auto& c : cases)
            EXPECT_EQ (control.ConvertStringToValue (c.text), control.IndexToValue (c.index)) << c.text;

        EXPECT_EQ (control.ConvertStringToValue (nullptr), control.IndexToValue (0));
    }

    TEST (CPluginControl_Discrete, ValueTextRespectsItsLength)
    {
        const CPluginControl_Discrete wide (FourCC ("wide"), "Wide", 0, 1000, 0, true);
        const int32_t top = wide.IndexToValue (1000);
        // A number that does not fit is replaced by "*", not cut, because "100" for 1000 would be
        // a wrong reading. With length 0 even the star has no room.
        const struct { int32_t maxLength; const char* expected; } cases[] =
        {
            { 4, "1000" }, { 3, "*" }, { 1, "*" }, { 0, "" }
        };

        for (const auto& c : cases)
        {
            Canvas text;
            wide.GetValueString (text.data(), c.maxLength, top);
            EXPECT_EQ (text.text(), c.expected) << c.maxLength;
            // maxLength does not count the terminator, which may therefore sit at index maxLength.
            // The byte after it must still hold the canvas's '#'.
            EXPECT_EQ (text.bytes[static_cast<std::size_t> (c.maxLength) + 1], '#');
        }
    }

    TEST (CPluginControl_Discrete, NegativeLengthWritesNothing)
    {
        const auto control = makeFiveSteps();
        Canvas text;
        control.GetValueString (text.data(), -1, 0);
        control.GetValueString (text.data(), INT32_MIN, 0);
        control.GetNameOfLength (text.data(), -5, FourCC ("PcTL"));
        // Comparing the whole buffer with a fresh Canvas shows that a negative length writes not
        // even a terminator. INT32_MIN is included because arithmetic on it overflows easily.
        EXPECT_EQ (text.raw(), Canvas().raw());
    }

    TEST (CPluginControl_Discrete, NamesByLength)
    {
        const auto control = makeFiveSteps();
        // The longest alternative that fits is taken: "Dither Type" has 11 characters, so length 8
        // gives "Dither". When none fits, the shortest is cut, which is why length 2 gives "Dt"
        // and not "Di".
        const struct { int32_t maxLength; const char* expected; } cases[] =
        {
            { 31, "Dither Type" }, { 8, "Dither" }, { 3, "Dth" }, { 2, "Dt" }
        };

        for (const auto& c : cases)
        {
            Canvas text;
            control.GetNameOfLength (text.data(), c.maxLength, FourCC ("PcTL"));
            EXPECT_EQ (text.text(), c.expected);
        }
    }

    TEST (CPluginControl_Discrete, KeysThatMayBeTyped)
    {
        const auto control = makeFiveSteps();

        for (const char key : { '0', '5', '9', '.', '-', '+', '|', ':', char { 8 }, char { 28 }, char { 29 } })
            EXPECT_TRUE (control.IsKeyValid (key)) << int { key };

        // A blank is refused as a key although ConvertStringToValue skips it in " 1 step": the key
        // check is narrower than the text reader.
        for (const char key : { 'a', 'o', ' ', ',', char { 0 }, char { 13 } })
            EXPECT_FALSE (control.IsKeyValid (key)) << int { key };
    }

    TEST (CPluginControl_Discrete, SingleIndexRangeHasOneValue)
    {
        // With equal bounds the distance between them is 0, so the mapping cannot divide by it.
        // Whatever index is passed gives INT32_MIN, and INT32_MAX still leads back to index 5.
        const CPluginControl_Discrete single (FourCC ("one "), "One", 5, 5, 5, false);

        EXPECT_EQ (single.GetNumSteps(), 1);
        EXPECT_EQ (single.IndexToValue (5), INT32_MIN);
        EXPECT_EQ (single.IndexToValue (9), INT32_MIN);
        EXPECT_EQ (single.ValueToIndex (INT32_MAX), 5);
        EXPECT_EQ (single.GetValue(), INT32_MIN);

        Canvas text;
        single.GetValueString (text.data(), 31, INT32_MAX);
        EXPECT_EQ (text.text(), "5");
    }

    TEST (CPluginControl_Discrete, WidestRangeDoesNotOverflow)
    {
        const CPluginControl_Discrete widest (FourCC ("all "), "All", INT32_MIN, INT32_MAX, 0, true);

        // The range holds 4294967296 indices, more than an int32_t can count, so the step count
        // stops at INT32_MAX. Even the difference of the bounds needs a wider type, while each end
        // must still map to itself.
        EXPECT_EQ (widest.GetNumSteps(), INT32_MAX);
        EXPECT_EQ (widest.IndexToValue (INT32_MIN), INT32_MIN);
        EXPECT_EQ (widest.IndexToValue (INT32_MAX), INT32_MAX);
        EXPECT_EQ (widest.ValueToIndex (INT32_MIN), INT32_MIN);
        EXPECT_EQ (widest.ValueToIndex (INT32_MAX), INT32_MAX);
        EXPECT_EQ (widest.ConvertStringToValue ("-99999999999"), INT32_MIN);
    }

    TEST (CPluginControl_Discrete, ReversedBoundsAreTakenAsTheRange)
    {
        // The bounds 4 and 0 are swapped, not refused or collapsed to one index. The default 1 is
        // kept because it lies within 0 to 4.
        const CPluginControl_Discrete reversed (FourCC ("rev "), "Rev", 4, 0, 1, true);

        EXPECT_EQ (reversed.GetMinIndex(), 0);
        EXPECT_EQ (reversed.GetMaxIndex(), 4);
        EXPECT_EQ (reversed.GetNumSteps(), 5);
        EXPECT_EQ (reversed.GetIndex(), 1);
    }
}
