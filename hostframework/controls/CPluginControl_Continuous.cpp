/*
 * Turns host values into text and typed text into host values, with a plain number as the step
 * between. ParseValue and FormatValue handle the text, and the subclass's DoubleToValue and
 * ValueToDouble handle the curve. The default is kept as a number and converted on request.
 */
#include "controls/CPluginControl_Continuous.h"

#include "controls/ControlKeys.h"

#include "util/NameText.h"
#include "util/TextBuffer.h"

#include <algorithm>
#include <cstring>

namespace
{
    bool contains (const char* text, char key)
    {
        // strchr would find the terminator for a zero key, so that key is ruled out first.
        return text != nullptr && key != '\0' && std::strchr (text, key) != nullptr;
    }
}

// A null table start also nulls the end, leaving an empty range to loop over. The value stays at
// kUnsetValue, since the subclass's curve cannot be called during this constructor.
CPluginControl_Continuous::CPluginControl_Continuous (int32_t id, const char* nameVariants, double min, double max,
                                                      double defaultValue, bool isAutomatable,
                                                      const SPrefixEntry* prefixBegin, const SPrefixEntry* prefixEnd)
    : fId (id),
      fNameVariants (nameVariants != nullptr ? nameVariants : ""),
      fMin (min),
      fMax (max),
      fDefault (defaultValue),
      fIsAutomatable (isAutomatable),
      fPrefixes { prefixBegin, prefixBegin != nullptr ? prefixEnd : nullptr }
{
}

int32_t CPluginControl_Continuous::GetDefaultValue() const
{
    return DoubleToValue (fDefault);
}

void CPluginControl_Continuous::SetDefaultValue (int32_t value)
{
    fDefault = ValueToDouble (value);
}

// Changes the limits alone: the default number and the stored host value stay, even if they no
// longer suit the new range.
void CPluginControl_Continuous::SetRange (double min, double max) noexcept
{
    fMin = min;
    fMax = max;
}

int32_t CPluginControl_Continuous::ConvertStringToValue (const char* text) const
{
    // With a non-empty prefix table, a bare "12" is read only if the table has an entry with empty
    // text; otherwise ParseValue throws.
    return DoubleToValue (ParseValue (text, fUnit, fPrefixes, ""));
}

bool CPluginControl_Continuous::IsKeyValid (char key) const
{
    const bool inPrefixes = std::any_of (fPrefixes.begin, fPrefixes.end,
                                         [key] (const SPrefixEntry& entry) { return contains (entry.text, key); });

    return IsDigitKey (key) || key == '.' || inPrefixes || contains (fUnit.c_str(), key)
        || key == '-' || key == '+' || IsEditingKey (key);
}

void CPluginControl_Continuous::GetNameOfLength (char* text, int32_t maxLength, int32_t) const
{
    PickNameVariant (text, fNameVariants.c_str(), maxLength);
}

void CPluginControl_Continuous::GetValueString (char* text, int32_t maxLength, int32_t value) const
{
    const auto formatted = FormatValue (ValueToDouble (value), fPrecision, fUnit, maxLength, fPrefixes, ! fUnit.empty());
    CopyToTextBuffer (text, maxLength, formatted);
}
