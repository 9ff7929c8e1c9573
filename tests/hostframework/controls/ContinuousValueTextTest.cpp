/*
 * Checks the two free functions that turn a number into text with a prefix and unit, and back.
 * FormatValue shortens its result in stages until it fits the length and gives "*" as a last
 * resort, while ParseValue accepts several spellings but throws a status when text is left over.
 * Both take the same prefix table, so a multiplier that divides on the way out multiplies on the
 * way in.
 */
#include "controls/ContinuousValueText.h"

#include "ThrownStatus.h"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>

namespace
{

    const SPrefixEntry kHertzPrefixes[] = { { "", 1.0 }, { "k", 1000.0 } };
    // Holds pointers into the array above, which must therefore outlive it. Both have static
    // storage here.
    const SPrefixTable kHertz { std::begin (kHertzPrefixes), std::end (kHertzPrefixes) };

    TEST (FormatValue, ChoosesThePrefixAndTheFormThatFit)
    {
        // For 2500 with three decimals in six characters, "2.500 kHz" and "2.500kHz" are too long
        // and "2.500k" fits exactly. The prefix stays to the end, since a bare "2" would be wrong
        // by a factor of 1000. Its choice goes by magnitude, so -2500 also gets "k".
        const struct { double number; int32_t precision, maxLength; const char* expected; } cases[] =
        {
            { 2500.0,  1, 10, "2.5 kHz" },
            { 1000.0,  1, 10, "1000.0 Hz" },   // the multiplier must be smaller than the number
            { 1000.5,  1, 10, "1.0 kHz" },
            { 0.0,     1, 10, "0.0 Hz" },
            { -2500.0, 1, 10, "-2.5 kHz" },
            { 2500.0,  3, 6,  "2.500k" },      // the number fits with its prefix: the unit goes
            { 2500.0,  1, 6,  "2.5kHz" },      // the blank goes first
            { 2500.0,  1, 2,  "2k" },          // decimals go while number and prefix do not fit
            { 2500.0,  1, 0,  "*" },
            { -0.04,   1, 10, "0.0 Hz" },      // no negative zero
            { -0.004,  2, 10, "0.00 Hz" },
            { 12345.0, 0, 3,  "12k" }
        };

        for (const auto& c : cases)
            EXPECT_EQ (FormatValue (c.number, c.precision, "Hz", c.maxLength, kHertz, true), c.expected)
                << c.number << " in " << c.maxLength;
    }

    TEST (FormatValue, WithoutATableOrUnit)
    {
        EXPECT_EQ (FormatValue (-6.25, 2, "", 10, {}, false), "-6.25");
        // The last argument decides whether a blank stands before the unit. An empty table means
        // no prefix is used.
        EXPECT_EQ (FormatValue (-6.25, 2, "dB", 10, {}, false), "-6.25dB");
        EXPECT_EQ (FormatValue (123456.0, 1, "", 3, {}, false), "*");
        // A negative precision counts as 0. A huge one is capped, although 400 characters would
        // leave room for many more zeros.
        EXPECT_EQ (FormatValue (0.5, -3, "", 10, {}, false), "0");
        EXPECT_EQ (FormatValue (1.0, 1000, "", 400, {}, false), "1.00000000000000000");
    }

    TEST (ParseValue, ReadsNumberPrefixAndUnit)
    {
        // The blank, the prefix and the unit may each be absent. 1e999 exceeds a double's range
        // and is held at the largest finite value, even after the factor of 1000.
        const struct { const char* text; double expected; } cases[] =
        {
            { "12 kHz", 12000.0 }, { "12kHz", 12000.0 }, { " 2.5 k", 2500.0 }, { "440 Hz", 440.0 },
            { "440", 440.0 },      { "-3 kHz", -3000.0 }, { "1e999 kHz", std::numeric_limits<double>::max() }
        };

        for (const auto& c : cases)
            EXPECT_EQ (ParseValue (c.text, "Hz", kHertz, ""), c.expected) << c.text;

        // The last argument is the ending assumed for a bare number, so "7" is read as 7 kHz.
        EXPECT_EQ (ParseValue ("7", "Hz", kHertz, "kHz"), 7000.0);
        EXPECT_EQ (ParseValue ("-6 dB", "dB", {}, ""), -6.0);
    }

    TEST (ParseValue, RefusesWhatItCannotRead)
    {
        // A valid start is not enough: the rest must be a known prefix and unit with nothing after
        // it. "nan" and "inf" are refused although they name floating-point values.
        for (const char* text : { "12 kHz extra", "kHz", "", "nan", "inf Hz", "12 MHz", "12 Hzz" })
            EXPECT_EQ (ThrownStatus ([text] { ParseValue (text, "Hz", kHertz, ""); }), -7401) << text;

        EXPECT_EQ (ThrownStatus ([] { ParseValue (nullptr, "Hz", kHertz, ""); }), -7401);
        // With neither unit nor table, "k" has no meaning and counts as leftover text.
        EXPECT_EQ (ThrownStatus ([] { ParseValue ("5 k", "", {}, ""); }), -7401);
    }
}
