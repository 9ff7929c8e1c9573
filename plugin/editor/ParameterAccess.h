#pragma once

#include "../engine/SaturatingMath.h"
#include "../processor/Parameters.h"

#include <juce_audio_processors/juce_audio_processors.h>

//==============================================================================
/** How the editor reads and writes the processor's parameters: through the
    index-based calls of juce::AudioProcessor, as a host does, so that every
    change the editor makes also reaches the host as automation.
*/
namespace ParameterAccess
{
    inline float getValue (juce::AudioProcessor& processor, int index)
    {
        JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
        return processor.getParameter (index);
        JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    }

    /** Sets the processor's parameter and tells every listener, the host's among them. */
    inline void setValueNotifyingHost (juce::AudioProcessor& processor, int index, float newValue)
    {
        JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
        processor.setParameterNotifyingHost (index, newValue);
        JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    }

    /** A toggle is shown on only above 0.5, so exactly 0.5 shows off. */
    inline bool isOn (float value) noexcept
    {
        return value > 0.5f;
    }

    /** The step a choice's value shows: the value scaled to the steps, plus 0.5,
        truncated. A value the processor never gives (a stored step out of range)
        saturates rather than overflowing.
    */
    inline int stepFor (int index, float value) noexcept
    {
        const auto numSteps = parameterTable[(size_t) index].numSteps;
        return SaturatingMath::truncateToInt32 ((double) value * (numSteps - 1) + 0.5);
    }

    /** The text of a choice's step, or nullptr for a step outside its table. */
    inline const char* stepName (int index, int step) noexcept
    {
        const auto& info = parameterTable[(size_t) index];
        return step >= 0 && step < info.numSteps ? info.stepNames[(size_t) step] : nullptr;
    }
}
