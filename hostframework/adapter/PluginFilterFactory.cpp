/*
 * Announces the wrapper type to JUCE before creating the plug-in, because the processor picks it
 * up during its construction.
 */
#include "adapter/PluginFilterFactory.h"

#include "processor/JucePlugin.h"

juce::AudioProcessor* createPluginFilterOfType (juce::AudioProcessor::WrapperType wrapperType)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (wrapperType);
    auto* processor = createPluginFilter();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}
