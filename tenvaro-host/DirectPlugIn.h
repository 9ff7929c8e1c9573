#pragma once

#include "RenderedPlugIn.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <memory>
#include <optional>

class JucePlugin;

//==============================================================================
/** The processor in this process, driven through its own calls: the reference
    that a render through the module must match bit for bit.
*/
class DirectPlugIn : public RenderedPlugIn
{
public:
    /** With a seed, the engine's random sequence starts from it instead of the clock. */
    explicit DirectPlugIn (std::optional<uint32_t> seed);
    ~DirectPlugIn() override;

    bool restoreState (const juce::MemoryBlock& blob) override;
    juce::MemoryBlock saveState() override;
    void setStep (ParameterIndex index, int step) override;
    int getStep (ParameterIndex index) override;
    bool prepare (double sampleRate, int blockSize, std::string& error) override;
    void process (float* left, float* right, int numSamples) override;
    void release() override;

    /** The processor itself, for what only this process can do with it (its editor). */
    JucePlugin& getProcessor() noexcept   { return *plugin; }

private:
    std::unique_ptr<JucePlugin> plugin;
    juce::MidiBuffer midi;
};
