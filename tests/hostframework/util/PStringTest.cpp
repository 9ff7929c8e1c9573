/*
 * Checks the helpers for length-prefixed strings: copying, appending, comparing and formatting
 * numbers. Byte 0 holds the length and the characters follow without a terminator, so a string has
 * at most 255 characters. The tests build such strings with pstring, let a helper change the
 * buffer, and turn the result back into text with textOf. Number conversion goes through the
 * simulated host.
 */
#include "util/PString.h"

#include "host_extension/HostExtensionSimulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <string>

namespace
{
    /** A length-prefixed string in a buffer of `capacity` bytes. */
    template <std::size_t capacity = 256>
    std::array<unsigned char, capacity> pstring (const std::string& text)
    {
        std::array<unsigned char, capacity> buffer {};
        // The text must be shorter than the capacity, and at most 255 characters, or the length
        // byte wraps.
        buffer[0] = static_cast<unsigned char> (text.size());
        std::copy (text.begin(), text.end(), buffer.begin() + 1);
        return buffer;
    }

    template <std::size_t capacity>
    std::string textOf (const std::array<unsigned char, capacity>& buffer)
    {
        return PStringToText (buffer.data());
    }

    TEST (PString, FixedSizeCopiesNeverOutgrowTheirDestination)
    {
        // 200 characters exceed the 31 and 63 limits but fit the 255 of the large buffer, so only
        // the last copy is complete.
        const auto source = pstring (std::string (200, 'a'));
        std::array<unsigned char, 32> small {};
        std::array<unsigned char, 64> medium {};
        std::array<unsigned char, 256> large {};

        PStringCopy31 (source.data(), small.data());
        PStringCopy63 (source.data(), medium.data());
        PStringCopy (source.data(), large.data());

        EXPECT_EQ (textOf (small), std::string (31, 'a'));
        EXPECT_EQ (textOf (medium), std::string (63, 'a'));
        EXPECT_EQ (textOf (large), std::string (200, 'a'));

        // The old characters after "Dither" remain in the buffer; the new length byte is what ends
        // the string.
        PStringCopy31 (pstring ("Dither").data(), small.data());
        EXPECT_EQ (textOf (small), "Dither");
    }

    TEST (PString, AppendStaysWithinItsLimit)
    {
        // A limit is the total length after the append: at 6, "Plug" takes two more characters. A
        // limit below the current length adds nothing and cuts nothing. However large the limit,
        // 255 is the ceiling, so 250 characters accept five more.
        const struct { std::string destination, source; int32_t limit; std::string expected; } cases[] =
        {
            { "Plug", "-Ins",  31,  "Plug-Ins" },
            { "Plug", "-Ins",  6,   "Plug-I" },
            { "Plug", "-Ins",  4,   "Plug" },
            { "Plug-Ins", "/", 5,   "Plug-Ins" },   // already past the limit: left alone
            { "Plug", "-Ins",  -3,  "Plug" },
            { std::string (250, 'x'), "abcdefgh", 1000, std::string (250, 'x') + "abcde" }
        };

        for (const auto& c : cases)
        {
            auto destination = pstring (c.destination);
            const auto* end = PStringAppend (c.limit, pstring (c.source).data(), destination.data());
            EXPECT_EQ (textOf (destination), c.expected) << c.destination << " + " << c.source;
            // The returned pointer is just past the last character, even when nothing was
            // appended.
            EXPECT_EQ (end, destination.data() + 1 + destination[0]);
        }
    }

    TEST (PString, Equality)
    {
        const auto bypass = pstring ("Bypass");
        // Two nulls are equal, but null never equals a string.
        EXPECT_TRUE (PStringEqual (nullptr, nullptr));
        EXPECT_FALSE (PStringEqual (bypass.data(), nullptr));
        EXPECT_FALSE (PStringEqual (nullptr, bypass.data()));
        EXPECT_TRUE (PStringEqual (bypass.data(), pstring ("Bypass").data()));
        EXPECT_FALSE (PStringEqual (bypass.data(), pstring ("Bypasz").data()));
        // "Bypas" matches as far as it goes, so only the length tells the two apart.
        EXPECT_FALSE (PStringEqual (bypass.data(), pstring ("Bypas").data()));
    }

    TEST (PString, NumbersArePaddedAfterTheSign)
    {
        HostExtensionSimulation::Reset();
        // The minimum counts digits without the sign, so -5 with 3 gives "-005", and a longer
        // number is never cut. INT32_MIN has no positive counterpart in 32 bits, so it can't
        // simply be negated.
        const struct { int32_t number, minDigits; std::string expected; } cases[] =
        {
            { 42, 0, "42" },   { 42, 4, "0042" },   { -5, 3, "-005" },   { 12345, 2, "12345" },
            { INT32_MIN, 1, "-2147483648" },          { INT32_MAX, 12, "002147483647" }
        };

        for (const auto& c : cases)
        {
            auto destination = pstring ("n=");
            PStringAppendNumber (c.number, destination.data(), c.minDigits);
            EXPECT_EQ (textOf (destination), "n=" + c.expected);
        }

        // Shows that the digits come from the host's own conversion, the first call after the
        // reset.
        EXPECT_EQ (HostExtensionSimulation::GetCallLog().front(), HostExt::kOrdinalNumberToText);

        auto limited = pstring ("Inst");
        // "Inst" already uses four of the six places, so only two digits of "007" fit.
        PStringAppendPaddedNumber (7, limited.data(), 3, 6);
        EXPECT_EQ (textOf (limited), "Inst00");
    }

    TEST (PString, FixedPointTexts)
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // Digits beyond the requested ones are dropped, not rounded: 12.9999 gives "12.999" and
        // 3.75 with one decimal gives "3.7". A whole part too large for 32 bits stops at
        // 2147483647, not-a-number reads as zero, and 20 decimals are held to nine.
        const struct { double value; int32_t decimals; std::string expected; } fixedCases[] =
        {
            { 1.234, 3, "1.234" },  { -2.5, 3, "-2.500" },  { 0.0005, 3, "0.000" },   { 12.9999, 3, "12.999" },
            { 3.75, 0, "3" },       { 3.75, 1, "3.7" },     { 1e20, 3, "2147483647.999" }, { nan, 3, "0.000" },
            { 0.5, 20, "0.500000000" }
        };

        for (const auto& c : fixedCases)
        {
            std::array<unsigned char, 256> destination {};
            // With three decimals both functions must agree, so these cases run through each of
            // them.
            if (c.decimals == 3)
            {
                PStringAppendFixed3 (&c.value, destination.data());
                EXPECT_EQ (textOf (destination), c.expected) << c.value;
                // The functions append, so the length goes back to zero before the second one
                // runs.
                destination[0] = 0;
            }
            PStringAppendFixed (&c.value, destination.data(), c.decimals);
            EXPECT_EQ (textOf (destination), c.expected) << c.value << " with " << c.decimals;
        }

        // This variant does round: 1.996 gives "2.00". The limit of 3 then cuts "-1.23" to "-1.".
        const struct { double value; int32_t limit; std::string expected; } roundedCases[] =
        {
            { 1.996, 255, "2.00" }, { -1.234, 255, "-1.23" }, { 0.004, 255, "0.00" }, { -1.234, 3, "-1." }
        };

        for (const auto& c : roundedCases)
        {
            std::array<unsigned char, 256> destination {};
            PStringAppendFixed2 (&c.value, destination.data(), c.limit);
            EXPECT_EQ (textOf (destination), c.expected) << c.value;
        }
    }
}
