#pragma once

#include "effect/CEffectProcessMIDI.h"
#include "effect/CEffectProcessNative.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <memory>
#include <vector>

//==============================================================================
/** One instance of the plug-in: it owns one processor and shows it to the host
    as a host-native effect with a master bypass (control 1) and one control per
    processor parameter (parameter i is control i + 2).

    The host's render reaches processBlock, or processBlockBypassed while the
    master bypass is on, under the processor's callback lock; the processor's own
    parameter changes and gestures go back to the host as automation; its whole
    state travels in the chunk 'juce'; its play head reads the host's MIDI
    transport.

    The first instance brings JUCE's message manager up and the last one takes
    JUCE's GUI layer down again.
*/
class JucePlugInProcess : public CEffectProcessMIDI,
                          public CEffectProcessNative,
                          private juce::AudioProcessorListener,
                          private juce::AudioPlayHead
{
public:
    static constexpr uint32_t kJuceChunkId = 0x6A756365;   // 'juce'
    static constexpr const char* kJuceChunkName = "Juce Audio Plugin Data";
    static constexpr int32_t kMasterBypassId = 0x62797061; // 'bypa'
    static constexpr const char* kMasterBypassNames = "Master Bypass\nMastrByp\nMByp\nByp";
    static constexpr int32_t kMasterBypassControl = 1;
    static constexpr int32_t kFirstParameterControl = 2;

    JucePlugInProcess();
    ~JucePlugInProcess() override;

    /** The effect type's factory: a new instance, or null when none could be made. */
    static CEffectProcess* createNewProcess();

    /** How many instances live in the module. */
    static int32_t getNumLiveInstances() noexcept;

    juce::AudioProcessor* getProcessor() const noexcept   { return processor.get(); }

    //==============================================================================
    void EffectInit() override;
    void RenderAudio (float** inputs, float** outputs, int32_t numSamples) override;

    int32_t SetControlValue (int32_t index, int32_t value) override;
    int32_t GetChunkSize (uint32_t chunkId, int32_t* size) override;
    int32_t GetChunk (uint32_t chunkId, SFicPlugInChunk* chunk) override;
    int32_t SetChunk (uint32_t chunkId, SFicPlugInChunk* chunk) override;
    int32_t GetLatency (int32_t* latency) override;

private:
    //==============================================================================
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override;
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override;

    juce::Optional<PositionInfo> getPosition() const override;

    //==============================================================================
    void addControls();
    void refillStateCache();
    void processInPlace (float** inputs, float** outputs, int32_t numSamples);

    std::unique_ptr<juce::AudioProcessor> processor;
    juce::MidiBuffer midiBuffer;
    juce::MemoryBlock stateCache;
    int32_t toldChunkSize = 0;   // the 'juce' chunk size the host was last given: its block holds no more
    std::vector<float*> channelPointers;
    double sampleRate = 44100.0;
};
