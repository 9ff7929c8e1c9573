/*
 * Checks two ways of fitting a name into limited space: choosing among prepared shorter variants,
 * and appending a number to a name. Both write into a caller's char buffer, so the tests look at
 * the cut text and at the bytes that must stay untouched.
 */
#include "util/NameText.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace
{
    // Variants are separated by line breaks and run from longest to shortest: 13, 8, 4 and 3
    // characters.
    constexpr const char* kMasterBypass = "Master Bypass\nMastrByp\nMByp\nByp";

    TEST (PickNameVariant, TakesTheFirstVariantThatFits)
    {
        // 13 just fits the full name, while 12 falls to the next variant of 8. At 2 not even "Byp"
        // fits, so the last variant is cut to "By".
        const struct { int32_t maxLength; const char* expected; } cases[] =
        {
            { 31, "Master Bypass" }, { 13, "Master Bypass" }, { 12, "MastrByp" }, { 8, "MastrByp" },
            { 4, "MByp" },           { 3, "Byp" },            { 2, "By" },        { 0, "" }
        };

        for (const auto& c : cases)
        {
            std::array<char, 64> text {};
            PickNameVariant (text.data(), kMasterBypass, c.maxLength);
            EXPECT_STREQ (text.data(), c.expected) << c.maxLength;
        }

        EXPECT_EQ (PickNameVariant ("Dither", 3), "Dit");
        EXPECT_EQ (PickNameVariant (nullptr, 10), "");
    }

    TEST (PickNameVariant, NegativeLengthWritesNothing)
    {
        std::array<char, 8> text;
        text.fill ('#');
        PickNameVariant (text.data(), kMasterBypass, -1);
        PickNameVariant (text.data(), kMasterBypass, INT32_MIN);
        // Compared by its full size, because the untouched buffer holds no terminator.
        EXPECT_EQ (std::string (text.data(), text.size()), "########");
    }

    TEST (AppendNumberToName, SpendsAThreeCharacterBudget)
    {
        // Names under three characters share three places with the space and the digits: "a"
        // leaves room for the space and "1". From three characters on the number is kept whole;
        // the 14-character name is cut to ten to make room for " 7".
        const struct { const char* name; int32_t number; const char* expected; } cases[] =
        {
            { "", 123, " 12" },   { "a", 123, "a 1" },  { "ab", 123, "ab " },
            { "abc", 123, "abc 123" },  { "Tenvaro Dither", 7, "Tenvaro Di 7" },
            { "abc", -45, "abc -45" }
        };

        for (const auto& c : cases)
        {
            std::array<char, 32> text {};
            std::strcpy (text.data(), c.name);
            AppendNumberToName (text.data(), text.size(), c.number);
            EXPECT_STREQ (text.data(), c.expected) << c.name;
        }
    }

    TEST (AppendNumberToName, StaysInsideTheBuffer)
    {
        // Six bytes hold five characters and the terminator, so 123456 is cut to its first digit.
        char text[6] = "abc";
        AppendNumberToName (text, sizeof (text), 123456);
        EXPECT_STREQ (text, "abc 1");

        // With no terminator in the buffer, the last byte is overwritten to end the text, and the
        // number finds no room.
        char unterminated[4] = { 'w', 'x', 'y', 'z' };
        AppendNumberToName (unterminated, sizeof (unterminated), 5);
        EXPECT_STREQ (unterminated, "wxy");
    }
}
