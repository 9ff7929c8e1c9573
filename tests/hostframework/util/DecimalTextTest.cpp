/*
 * Checks the two readers of a number at the start of a text: how they treat bad input, values
 * beyond the range of their type, and what follows the number.
 */
#include "util/DecimalText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{
    TEST (ReadLeadingLong, ReadsLikeAtolButSaturates)
    {
        // The 26-digit numbers overflow even a 64-bit integer, so a reader that goes through a
        // wider type still has to handle overflow there.
        const struct { const char* text; int32_t expected; } cases[] =
        {
            { "12", 12 },              { "  -7x", -7 },              { "+5", 5 },
            { "3.9", 3 },              { "abc", 0 },                 { "", 0 },
            { "-", 0 },                { "2147483647", INT32_MAX },  { "-2147483648", INT32_MIN },
            { "2147483648", INT32_MAX }, { "-2147483649", INT32_MIN },
            { "99999999999999999999999999", INT32_MAX }, { "-99999999999999999999999999", INT32_MIN }
        };

        for (const auto& c : cases)
            EXPECT_EQ (ReadLeadingLong (c.text), c.expected) << c.text;

        EXPECT_EQ (ReadLeadingLong (nullptr), 0);
    }

    TEST (ReadLeadingDouble, BeyondTheRangeTheMagnitudeDecidesBetweenLargestAndZero)
    {
        const double largest = std::numeric_limits<double>::max();
        // 400 zeros put the digits alone outside the range of a double, so the exponent must be
        // counted together with them: 1e-401 times 1e50 is still 0, but times 1e800 it is 1e399
        // and gives the largest double. Zeros in front of the first digit of a whole number add
        // nothing.
        const std::string zeros (400, '0');
        const struct { std::string text; double expected; } cases[] =
        {
            { "0." + zeros + "1",            0.0 },
            { "-0." + zeros + "1",           -0.0 },
            { "0." + zeros + "1e50",         0.0 },
            { "0." + zeros + "1e800",        largest },
            { "1" + zeros + "e-1",           largest },
            { "-1" + zeros + "e-1",          -largest },
            { "1" + zeros + "e-800",         0.0 },
            { "000" + zeros + "1e-400",      0.0 },
            { "1" + zeros,                   largest },
            { "1e99999999999999999999999",   largest },
            { "1e-99999999999999999999999",  0.0 },
        };

        for (const auto& c : cases)
        {
            // No case expects 7.0, so a result that was never written shows up.
            double value = 7.0;
            const char* end = nullptr;
            ASSERT_TRUE (ReadLeadingDouble (c.text.c_str(), value, end)) << c.text;
            EXPECT_EQ (value, c.expected) << c.text;
            // -0.0 compares equal to 0.0, so the sign needs its own check.
            EXPECT_EQ (std::signbit (value), std::signbit (c.expected)) << c.text;
            EXPECT_STREQ (end, "") << c.text;
        }
    }

    TEST (ReadLeadingDouble, ReadsOnlyNumbers)
    {
        const double largest = std::numeric_limits<double>::max();
        const struct { const char* text; double expected; const char* rest; } cases[] =
        {
            { "12 kHz", 12.0, " kHz" }, { " -0.5", -0.5, "" },     { ".25dB", 0.25, "dB" },
            { "+2.5", 2.5, "" },        { "-1e3 Hz", -1000.0, " Hz" },
            { "1e999", largest, "" },   { "-1e999", -largest, "" }, { "1e-999", 0.0, "" }
        };

        for (const auto& c : cases)
        {
            double value = 0.0;
            const char* end = nullptr;
            ASSERT_TRUE (ReadLeadingDouble (c.text, value, end)) << c.text;
            EXPECT_EQ (value, c.expected) << c.text;
            EXPECT_STREQ (end, c.rest) << c.text;
        }

        // strtod would accept inf and nan; here they fail like text without digits, and the value
        // stays untouched.
        for (const char* text : { "", "kHz", "inf", "-nan", ".", "-", "e5" })
        {
            double value = 7.0;
            const char* end = nullptr;
            EXPECT_FALSE (ReadLeadingDouble (text, value, end)) << text;
            EXPECT_EQ (value, 7.0);
        }
    }
}
