#pragma once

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

    /** The text of a choice's step, or nullptr for a step outside its table. */
    inline const char* stepName (int index, int step) noexcept
    {
        const auto& info = parameterTable[(size_t) index];
        return step >= 0 && step < info.numSteps ? info.stepNames[(size_t) step] : nullptr;
    }
}
