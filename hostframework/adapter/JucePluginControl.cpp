/*
 * Answers the host's requests by calling the processor with the fixed parameter index, so names,
 * texts, steps and defaults are fetched afresh each time. Normalised floats become host values
 * through NormalisedToControlValue, and text reaches the host's buffer through writeText. The
 * control's own stored value starts at the default.
 */
#include "adapter/JucePluginControl.h"

#include "abi/NormalisedControlValue.h"

#include <cstring>

namespace
{
    /** `source` as UTF-8 in at most maxLength + 1 bytes, cut on a whole character. */
    void writeText (const juce::String& source, char* text, int32_t maxLength)
    {
        // A negative length has to stop here: cast to size_t below, it would become huge and let
        // the whole text through to strcpy.
        if (text == nullptr || maxLength < 0)
            return;

        auto utf8 = source;

        // The length is counted in bytes but shortened by whole characters: with maxLength 3,
        // "abé" takes 4 bytes and becomes "ab".
        while (std::strlen (utf8.toRawUTF8()) > static_cast<size_t> (maxLength))
            utf8 = utf8.dropLastCharacters (1);

        std::strcpy (text, utf8.toRawUTF8());
    }
}

// The processor speaks the index-based parameter calls, which JUCE marks deprecated
// for processors that use parameter objects; this one does not.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

JucePluginControl::JucePluginControl (juce::AudioProcessor& processorIn, int indexIn)
    : processor (processorIn), index (indexIn)
{
    SetValue (GetDefaultValue());
}

int32_t JucePluginControl::GetId() const
{
    // The id is one less than the control's place in the instance's list: parameter 0 has id 1 but
    // is control 2.
    return index + 1;
}

int32_t JucePluginControl::GetDefaultValue() const
{
    return NormalisedToControlValue (processor.getParameterDefaultValue (index));
}

void JucePluginControl::SetDefaultValue (int32_t)
{
    // The processor owns its defaults.
}

int32_t JucePluginControl::GetNumSteps() const
{
    return processor.getParameterNumSteps (index);
}

int32_t JucePluginControl::ConvertStringToValue (const char* text) const
{
    return NormalisedToControlValue (text != nullptr ? juce::String::fromUTF8 (text).getFloatValue() : 0.0f);
}

bool JucePluginControl::IsKeyValid (char) const
{
    return true;
}

void JucePluginControl::GetNameOfLength (char* text, int32_t maxLength, int32_t) const
{
    // The processor is given no negative length, while writeText gets the original one and so
    // still writes nothing.
    writeText (processor.getParameterName (index, juce::jmax (0, maxLength)), text, maxLength);
}

int32_t JucePluginControl::GetExtraInfo() const
{
    return 0;
}

int32_t JucePluginControl::GetOrientation() const
{
    return processor.isParameterOrientationInverted (index) ? kInvertedOrientation : 0;
}

bool JucePluginControl::IsContinuous() const
{
    return true;
}

void JucePluginControl::GetValueString (char* text, int32_t maxLength, int32_t) const
{
    writeText (processor.getParameterText (index, juce::jmax (0, maxLength)), text, maxLength);
}

bool JucePluginControl::IsAutomatable() const
{
    return processor.isParameterAutomatable (index);
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
