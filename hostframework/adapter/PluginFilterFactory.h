#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

//==============================================================================
/** A new processor that knows the kind of wrapper it runs in; the caller owns it.

    This host's format has no wrapper type of its own in JUCE, so the adapter asks
    for wrapperType_Undefined (kAdapterWrapperType). The type is set for this one
    creation only and reset to undefined afterwards.
*/
juce::AudioProcessor* createPluginFilterOfType (juce::AudioProcessor::WrapperType wrapperType);

inline constexpr auto kAdapterWrapperType = juce::AudioProcessor::wrapperType_Undefined;
