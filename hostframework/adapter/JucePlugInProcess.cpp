#include "adapter/JucePlugInProcess.h"

#include "adapter/EditorCompWrapper.h"
#include "adapter/HostRunLoopPump.h"
#include "adapter/JuceCustomUIView.h"
#include "adapter/JucePluginControl.h"
#include "adapter/PlayHeadPosition.h"
#include "adapter/PluginFilterFactory.h"
#include "abi/EngineStatus.h"
#include "abi/NormalisedControlValue.h"
#include "controls/CPluginControl_OnOff.h"
#include "effect/MidiTransport.h"
#include "abi/SFicPlugInChunk.h"
#include "process/SdsControlToken.h"
#include "util/PlugInModule.h"
#include "util/OutArgument.h"

#include <cstring>
#include <new>

namespace
{
    /** Instances are created and destroyed on the host's main thread only. */
    int32_t numLiveInstances = 0;

    /** The MIDI buffer handed to every block is reserved once, so a render never allocates. */
    constexpr size_t midiBufferBytes = 2048;

    void clearChannels (float** channels, int numChannels, int32_t numSamples)
    {
        for (int i = 0; i < numChannels; ++i)
            juce::FloatVectorOperations::clear (channels[i], numSamples);
    }
}

//==============================================================================
JucePlugInProcess::JucePlugInProcess()
    : processor (createPluginFilterOfType (kAdapterWrapperType))
{
    RegisterChunk (kJuceChunkId, kJuceChunkName, kComputedChunkSize);
    ++numLiveInstances;
}

JucePlugInProcess::~JucePlugInProcess()
{
    // The view's editor belongs to the processor, which goes first below.
    DeleteView();

    if (IsMidiRegistered())
        UnregisterMidiClient();

    if (processor != nullptr)
    {
        processor->releaseResources();
        processor.reset();
    }

    // The last instance takes JUCE's GUI layer down; the next first instance
    // brings the message manager back.
    if (--numLiveInstances == 0)
        juce::shutdownJuce_GUI();
}

CEffectProcess* JucePlugInProcess::createNewProcess()
{
   #if JUCE_WINDOWS
    juce::Process::setCurrentModuleInstanceHandle (GetPlugInModuleHandle());
   #endif

    try
    {
        juce::MessageManager::getInstance();
        return new JucePlugInProcess();
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

//==============================================================================
IProcessView* JucePlugInProcess::CreateView()
{
    return new (std::nothrow) JuceCustomUIView (processor.get(), *this);
}

JuceCustomUIView* JucePlugInProcess::getCustomView() const
{
    return dynamic_cast<JuceCustomUIView*> (GetView());
}

int32_t JucePlugInProcess::GetViewRect (HostExt::Rect* bounds)
{
    if (auto* view = getCustomView())
        view->resizeToEditor();

    return CEffectProcessMIDI::GetViewRect (bounds);
}

int32_t JucePlugInProcess::SetViewPort (HostExt::GrafPtr port)
{
    const auto status = CEffectProcessMIDI::SetViewPort (port);

    if (auto* view = getCustomView())
        view->attachToHostWindow (port);

    return status;
}

int32_t JucePlugInProcess::Idle (HostExt::EventRecord* event)
{
    const auto status = CEffectProcessMIDI::Idle (event);

    if (auto* view = getCustomView())
    {
        view->handleHostIdle();

       #if ! JUCE_WINDOWS
        // Here no host message loop is JUCE's as well: while the editor is shown,
        // the host's idle call lets JUCE handle what waits for it.
        if (view->getWrapper() != nullptr)
            HostRunLoopPump::DispatchPending();
       #endif
    }

    return status;
}

bool JucePlugInProcess::HandleKeystroke (HostExt::EventRecord* keyEvent)
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();

    if (keyEvent == nullptr || juce::Component::getCurrentlyModalComponent() == nullptr || focused == nullptr)
        return false;

    const auto character = keyEvent->message & 0xFF;

    if (character == 3 || character == 13)
        focused->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    else if (character == 27)
        focused->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));

    return true;
}

void JucePlugInProcess::sendWindowResizeToken()
{
    ProcessSharedData::Send (SdsControlToken::MakeWindowResize (GetSdsNameId()));
}

int32_t JucePlugInProcess::getNumLiveInstances() noexcept
{
    return numLiveInstances;
}

//==============================================================================
void JucePlugInProcess::EffectInit()
{
    if (processor == nullptr)
        return;

    sampleRate = static_cast<double> (GetSampleRate());
    const auto blockSize = static_cast<int> (GetMaximumNativeQuantum());
    processor->setPlayConfigDetails (GetNumInputs(), GetNumOutputs(), sampleRate, blockSize);

    addControls();
    RegisterMidiClient();
    midiBuffer.ensureSize (midiBufferBytes);
    channelPointers.assign (static_cast<size_t> (juce::jmax (processor->getTotalNumInputChannels(),
                                                             processor->getTotalNumOutputChannels())),
                            nullptr);

    processor->setPlayHead (this);
    processor->addListener (this);
    processor->prepareToPlay (sampleRate, blockSize);
}

void JucePlugInProcess::addControls()
{
    AddControl (new CPluginControl_OnOff (kMasterBypassId, kMasterBypassNames, 0, true, nullptr, nullptr));
    SetMasterBypassControl (kMasterBypassControl);

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    for (int i = 0; i < processor->getNumParameters(); ++i)
        AddControl (new JucePluginControl (*processor, i));
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}

//==============================================================================
void JucePlugInProcess::RenderAudio (float** inputs, float** outputs, int32_t numSamples)
{
    // Without a processor (its factory failed) the instance plays silence.
    if (processor == nullptr)
    {
        clearChannels (outputs, GetNumOutputs(), numSamples);
        return;
    }

    {
        const juce::ScopedLock lock (processor->getCallbackLock());

        if (processor->isSuspended())
            clearChannels (outputs, processor->getTotalNumOutputChannels(), numSamples);
        else
            processInPlace (inputs, outputs, numSamples);
    }

    if (! midiBuffer.isEmpty())
        midiBuffer.clear();
}

void JucePlugInProcess::processInPlace (float** inputs, float** outputs, int32_t numSamples)
{
    const auto numIn = processor->getTotalNumInputChannels();
    const auto numOut = processor->getTotalNumOutputChannels();

    // The processor works in place in the host's output buffers. A host may hand one
    // buffer as both input and output of a channel: nothing is copied onto itself.
    for (int i = 0; i < numOut; ++i)
    {
        channelPointers[static_cast<size_t> (i)] = outputs[i];

        if (i < numIn && inputs[i] != outputs[i])
            juce::FloatVectorOperations::copy (outputs[i], inputs[i], numSamples);
    }

    for (int i = numOut; i < numIn; ++i)
        channelPointers[static_cast<size_t> (i)] = inputs[i];

    juce::AudioSampleBuffer buffer (channelPointers.data(), juce::jmax (numIn, numOut), numSamples);

    if (IsRenderBypassed())
        processor->processBlockBypassed (buffer, midiBuffer);
    else
        processor->processBlock (buffer, midiBuffer);
}

//==============================================================================
int32_t JucePlugInProcess::SetControlValue (int32_t index, int32_t value)
{
    if (index == kMasterBypassControl)
        return CEffectProcessNative::SetControlValue (index, value);

    // Only the processor's own controls reach it: an index from the host below the
    // first of them would not even survive the subtraction.
    if (processor != nullptr && index >= kFirstParameterControl)
    {
        JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
        processor->setParameter (index - kFirstParameterControl, ControlValueToNormalised (value));
        JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    }

    return CProcess::SetControlValue (index, value);
}

int32_t JucePlugInProcess::GetLatency (int32_t* latency)
{
    WriteAnswer (latency, processor != nullptr ? processor->getLatencySamples() : 0);

    return kStatus_NoError;
}

//==============================================================================
void JucePlugInProcess::refillStateCache()
{
    stateCache.reset();

    if (processor != nullptr)
        processor->getStateInformation (stateCache);
}

int32_t JucePlugInProcess::GetChunkSize (uint32_t chunkId, int32_t* size)
{
    if (chunkId != kJuceChunkId)
        return CEffectProcessMIDI::GetChunkSize (chunkId, size);

    if (size == nullptr)
        return kStatus_NullPointer;

    refillStateCache();
    *size = static_cast<int32_t> (stateCache.getSize()) + kChunkHeaderSize;
    toldChunkSize = *size;
    return kStatus_NoError;
}

int32_t JucePlugInProcess::GetChunk (uint32_t chunkId, SFicPlugInChunk* chunk)
{
    if (chunkId != kJuceChunkId)
        return CEffectProcessMIDI::GetChunk (chunkId, chunk);

    if (chunk == nullptr)
        return kStatus_NullPointer;

    // The host asks for the size first: the state written is the one it measured.
    if (stateCache.isEmpty())
        refillStateCache();

    // A state restored since the host measured may be longer than the block the
    // host made for it; such a state is refused, never written past the block.
    const auto size = static_cast<int32_t> (stateCache.getSize()) + kChunkHeaderSize;
    const auto fits = size <= toldChunkSize;

    if (fits)
    {
        WriteChunkSize (*chunk, size);
        std::memcpy (ChunkData (*chunk), stateCache.getData(), stateCache.getSize());
    }

    stateCache.reset();
    return fits ? kStatus_NoError : kStatus_ConditionFalse;
}

int32_t JucePlugInProcess::SetChunk (uint32_t chunkId, SFicPlugInChunk* chunk)
{
    if (chunkId != kJuceChunkId)
        return CEffectProcessMIDI::SetChunk (chunkId, chunk);

    if (chunk == nullptr)
        return kStatus_NullPointer;

    stateCache.reset();

    // A size word of the bare header, or less, holds no state: nothing changes.
    const auto size = ReadChunkSize (*chunk);

    if (size > kChunkHeaderSize && processor != nullptr)
        processor->setStateInformation (ChunkData (*chunk), size - kChunkHeaderSize);

    return kStatus_NoError;
}

//==============================================================================
void JucePlugInProcess::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue)
{
    PostControlValue (index + kFirstParameterControl, NormalisedToControlValue (newValue));
}

void JucePlugInProcess::audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&)
{
}

void JucePlugInProcess::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index)
{
    TouchControl (index + kFirstParameterControl);
}

void JucePlugInProcess::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index)
{
    ReleaseControl (index + kFirstParameterControl);
}

juce::Optional<juce::AudioPlayHead::PositionInfo> JucePlugInProcess::getPosition() const
{
    return PlayHeadPosition::make (&GetTransport(), sampleRate, { GetTimeCodeInfoA(), GetTimeCodeInfoB() });
}
