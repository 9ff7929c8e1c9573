/*
 * Checks a two-state control whose off and on states are the indices 0 and 1, placed at the two
 * ends of the 32-bit range. Display text and typed text share the same pair of words, either the
 * built-in "Off" and "On" or a pair given to the constructor. Typed words go through a comparison
 * that ignores case, and whatever does not match the on word means off. The tests cover that path
 * in both directions, then the key check and the comparison itself.
 */
#include "controls/CPluginControl_OnOff.h"

#include "abi/FourCharCode.h"

#include "ControlTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    using ControlTestSupport::Canvas;

    // Starts off, and the two null pointers select the built-in words.
    CPluginControl_OnOff makeMasterBypass()
    {
        return CPluginControl_OnOff (FourCC ("bypa"), "Master Bypass\nMastrByp\nMByp\nByp", 0, true, nullptr, nullptr);
    }

    TEST (CPluginControl_OnOff, MasterBypassMapsOffAndOnToTheEnds)
    {
        const auto bypass = makeMasterBypass();

        EXPECT_EQ (bypass.GetValue(), INT32_MIN);
        EXPECT_EQ (bypass.IndexToValue (0), INT32_MIN);
        EXPECT_EQ (bypass.IndexToValue (1), INT32_MAX);
        EXPECT_EQ (bypass.GetNumSteps(), 2);
        EXPECT_EQ (bypass.ValueToIndex (0), 1);   // the middle rounds half up

        Canvas name;
        // "MByp" fills the four characters exactly. "Byp" would fit too, but the longest name that
        // fits is preferred.
        bypass.GetNameOfLength (name.data(), 4, FourCC ("PcTL"));
        EXPECT_EQ (name.text(), "MByp");
    }

    TEST (CPluginControl_OnOff, OnlyTheOnTextTurnsItOn)
    {
        const auto bypass = makeMasterBypass();
        // The entire word must match, so "onn" is off. "1" is off as well, although GetValueString
        // shows "1" for on when it has one character: that short form is for display only and does
        // not read back.
        const struct { const char* text; int32_t value; } cases[] =
        {
            { "on", INT32_MAX }, { "ON", INT32_MAX }, { "On", INT32_MAX }, { "oN", INT32_MAX },
            { "off", INT32_MIN }, { "Off", INT32_MIN }, { "1", INT32_MIN }, { "onn", INT32_MIN },
            { "", INT32_MIN },   { nullptr, INT32_MIN }
        };

        // Null is one of the inputs, and streaming a null char pointer is undefined behaviour, so
        // the message substitutes a word for it.
        for (const auto& c : cases)
            EXPECT_EQ (bypass.ConvertStringToValue (c.text), c.value) << (c.text != nullptr ? c.text : "(null)");
    }

    TEST (CPluginControl_OnOff, ValueTextByLength)
    {
        const auto bypass = makeMasterBypass();
        // Words are cut to fit, as "Of" shows, down to two characters. At one character both words
        // would become "O", so the digits 1 and 0 keep the states apart.
        const struct { int32_t value, maxLength; const char* expected; } cases[] =
        {
            { INT32_MAX, 31, "On" }, { INT32_MIN, 31, "Off" }, { INT32_MIN, 2, "Of" },
            { INT32_MAX, 1, "1" },   { INT32_MIN, 1, "0" },    { INT32_MAX, 0, "" }
        };

        for (const auto& c : cases)
        {
            Canvas text;
            bypass.GetValueString (text.data(), c.maxLength, c.value);
            EXPECT_EQ (text.text(), c.expected) << c.value << " in " << c.maxLength;
        }

        Canvas untouched;
        bypass.GetValueString (untouched.data(), -1, INT32_MAX);
        EXPECT_EQ (untouched.raw(), Canvas().raw());
    }

    TEST (CPluginControl_OnOff, OwnTextsAreUsedOnlyAsAPair)
    {
        // With both words given they replace the built-in pair completely: "MUTED" turns the
        // control on and "on" no longer does. With one word missing the other is ignored too,
        // which avoids mixing "Muted" with "Off".
        const CPluginControl_OnOff both (FourCC ("mute"), "Mute", 1, true, "Muted", "Live");
        const CPluginControl_OnOff half (FourCC ("mute"), "Mute", 1, true, "Muted", nullptr);

        Canvas text;
        both.GetValueString (text.data(), 31, INT32_MAX);
        EXPECT_EQ (text.text(), "Muted");
        EXPECT_EQ (both.ConvertStringToValue ("MUTED"), INT32_MAX);
        EXPECT_EQ (both.ConvertStringToValue ("on"), INT32_MIN);

        half.GetValueString (text.data(), 31, INT32_MAX);
        EXPECT_EQ (text.text(), "On");
    }

    TEST (CPluginControl_OnOff, KeysThatMayBeTyped)
    {
        const auto bypass = makeMasterBypass();

        for (const char key : { 'o', 'n', 'O', '1', char { 8 } })
            EXPECT_TRUE (bypass.IsKeyValid (key)) << key;

        // The key check depends on case, unlike the word comparison: 'n' is accepted and 'N' is
        // not, even though the text "ON" is read as on.
        for (const char key : { 'N', 'f', 'F', 'x' })
            EXPECT_FALSE (bypass.IsKeyValid (key)) << key;
    }

    TEST (CPluginControl_OnOff, CompareTextNoCase)
    {
        // Only zero or not zero is checked, so callers should not rely on the sign. Null equals
        // null but differs from an empty string, and a word never equals a longer one that begins
        // with it, in either order.
        EXPECT_EQ (CPluginControl_OnOff::CompareTextNoCase ("Bypass", "BYPASS"), 0);
        EXPECT_EQ (CPluginControl_OnOff::CompareTextNoCase (nullptr, nullptr), 0);
        EXPECT_NE (CPluginControl_OnOff::CompareTextNoCase ("", nullptr), 0);
        EXPECT_NE (CPluginControl_OnOff::CompareTextNoCase (nullptr, ""), 0);
        EXPECT_NE (CPluginControl_OnOff::CompareTextNoCase ("On", "Onn"), 0);
        EXPECT_NE (CPluginControl_OnOff::CompareTextNoCase ("Onn", "On"), 0);
    }
}
