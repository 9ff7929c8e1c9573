/*
 * Checks the conversions between numbers and their text in both directions, using tables of input
 * and exact result. The reading functions have no way to report an error: they use what they can
 * from the start of the text, give zero or false for the rest, and hold values that are too large
 * at the limit of their type.
 */
#include "state/ValueText.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace
{
    TEST (ValueText, FormatsDoublesWithUpToTwentySignificantDigits)
    {
        struct Case { double value; const char* text; };
        // Floats are widened to double first, which shows their exact digits. A third becomes
        // 0.33333334326744079590 at twenty digits, and the zero at the end is dropped.
        const Case cases[] =
        {
            { 0.0, "0" }, { 0.5, "0.5" }, { 1.0, "1" }, { (double) (1.0f / 3.0f), "0.3333333432674407959" },
            { (double) (2.0f / 3.0f), "0.6666666865348815918" }, { -2.0, "-2" }, { 1.0e22, "1e+22" },
            { (double) std::numeric_limits<float>::max(), "3.4028234663852885981e+38" },
        };

        for (const auto& c : cases)
            EXPECT_EQ (ValueText::formatDouble (c.value), c.text);
    }

    TEST (ValueText, ReadsBooleansByTheirFirstCharacter)
    {
        // Leading spaces are skipped and one character decides, in either case. That is why "on"
        // and "2" below are false.
        for (const auto* text : { "1", "true", "True", "yes", "Y", "  t" })
            EXPECT_TRUE (ValueText::readBool (text)) << text;

        for (const auto* text : { "0", "on", "false", "", "  ", "2", "no" })
            EXPECT_FALSE (ValueText::readBool (text)) << text;
    }

    TEST (ValueText, ReadsTheNumberAtTheStartAndZeroForAnythingElse)
    {
        const auto huge = std::numeric_limits<double>::max();
        // This is 1e-401, too small for a double, though no exponent says so.
        const auto tinyWithoutExponent = "0." + std::string (400, '0') + "1";
        // This is 1e399, too large for a double in spite of its negative exponent.
        const auto hugeWithNegativeExponent = "1" + std::string (400, '0') + "e-1";
        struct Case { std::string text; double value; };
        // Digits and exponent have to be weighed together: "1000e306" is 1e309 and too large,
        // "0.0001e-321" is 1e-325 and too small, although each exponent alone is within range.
        // Names such as "nan" and "inf" are not numbers here and give zero.
        const Case cases[] =
        {
            { "2", 2.0 }, { "2.9", 2.9 }, { " -1.5e3", -1500.0 }, { "+.5", 0.5 }, { "5.", 5.0 }, { "1e", 1.0 },
            { "3x", 3.0 }, { "0.3333333432674407959", (double) (1.0f / 3.0f) }, { "1e-400", 0.0 },
            { "abc", 0.0 }, { "", 0.0 }, { ".", 0.0 }, { "-", 0.0 }, { "nan", 0.0 }, { "inf", 0.0 }, { "-Infinity", 0.0 },
            { "1e400", huge }, { "-1e400", -huge },
            // Out of range either way: the digits' own size decides, not the exponent's sign.
            { tinyWithoutExponent, 0.0 }, { hugeWithNegativeExponent, huge },
            { "-" + hugeWithNegativeExponent, -huge }, { tinyWithoutExponent + "e-5", 0.0 },
            { "0.0001e-321", 0.0 }, { "1000e306", huge }, { "1e-99999999999999999999999", 0.0 },
            { "1e+99999999999999999999999", huge },
        };

        for (const auto& c : cases)
            EXPECT_EQ (ValueText::readDouble (c.text), c.value) << c.text;
    }

    TEST (ValueText, ReadsLeadingIntegersWithSaturation)
    {
        // Reading stops at the first character that is not a digit, so "2.9" gives 2 and is not
        // rounded. Twenty nines do not fit 32 bits and stop at the limit for their sign.
        struct Case { const char* text; int32_t value; };
        const Case cases[] =
        {
            { "2", 2 }, { "  -12abc", -12 }, { "007", 7 }, { "", 0 }, { "x1", 0 }, { "-", 0 }, { "2.9", 2 },
            { "99999999999999999999", std::numeric_limits<int32_t>::max() },
            { "-99999999999999999999", std::numeric_limits<int32_t>::min() },
        };

        for (const auto& c : cases)
            EXPECT_EQ (ValueText::readLeadingInt (c.text), c.value) << c.text;
    }

    TEST (ValueText, NarrowsToFloatWithoutOverflow)
    {
        // C++ leaves the conversion of a double beyond float's range undefined, so the value has
        // to be limited before the cast.
        const auto top = std::numeric_limits<float>::max();
        EXPECT_EQ (ValueText::toFloat (1.0e300), top);
        EXPECT_EQ (ValueText::toFloat (-1.0e300), -top);
        EXPECT_EQ (ValueText::toFloat (0.25), 0.25f);
    }
}
