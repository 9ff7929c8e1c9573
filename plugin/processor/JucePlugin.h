#pragma once

#include "../engine/ChangeIndicator.h"
#include "../engine/EngineSettings.h"
#include "Parameters.h"
#include "../state/DefaultsFile.h"
#include "../state/StateElement.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>

class Algo;

//==============================================================================
/** The Tenvaro Dither audio processor: five parameters, two stored A/B sets, two
    change indicators and the engine.

    The parameter fields are public because the editor and the hosts read and
    write them directly; the four the engine reads sit in its settings. They are
    atomics so that the audio thread always reads a whole value while the host or
    the editor writes from another thread; no operation here takes a lock.
*/
class JucePlugin : public juce::AudioProcessor
{
public:
    JucePlugin();
    ~JucePlugin() override;

    //==============================================================================
    const juce::String getName() const override;

    /** Message thread, before playback: clears the engine's shaping memory. */
    void prepareToPlay (double sampleRate, int estimatedSamplesPerBlock) override;
    void releaseResources() override;

    /** Audio thread: requantises channels 0 and 1 in place, then clears any output
        channels that have no input. Copes with any block length, zero included.
    */
    void processBlock (juce::AudioSampleBuffer& buffer, juce::MidiBuffer& midiMessages) override;

    /** Audio thread, host bypass: the audio passes unchanged and the engine's state
        stays as it is; extra output channels are cleared as in processBlock.
    */
    void processBlockBypassed (juce::AudioSampleBuffer& buffer, juce::MidiBuffer& midiMessages) override;

    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;

    const juce::String getInputChannelName (int channelIndex) const override;
    const juce::String getOutputChannelName (int channelIndex) const override;
    bool isInputChannelStereoPair (int index) const override;
    bool isOutputChannelStereoPair (int index) const override;
    bool silenceInProducesSilenceOut() const override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    void reset() override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    //==============================================================================
    // The index-based parameter calls the host drives. Values are normalised to
    // 0..1 and map to 2, 3, 4, 3 and 2 steps.
    int getNumParameters() override;
    const juce::String getParameterName (int index) override;
    float getParameter (int index) override;
    const juce::String getParameterText (int index) override;
    float getParameterDefaultValue (int index) override;

    /** Any thread. Out-of-range and NaN values never cause undefined behaviour:
        the step saturates at the int range and NaN counts as 0. Marks both change
        indicators, also for an index outside 0..4.
    */
    void setParameter (int index, float newValue) override;

    using juce::AudioProcessor::getParameterName;
    using juce::AudioProcessor::getParameterText;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    //==============================================================================
    int32_t getEditorChange() const noexcept          { return editorChange.get(); }
    void markEditorChange (int index) noexcept        { editorChange.mark (index); }

    /** Called by the editor's timer before each refresh: takes the editor's pending
        change and returns it. While the engine has not taken its own change, the
        editor's stays marked, so the editor keeps refreshing until then.
    */
    int32_t syncEditorChange() noexcept;

    /** The engine, for the hosts and tests that seed its random sequence. */
    Algo& getAlgo() noexcept                          { return *algo; }

    //==============================================================================
    /** The whole persistent state: the five parameters and both A/B sets. */
    StateElement createStateXml() const;

    /** Reads the state's attributes back into the fields; a missing attribute keeps
        its field's value. Neither checks the tag nor marks the change indicators.
    */
    void applyStateXml (const StateElement& xml);

    /** Applies a state blob if it holds this plug-in's state, marking both change
        indicators; returns false, changing nothing, when it does not.
    */
    bool applyStateBlob (const void* data, int sizeInBytes);

    /** Whether a state blob holds this plug-in's state, as applyStateBlob judges it. */
    static bool holdsState (const void* data, int sizeInBytes);

    //==============================================================================
    /** The per-user defaults file, shared by the instances of the process. */
    DefaultsFile* getDefaultsFile() const noexcept    { return defaultsFile.get(); }

    /** Stores the current dither type, noise shaping and bit depth as the defaults
        of new instances and writes them at once; false when the file could not be
        written.
    */
    bool saveAsDefaults();

    //==============================================================================
    /** Lets the user choose a settings file and applies it. Message thread, modal. */
    void loadSettingsFile();

    /** Lets the user choose where to save the settings and saves them there, saying
        so when that fails. Message thread, modal.
    */
    void saveSettingsFile();

    enum class SettingsLoad { applied, notSettings, unreadable };

    /** Applies a settings file; a file that holds no state of this plug-in changes nothing. */
    SettingsLoad loadSettingsFrom (const juce::File& file);

    /** Saves the settings under the name `settingsFileFor` gives `chosen`. The file is
        written beside its target and replaces it only once complete, so a failed
        save leaves an earlier file intact. Returns false when it failed.
    */
    bool saveSettingsTo (const juce::File& chosen);

    /** A settings file's name ends in ".tdt" in any case: mix becomes mix.tdt,
        mix.TDT stays, mix.txt becomes mix.txt.tdt.
    */
    static juce::File settingsFileFor (const juce::File& chosen);

    /** What the settings file choosers show, and the files they offer: "*.tdt". */
    static constexpr const char* settingsFileSuffix = ".tdt";
    static constexpr const char* loadChooserTitle = "Open a settings file...";
    static constexpr const char* saveChooserTitle = "Save settings to...";
    static juce::String settingsFilePattern()         { return juce::String ("*") + settingsFileSuffix; }

    //==============================================================================
    /** Bypass, dither type, noise shaping, bit depth and the engine's change indicator. */
    EngineSettings engineSettings;
    std::atomic<bool> enaAB { false };

    /** The stored normalised values of parameters 0-3 of the two comparison sets;
        entry 4 is written by the editor and never read.
    */
    std::array<float, numParameters> A_Buf {}, B_Buf {};

private:
    /** This class's own mapping, also used where a virtual call must be avoided. */
    float normalisedValue (int index) const noexcept;
    void clearOutputsWithoutInput (juce::AudioSampleBuffer& buffer) const;

    /** A parameter's field as a step: 0 or 1 for the toggles. */
    int32_t getStep (int index) const noexcept;
    void setStep (int index, int32_t step) noexcept;

    ChangeIndicator editorChange { ChangeIndicator::several };
    std::shared_ptr<DefaultsFile> defaultsFile;
    std::unique_ptr<Algo> algo;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (JucePlugin)
};

/** Creates a new processor; the caller owns it. */
juce::AudioProcessor* createPluginFilter();
