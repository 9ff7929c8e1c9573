#include "DirectPlugIn.h"

#include "engine/Algo.h"
#include "processor/JucePlugin.h"

DirectPlugIn::DirectPlugIn (std::optional<uint32_t> seed)
    : plugin (std::make_unique<JucePlugin>())
{
    if (seed)
        plugin->getAlgo().seedRandom (*seed);
}

DirectPlugIn::~DirectPlugIn() = default;

bool DirectPlugIn::restoreState (const juce::MemoryBlock& blob)
{
    return plugin->applyStateBlob (blob.getData(), (int) blob.getSize());
}

juce::MemoryBlock DirectPlugIn::saveState()
{
    juce::MemoryBlock blob;
    plugin->getStateInformation (blob);
    return blob;
}

void DirectPlugIn::setStep (ParameterIndex index, int step)
{
    plugin->setParameter (index, valueForStep (index, step));
}

int DirectPlugIn::getStep (ParameterIndex index)
{
    return stepForValue (index, plugin->getParameter (index));
}

bool DirectPlugIn::prepare (double sampleRate, int blockSize, std::string&)
{
    // prepareToPlay clears the same shaping memory that the engine's timer clears
    // after parameter changes, so the first block starts as it would once a host
    // had idled after loading a session. No message is dispatched while rendering,
    // so the timer cannot clear it again part-way through.
    plugin->setRateAndBufferSizeDetails (sampleRate, blockSize);
    plugin->prepareToPlay (sampleRate, blockSize);
    return true;
}

void DirectPlugIn::process (float* left, float* right, int numSamples)
{
    float* channels[] = { left, right };
    juce::AudioBuffer<float> block (channels, 2, numSamples);
    plugin->processBlock (block, midi);
}

void DirectPlugIn::release()
{
    plugin->releaseResources();
}
