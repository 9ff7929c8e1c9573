#pragma once

#include "controls/CPluginControl_Discrete.h"

#include <array>

//==============================================================================
/** A two-step control (index 0 off, 1 on) shown as an on text and an off text, as
    the master bypass is.
*/
class CPluginControl_OnOff : public CPluginControl_Discrete
{
public:
    /** When either text is null, the texts are "On" and "Off". Texts longer than 254
        characters are cut.
    */
    CPluginControl_OnOff (int32_t id, const char* nameVariants, int32_t defaultIndex, bool isAutomatable,
                          const char* onText, const char* offText);

    /** The on text, in any case, gives the on value; anything else the off value. */
    int32_t ConvertStringToValue (const char* text) const override;

    /** 'o', 'n' and 'O', then the keys of a discrete control. */
    bool IsKeyValid (char key) const override;

    /** The on or off text, cut to `maxLength`; with room for fewer than two characters, "1" or "0". */
    void GetValueString (char* text, int32_t maxLength, int32_t value) const override;

    /** 0 when the texts are equal without regard to case; a null text equals only a null one. */
    static int32_t CompareTextNoCase (const char* a, const char* b);

private:
    static constexpr std::size_t kTextCapacity = 255;

    std::array<char, kTextCapacity> fOnText {};
    std::array<char, kTextCapacity> fOffText {};
};
