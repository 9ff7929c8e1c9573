/*
 * Sits between the host, the editor and the audio engine: it keeps the parameter steps, hands
 * audio blocks to the engine and turns the settings into state blobs and back. The steps live in
 * engineSettings, apart from the A/B switch, and getStep() and setStep() map a parameter index to
 * its field. The host sees normalised values, converted in getParameter() and setParameter(). A
 * change is stored first and then marked twice, once in engineSettings and once for the editor,
 * which collects its mark through syncEditorChange(). Host sessions and settings files share one
 * blob format and both come in through applyStateBlob().
 */
#include "JucePlugin.h"

#include "ProductInfo.h"
#include "../cpu/CpuFeatures.h"
#include "../editor/JuceEditor.h"
#include "../engine/Algo.h"
#include "../engine/SaturatingMath.h"
#include "../lookandfeel/TenvaroLookAndFeel.h"
#include "../state/BoundedFileReader.h"
#include "../state/SafeFileWriter.h"
#include "../state/StateBlob.h"
#include "../state/ValueText.h"

namespace
{
    // The index is not checked here, so callers must pass one that is inside parameterTable.
    bool isToggle (int index) noexcept
    {
        return parameterTable[(size_t) index].kind == ParameterInfo::Kind::toggle;
    }

    /** The state element's tag: the product code as a decimal number. */
    const std::string stateTag = std::to_string (productCode);

    /** The attributes of the A/B sets: the prefix and the parameter index. */
    std::string setKey (const char* prefix, int index)
    {
        // For example, "A_Buf" and 2 give "A_Buf2". The index is part of the stored key, so
        // renumbering the parameters would change what existing states mean.
        return prefix + std::to_string (index);
    }

    // The constructor, createStateXml() and applyStateXml() share this bound, so the entries that
    // are initialised, written and read back stay the same.
    constexpr int numStoredSetValues = fxEnaAB;   // entry 4 of each set is never stored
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

    // Runs before the user's defaults are read, so both sets start equal and hold the engine's
    // initial settings.
    for (int index = 0; index < numStoredSetValues; ++index)
        A_Buf[(size_t) index] = B_Buf[(size_t) index] = normalisedValue (index);

    // A copy of the three choices taken before any is overwritten; it is handed to both open() and
    // readSteps(). Bypass and the A/B switch are not part of the defaults.
    DefaultsFile::Steps current { engineSettings.ditherType, engineSettings.noiseShaping, engineSettings.bitDepth };
    defaultsFile = DefaultsFile::open (current);

    // A new instance starts from the user's defaults; the A/B sets stay as they are.
    const auto defaults = defaultsFile->readSteps (current);
    engineSettings.ditherType = defaults.ditherType;
    engineSettings.noiseShaping = defaults.noiseShaping;
    engineSettings.bitDepth = defaults.bitDepth;

    // Built last, so the settings already hold the user's defaults when the engine's constructor
    // receives them. The audio callbacks use algo without a null check and rely on it existing
    // from here until the destructor.
    algo = std::make_unique<Algo> (engineSettings);
}

JucePlugin::~JucePlugin()
{
    // This destroys the engine, unlike algo->reset() in prepareToPlay(), which calls the engine's
    // own method. Doing it in the destructor body means engineSettings and the other members still
    // exist while the engine goes away.
    algo.reset();
    defaultsFile.reset();
}

juce::AudioProcessor* createPluginFilter()
{
    // The caller owns the new processor and deletes it.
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
    // The last argument is the sole difference from processBlockBypassed(): it tells the engine
    // that the host itself is bypassing. The plug-in's own bypass parameter travels separately, in
    // engineSettings.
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
    // Output channels with no matching input may hold leftover data, so they are silenced. With 1
    // input and 2 outputs, channel 1 is cleared; with 2 and 2 the loop does nothing. The smaller
    // count keeps the loop inside a buffer that has fewer channels than the layout.
    const auto end = juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels());

    for (auto channel = getTotalNumInputChannels(); channel < end; ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());
}

// Names count from 1, so channel 0 is called "1".
const juce::String JucePlugin::getInputChannelName (int channelIndex) const   { return juce::String (channelIndex + 1); }
const juce::String JucePlugin::getOutputChannelName (int channelIndex) const  { return juce::String (channelIndex + 1); }
bool JucePlugin::isInputChannelStereoPair (int) const      { return true; }
bool JucePlugin::isOutputChannelStereoPair (int) const     { return true; }
bool JucePlugin::silenceInProducesSilenceOut() const       { return false; }
double JucePlugin::getTailLengthSeconds() const            { return 0.0; }
bool JucePlugin::acceptsMidi() const                       { return false; }
bool JucePlugin::producesMidi() const                      { return false; }
void JucePlugin::reset()                                   {}

juce::AudioProcessorEditor* JucePlugin::createEditor()     { return new JuceEditor (*this); }
bool JucePlugin::hasEditor() const                         { return true; }

//==============================================================================
int32_t JucePlugin::getStep (int index) const noexcept
{
    // Fields are loaded one at a time, so reading several parameters in a row is not one
    // consistent snapshot if another thread is changing them. An unknown index reads as 0.
    switch (index)
    {
        case fxBypass:       return engineSettings.bypass.load() ? 1 : 0;
        case fxDitherType:   return engineSettings.ditherType.load();
        case fxNoiseShaping: return engineSettings.noiseShaping.load();
        case fxBitDepth:     return engineSettings.bitDepth.load();
        case fxEnaAB:        return enaAB.load() ? 1 : 0;
        default:             return 0;
    }
}

// Stores the step without marking a change; callers mark it afterwards, which lets applyStateXml()
// set many steps and leave its caller to mark once. An unknown index is ignored.
void JucePlugin::setStep (int index, int32_t step) noexcept
{
    switch (index)
    {
        case fxBypass:       engineSettings.bypass = step != 0; break;
        case fxDitherType:   engineSettings.ditherType = step; break;
        case fxNoiseShaping: engineSettings.noiseShaping = step; break;
        case fxBitDepth:     engineSettings.bitDepth = step; break;
        case fxEnaAB:        enaAB = step != 0; break;
        default:             break;
    }
}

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
    if (! isParameterIndex (index))
        return 0.0f;

    // Divides by the highest step, so a parameter with 5 steps at step 3 gives 3 / 4 = 0.75. The
    // cast to double prevents an integer division, which would give 0 here. A table entry needs at
    // least 2 steps, or the divisor is 0.
    return static_cast<float> (getStep (index) / static_cast<double> (parameterTable[(size_t) index].numSteps - 1));
}

const juce::String JucePlugin::getParameterText (int index)
{
    // Shows the normalised value, not the step: step 1 of a parameter with 4 steps reads "0.33".
    return juce::String (getParameter (index), 2);
}

float JucePlugin::getParameterDefaultValue (int)            { return 0.0f; }

void JucePlugin::setParameter (int index, float newValue)
{
    if (isParameterIndex (index))
        setStep (index, isToggle (index) ? (isToggleOn (newValue) ? 1 : 0) : stepForValue (index, newValue));

    // Marked after the step is stored, so that whoever picks up the mark reads the new value.
    engineSettings.change.mark (index);
    markEditorChange (index);
}

// Returns the editor's pending change, negative when there is none. While engineSettings.change is
// also still pending, the mark is put back, so the next call reports it again. For example, change
// 2 is returned on repeated calls until the mark in engineSettings has been cleared, and then one
// last time.
int32_t JucePlugin::syncEditorChange() noexcept
{
    const auto change = editorChange.take();

    if (change >= 0 && engineSettings.change.get() >= 0)
        editorChange.mark (change);

    return change;
}

//==============================================================================
int JucePlugin::getNumPrograms()                                     { return 0; }
int JucePlugin::getCurrentProgram()                                  { return 0; }
void JucePlugin::setCurrentProgram (int)                             {}
const juce::String JucePlugin::getProgramName (int)                  { return {}; }
void JucePlugin::changeProgramName (int, const juce::String&)        {}

//==============================================================================
StateElement JucePlugin::createStateXml() const
{
    StateElement xml (stateTag);

    for (int index = 0; index < numParameters; ++index)
        xml.setAttribute (parameterTable[(size_t) index].stateKey, std::to_string (getStep (index)));

    // The sets hold normalised values while the parameters above are written as whole steps: step
    // 3 of 5 is stored as "3" there, but corresponds to 0.75 in a set.
    for (int index = 0; index < numStoredSetValues; ++index)
    {
        xml.setAttribute (setKey ("A_Buf", index), ValueText::formatDouble (A_Buf[(size_t) index]));
        xml.setAttribute (setKey ("B_Buf", index), ValueText::formatDouble (B_Buf[(size_t) index]));
    }

    return xml;
}

// An attribute that is absent leaves its current value alone, so a state with fewer entries still
// loads. No change is marked here; applyStateBlob() does that once everything is in place.
void JucePlugin::applyStateXml (const StateElement& xml)
{
    // Choices are stored as numbers and truncated, so 2, 2.0 and 2.9 all give step 2.
    for (int index = 0; index < numParameters; ++index)
        if (const auto value = xml.getAttribute (parameterTable[(size_t) index].stateKey))
            setStep (index, isToggle (index) ? (ValueText::readBool (*value) ? 1 : 0)
                                             : SaturatingMath::truncateToInt32 (ValueText::readDouble (*value)));

    for (int index = 0; index < numStoredSetValues; ++index)
    {
        if (const auto value = xml.getAttribute (setKey ("A_Buf", index)))
            A_Buf[(size_t) index] = ValueText::toFloat (ValueText::readDouble (*value));

        if (const auto value = xml.getAttribute (setKey ("B_Buf", index)))
            B_Buf[(size_t) index] = ValueText::toFloat (ValueText::readDouble (*value));
    }
}

namespace
{
    // Gives nothing both for data that does not parse as a state blob and for a blob whose tag is
    // not this product's.
    std::optional<StateElement> readOwnState (const void* data, int sizeInBytes)
    {
        auto xml = StateBlob::read (data, sizeInBytes);

        if (! xml || ! juce::String (xml->getTagName()).equalsIgnoreCase (juce::String (stateTag)))
            return std::nullopt;

        return xml;
    }
}

// Tests the data without changing any setting. It uses the same check as applyStateBlob(), so the
// two agree on what counts as a state.
bool JucePlugin::holdsState (const void* data, int sizeInBytes)
{
    return readOwnState (data, sizeInBytes).has_value();
}

// The data is checked in full before anything is applied, so a false result means that no setting
// has changed and no change was marked.
bool JucePlugin::applyStateBlob (const void* data, int sizeInBytes)
{
    const auto xml = readOwnState (data, sizeInBytes);

    if (! xml)
        return false;

    applyStateXml (*xml);
    // One load can alter many parameters, so a single index could not describe it.
    engineSettings.change.mark (ChangeIndicator::several);
    markEditorChange (ChangeIndicator::several);
    return true;
}

void JucePlugin::getStateInformation (juce::MemoryBlock& destData)
{
    StateBlob::write (createStateXml(), destData);
}

void JucePlugin::setStateInformation (const void* data, int sizeInBytes)
{
    // The result is dropped because the host's callback returns nothing; data that is not a state
    // of this plug-in leaves the settings as they were.
    applyStateBlob (data, sizeInBytes);
}

//==============================================================================
bool JucePlugin::saveAsDefaults()
{
    // Saves the current dither type, noise shaping and bit depth, the same three choices that the
    // constructor reads back for a new instance.
    return defaultsFile->saveDefaults ({ engineSettings.ditherType, engineSettings.noiseShaping, engineSettings.bitDepth });
}

void JucePlugin::loadSettingsFile()
{
    juce::FileChooser chooser (loadChooserTitle, {}, settingsFilePattern(), true, false, nullptr);

    // The dialog is modal: the call returns once the user has chosen or cancelled, and cancelling
    // changes nothing.
    if (chooser.browseForFileToOpen())
        loadSettingsFrom (chooser.getResult());
}

void JucePlugin::saveSettingsFile()
{
    juce::FileChooser chooser (saveChooserTitle, {}, settingsFilePattern(), true, false, nullptr);

    if (! chooser.browseForFileToSave (true))
        return;

    // The message names the path from settingsFileFor(), which is the file saveSettingsTo() tried
    // to write and may differ from the name chosen. The box is asynchronous, so this method
    // returns without waiting for it.
    if (! saveSettingsTo (chooser.getResult()))
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, productName,
                                                "The settings could not be saved to " + settingsFileFor (chooser.getResult()).getFullPathName() + ".",
                                                "OK");
}

JucePlugin::SettingsLoad JucePlugin::loadSettingsFrom (const juce::File& file)
{
    // A settings file is one state blob: anything larger, or not a regular file
    // (a device, a FIFO), is not read at all.
    const auto data = BoundedFileReader::read (file, StateBlob::largestBlob);

    if (! data)
        return SettingsLoad::unreadable;

    // Separates a file that was read but holds no state of this plug-in from one that could not be
    // read at all.
    return applyStateBlob (data->getData(), (int) data->getSize()) ? SettingsLoad::applied : SettingsLoad::notSettings;
}

// Appends the suffix unless the path already ends with it, ignoring the case of the path. If the
// suffix were ".abc", "mix" would become "mix.abc", "mix.wav" would become "mix.wav.abc", and
// "MIX.ABC" would stay as it is.
juce::File JucePlugin::settingsFileFor (const juce::File& chosen)
{
    const auto path = chosen.getFullPathName();

    if (chosen.getFileExtension().isEmpty() || ! path.toLowerCase().endsWith (settingsFileSuffix))
        return juce::File (path + settingsFileSuffix);

    return chosen;
}

// Writes the same blob that the host receives, so a settings file and a host session hold
// identical content for identical settings.
bool JucePlugin::saveSettingsTo (const juce::File& chosen)
{
    juce::MemoryBlock blob;
    getStateInformation (blob);
    return SafeFileWriter::replace (settingsFileFor (chosen), blob.getData(), blob.getSize());
}
