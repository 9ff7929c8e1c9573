/*
 * Narrows the discrete control to the indices 0 and 1 and puts two stored texts in place of the
 * digits. The same on text is shown to the host and compared with what is typed, so displayed and
 * accepted wording agree.
 */
#include "controls/CPluginControl_OnOff.h"

#include "util/TextBuffer.h"

#include <cctype>

namespace
{
    template <std::size_t capacity>
    void storeText (std::array<char, capacity>& destination, const char* text)
    {
        // One byte of the array is held back for the terminator.
        CopyToTextBuffer (destination.data(), static_cast<int32_t> (capacity - 1), text);
    }
}

CPluginControl_OnOff::CPluginControl_OnOff (int32_t id, const char* nameVariants, int32_t defaultIndex,
                                            bool isAutomatable, const char* onText, const char* offText)
    : CPluginControl_Discrete (id, nameVariants, 0, 1, defaultIndex, isAutomatable)
{
    // The texts are used as a pair: if just one is given, it is dropped too.
    const bool hasTexts = onText != nullptr && offText != nullptr;
    storeText (fOnText, hasTexts ? onText : "On");
    storeText (fOffText, hasTexts ? offText : "Off");
}

int32_t CPluginControl_OnOff::ConvertStringToValue (const char* text) const
{
    return IndexToValue (CompareTextNoCase (text, fOnText.data()) == 0 ? 1 : 0);
}

bool CPluginControl_OnOff::IsKeyValid (char key) const
{
    return key == 'o' || key == 'n' || key == 'O' || CPluginControl_Discrete::IsKeyValid (key);
}

void CPluginControl_OnOff::GetValueString (char* text, int32_t maxLength, int32_t value) const
{
    // The nearest index decides, so host values from 0 upwards are on and negative ones are off.
    const bool isOn = ValueToIndex (value) != 0;

    // With room for two, "Off" is cut to "Of"; with room for one, a digit still tells the states
    // apart.
    if (maxLength >= 2)
        CopyToTextBuffer (text, maxLength, isOn ? fOnText.data() : fOffText.data());
    else
        CopyToTextBuffer (text, maxLength, isOn ? "1" : "0");
}

int32_t CPluginControl_OnOff::CompareTextNoCase (const char* a, const char* b)
{
    if (a == nullptr || b == nullptr)
        return a == b ? 0 : 1;

    for (;; ++a, ++b)
    {
        // toupper is undefined for negative values other than EOF, which a plain char above 127
        // could become without the cast.
        const auto upperA = std::toupper (static_cast<unsigned char> (*a));
        const auto upperB = std::toupper (static_cast<unsigned char> (*b));

        if (upperA != upperB)
            return upperA < upperB ? -1 : 1;

        // Both texts end together here. A shorter text has already differed at its terminator:
        // "On" against "Only" gives -1.
        if (upperA == 0)
            return 0;
    }
}
