#pragma once

#include "controls/CPluginControl.h"

#include <juce_audio_processors/juce_audio_processors.h>

//==============================================================================
/** One processor parameter as a host control: its value, default, name and text
    come from the processor; values travel through the shared mapping of
    abi/NormalisedControlValue.h.

    The host sees the control as continuous with the processor's number of steps;
    the text always shows the processor's current value, whatever value the host
    asks about, since the processor has no text for any other value.
*/
class JucePluginControl : public CPluginControl
{
public:
    /** Takes the parameter's default as its value. The processor outlives the control. */
    JucePluginControl (juce::AudioProcessor& processor, int index);

    int32_t GetId() const override;
    int32_t GetDefaultValue() const override;
    void SetDefaultValue (int32_t value) override;
    int32_t GetNumSteps() const override;
    int32_t ConvertStringToValue (const char* text) const override;
    bool IsKeyValid (char key) const override;
    void GetNameOfLength (char* text, int32_t maxLength, int32_t controller) const override;
    int32_t GetExtraInfo() const override;
    int32_t GetOrientation() const override;
    bool IsContinuous() const override;
    void GetValueString (char* text, int32_t maxLength, int32_t value) const override;
    bool IsAutomatable() const override;

    /** The orientation answered for a parameter the processor shows inverted. */
    static constexpr int32_t kInvertedOrientation = 19;

private:
    juce::AudioProcessor& processor;
    const int index;
};
