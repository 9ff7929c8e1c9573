#include "JucePlugin.h"

#include "../cpu/CpuFeatures.h"
#include "../engine/Algo.h"
#include "../engine/SaturatingMath.h"
#include "../lookandfeel/TenvaroLookAndFeel.h"

namespace
{
    const juce::String productName { "Tenvaro Dither" };

    /** The step that a normalised value selects on a choice of `numSteps`:
        trunc (v * (numSteps - 1) + 0.5), saturating, with NaN as step 0.
    */
    int32_t stepForValue (float value, int numSteps) noexcept
    {
        return SaturatingMath::truncateToInt32 (static_cast<double> (value) * (numSteps - 1) + 0.5);
    }
}

//==============================================================================
JucePlugin::JucePlugin()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    // The probe's answer is not used by anything; it only has to run safely.
    cpuFeaturesInit();

    // Every window of the plug-in, its message boxes included, draws with its own look.
    juce::LookAndFeel::setDefaultLookAndFeel (TenvaroLookAndFeel::getInstance());

    for (int index = 0; index < fxEnaAB; ++index)
        A_Buf[(size_t) index] = B_Buf[(size_t) index] = normalisedValue (index);

    algo = std::make_unique<Algo> (*this);
}

JucePlugin::~JucePlugin()
{
    algo.reset();
}

juce::AudioProcessor* createPluginFilter()
{
    return new JucePlugin();
}

//==============================================================================
const juce::String JucePlugin::getName() const            { return productName; }

void JucePlugin::prepareToPlay (double sampleRate, int estimatedSamplesPerBlock)
{
    algo->reset (sampleRate, estimatedSamplesPerBlock);
}

void JucePlugin::releaseResources() {}

void JucePlugin::processBlock (juce::AudioSampleBuffer& buffer, juce::MidiBuffer& midiMessages)
{
    algo->process (buffer, midiMessages, false);
    clearOutputsWithoutInput (buffer);
}

void JucePlugin::processBlockBypassed (juce::AudioSampleBuffer& buffer, juce::MidiBuffer& midiMessages)
{
    algo->process (buffer, midiMessages, true);
    clearOutputsWithoutInput (buffer);
}

void JucePlugin::clearOutputsWithoutInput (juce::AudioSampleBuffer& buffer) const
{
    const auto end = juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels());

    for (auto channel = getTotalNumInputChannels(); channel < end; ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());
}

const juce::String JucePlugin::getInputChannelName (int channelIndex) const   { return juce::String (channelIndex + 1); }
const juce::String JucePlugin::getOutputChannelName (int channelIndex) const  { return juce::String (channelIndex + 1); }
bool JucePlugin::isInputChannelStereoPair (int) const      { return true; }
bool JucePlugin::isOutputChannelStereoPair (int) const     { return true; }
bool JucePlugin::silenceInProducesSilenceOut() const       { return false; }
double JucePlugin::getTailLengthSeconds() const            { return 0.0; }
bool JucePlugin::acceptsMidi() const                       { return false; }
bool JucePlugin::producesMidi() const                      { return false; }
void JucePlugin::reset()                                   {}

juce::AudioProcessorEditor* JucePlugin::createEditor()     { return nullptr; }
bool JucePlugin::hasEditor() const                         { return false; }

//==============================================================================
int JucePlugin::getNumParameters()                          { return numParameters; }

const juce::String JucePlugin::getParameterName (int index)
{
    return isParameterIndex (index) ? juce::String (parameterTable[(size_t) index].name) : juce::String();
}

float JucePlugin::getParameter (int index)
{
    return normalisedValue (index);
}

float JucePlugin::normalisedValue (int index) const noexcept
{
    const auto asFloat = [] (bool on) { return on ? 1.0f : 0.0f; };
    const auto ofStep = [] (int32_t step, int numSteps) { return static_cast<float> (step / static_cast<double> (numSteps - 1)); };

    switch (index)
    {
        case fxBypass:       return asFloat (bypass.load());
        case fxDitherType:   return ofStep (ditherType.load(), parameterTable[fxDitherType].numSteps);
        case fxNoiseShaping: return ofStep (noiseShaping.load(), parameterTable[fxNoiseShaping].numSteps);
        case fxBitDepth:     return ofStep (bitDepth.load(), parameterTable[fxBitDepth].numSteps);
        case fxEnaAB:        return asFloat (enaAB.load());
        default:             return 0.0f;
    }
}

const juce::String JucePlugin::getParameterText (int index)
{
    return juce::String (getParameter (index), 2);
}

float JucePlugin::getParameterDefaultValue (int)            { return 0.0f; }

void JucePlugin::setParameter (int index, float newValue)
{
    const auto isOn = newValue > 0.5f;

    switch (index)
    {
        case fxBypass:       bypass = isOn; break;
        case fxDitherType:   ditherType = stepForValue (newValue, parameterTable[fxDitherType].numSteps); break;
        case fxNoiseShaping: noiseShaping = stepForValue (newValue, parameterTable[fxNoiseShaping].numSteps); break;
        case fxBitDepth:     bitDepth = stepForValue (newValue, parameterTable[fxBitDepth].numSteps); break;
        case fxEnaAB:        enaAB = isOn; break;
        default:             break;
    }

    markEngineChange (index);
    markEditorChange (index);
}

int JucePlugin::syncEditorChange() noexcept
{
    const auto engine = engineChange.get();

    if (engine < 0)
        editorChange.clear();

    return engine;
}

//==============================================================================
int JucePlugin::getNumPrograms()                                     { return 0; }
int JucePlugin::getCurrentProgram()                                  { return 0; }
void JucePlugin::setCurrentProgram (int)                             {}
const juce::String JucePlugin::getProgramName (int)                  { return {}; }
void JucePlugin::changeProgramName (int, const juce::String&)        {}

void JucePlugin::getStateInformation (juce::MemoryBlock& destData)   { destData.reset(); }
void JucePlugin::setStateInformation (const void*, int)              {}
