/*
 * Keeps the range and default as whole-number indices and the current value as a host value.
 * IndexToValue and ValueToIndex are the crossing between the two, and the default, text and typing
 * methods go through them, so they share one rounding rule.
 */
#include "controls/CPluginControl_Discrete.h"

#include "controls/ControlKeys.h"

#include "util/ControlValueConversions.h"
#include "util/DecimalText.h"
#include "util/NameText.h"
#include "util/TextBuffer.h"

#include <algorithm>
#include <cstring>

CPluginControl_Discrete::CPluginControl_Discrete (int32_t id, const char* nameVariants, int32_t minIndex,
                                                  int32_t maxIndex, int32_t defaultIndex, bool isAutomatable)
    : fId (id),
      fNameVariants (nameVariants != nullptr ? nameVariants : ""),
      fMinIndex (std::min (minIndex, maxIndex)),
      fMaxIndex (std::max (minIndex, maxIndex)),
      fDefaultIndex (defaultIndex),
      fIsAutomatable (isAutomatable)
{
    // The limits are already in order here, as the conversion needs. IndexToValue is not virtual,
    // so calling it during construction is fine.
    SetValue (IndexToValue (fDefaultIndex));
}

int32_t CPluginControl_Discrete::IndexToValue (int32_t index) const
{
    // With a range of 0 to 4, index 1 gives 1073741823.75 - 2147483648, truncated to -1073741824,
    // which ValueToIndex rounds back to 1.
    return LongToControlValue (index, fMinIndex, fMaxIndex);
}

int32_t CPluginControl_Discrete::ValueToIndex (int32_t value) const
{
    return ControlValueToLong (value, fMinIndex, fMaxIndex);
}

int32_t CPluginControl_Discrete::GetDefaultValue() const
{
    return IndexToValue (fDefaultIndex);
}

void CPluginControl_Discrete::SetDefaultValue (int32_t value)
{
    fDefaultIndex = ValueToIndex (value);
}

int32_t CPluginControl_Discrete::GetNumSteps() const
{
    // The sum needs 64 bits: the full 32-bit range has 4294967296 steps, which is then held to
    // 2147483647. A range of 0 to 1 has 2.
    const auto steps = int64_t { fMaxIndex } - int64_t { fMinIndex } + 1;
    return static_cast<int32_t> (std::min<int64_t> (steps, INT32_MAX));
}

int32_t CPluginControl_Discrete::ConvertStringToValue (const char* text) const
{
    return IndexToValue (ReadLeadingLong (text));
}

bool CPluginControl_Discrete::IsKeyValid (char key) const
{
    return IsDigitKey (key) || (key != '\0' && std::strchr (".-+|:", key) != nullptr) || IsEditingKey (key);
}

void CPluginControl_Discrete::GetNameOfLength (char* text, int32_t maxLength, int32_t) const
{
    PickNameVariant (text, fNameVariants.c_str(), maxLength);
}

void CPluginControl_Discrete::GetValueString (char* text, int32_t maxLength, int32_t value) const
{
    auto digits = std::to_string (ValueToIndex (value));

    // A number cut short would read as a different value, so "-12" with room for two becomes "*".
    // The signed 64-bit cast keeps a negative maxLength negative in the comparison.
    if (static_cast<int64_t> (digits.size()) > maxLength)
        digits = "*";

    CopyToTextBuffer (text, maxLength, digits);
}
