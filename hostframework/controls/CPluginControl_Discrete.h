#pragma once

#include "controls/CPluginControl.h"

#include <string>

//==============================================================================
/** A stepped control over the whole numbers min..max (its indices).

    Index i maps to the host value 4294967295 * (i - min) / (max - min) - 2147483648,
    truncated towards zero, so min is 0x80000000 and max 0x7FFFFFFF; a host value
    maps back to the nearest index, a half rounding up. A control whose minimum
    equals its maximum has the one value 0x80000000.
*/
class CPluginControl_Discrete : public CPluginControl
{
public:
    /** `nameVariants` is the list of names, longest first and separated by "\n". A
        minimum above the maximum is taken as the range between the two.
    */
    CPluginControl_Discrete (int32_t id, const char* nameVariants, int32_t minIndex, int32_t maxIndex,
                             int32_t defaultIndex, bool isAutomatable);

    int32_t GetId() const override { return fId; }
    int32_t GetDefaultValue() const override;
    void SetDefaultValue (int32_t value) override;

    /** max - min + 1, saturated at 0x7FFFFFFF for the widest ranges. */
    int32_t GetNumSteps() const override;

    /** The value of the text's leading whole number, clamped to the range; text with
        no number gives the value of index 0 (clamped).
    */
    int32_t ConvertStringToValue (const char* text) const override;

    /** Digits, '.', '-', '+', '|', ':', backspace and the two arrow keys (28, 29). */
    bool IsKeyValid (char key) const override;

    void GetNameOfLength (char* text, int32_t maxLength, int32_t controller) const override;
    int32_t GetExtraInfo() const override    { return 0; }
    int32_t GetOrientation() const override  { return 0; }
    bool IsContinuous() const override       { return false; }

    /** The decimal text of the value's index, or "*" when that is longer than `maxLength`. */
    void GetValueString (char* text, int32_t maxLength, int32_t value) const override;

    bool IsAutomatable() const override { return fIsAutomatable; }

    int32_t GetIndex() const    { return ValueToIndex (GetValue()); }
    int32_t GetMinIndex() const { return fMinIndex; }
    int32_t GetMaxIndex() const { return fMaxIndex; }

    int32_t IndexToValue (int32_t index) const;
    int32_t ValueToIndex (int32_t value) const;

private:
    int32_t fId;
    std::string fNameVariants;
    int32_t fMinIndex;
    int32_t fMaxIndex;
    int32_t fDefaultIndex;
    bool fIsAutomatable;
};
