/*
 * Runs an effect natively inside the host's render call and keeps the connection slots of its
 * ports. Initialize sizes the pointer and slot arrays, and CreateAdaptorPlugIn then hands the
 * pointer arrays and RenderTrampoline to the adaptor. A block travels from RenderTrampoline
 * through RenderBlock, which fills the pointer arrays, to the subclass's RenderAudio. Connection
 * calls write extra stem ports straight into their slot and leave other ports to the Conn
 * functions. The adaptor must go before the arrays do.
 */
#include "effect/CEffectProcessNative.h"

#include "plugin_api/Connections.h"
#include "process/CProcessGroupInterface.h"
#include "process/CProcessType.h"
#include "abi/EngineStatus.h"
#include "util/OutArgument.h"
#include "util/StemFormat.h"

#include "host_engine/HostEngine.h"
#include "win32_module/Win32Module.h"

#include <cstring>
#include <new>

CEffectProcessNative::CEffectProcessNative() = default;

CEffectProcessNative::~CEffectProcessNative()
{
    // An instance deleted without Uninitialize still withdraws its routine first.
    fAdaptor.reset();
}

void CEffectProcessNative::SetMaxChannels (int32_t count)
{
    // Ignored once Initialize has finished: the arrays are sized by this count and RenderBlock
    // uses it as its bound.
    if (! fReady)
        fMaxChannels = count;
}

//==============================================================================
void CEffectProcessNative::Initialize()
{
    // Runs EffectInit, where a subclass can still call SetMaxChannels, so the arrays are allocated
    // only afterwards.
    CEffectProcess::Initialize();
    // A master bypass that starts on bypasses the first block too.
    fBypassed.store (IsMasterBypassOn(), std::memory_order_relaxed);
    AllocChannelPointers();
    fReady = true;
}

void CEffectProcessNative::Uninitialize()
{
    // The routine writes the pointer arrays: withdraw it from the host before they go.
    fAdaptor.reset();
    FreeChannelPointers();
    CEffectProcess::Uninitialize();
}

void CEffectProcessNative::AllocChannelPointers()
{
    FreeChannelPointers();
    // A negative count becomes 0, since converting it to size_t would ask for a huge array.
    const auto count = static_cast<std::size_t> (std::max (fMaxChannels, 0));
    fInputPtrs = std::make_unique<float*[]> (count);
    fOutputPtrs = std::make_unique<float*[]> (count);
    fInputConns = std::make_unique<HostSlot[]> (count);
    fOutputConns = std::make_unique<HostSlot[]> (count);
    ConnClearBuffers (fInputConns.get(), fOutputConns.get(), fMaxChannels, fMaxChannels);
}

void CEffectProcessNative::FreeChannelPointers() noexcept
{
    fInputPtrs.reset();
    fOutputPtrs.reset();
    fInputConns.reset();
    fOutputConns.reset();
}

int32_t CEffectProcessNative::CreateAdaptorPlugIn (const SPlugInIdentity& identity)
{
    try
    {
        // Needs the arrays from Initialize, because their raw addresses are passed on. If
        // construction throws, the assignment never happens and fAdaptor keeps what it held.
        fAdaptor = std::make_unique<CAdaptorPlugIn> (identity, this, fInputPtrs.get(), fOutputPtrs.get(), &RenderTrampoline);
    }
    catch (int32_t status)
    {
        return status;
    }
    catch (const std::bad_alloc&)
    {
        return kStatus_OutOfMemory;
    }

    fAdaptor->PublishToHost();
    return kStatus_NoError;
}

// Does nothing by default and leaves the output buffers as they were; the subclass does its
// processing here.
void CEffectProcessNative::RenderAudio (float**, float**, int32_t)
{
}

//==============================================================================
int32_t CEffectProcessNative::RenderTrampoline (HostSlot* instanceRecord, HostSlot* context)
{
    const auto* block = CAdaptorPlugIn::CustomBlockOf (instanceRecord);

    if (block == nullptr || context == nullptr || block->process == 0)
        return 0;

    // The record holds the address as a number. It is turned back into the interface pointer
    // first, so that static_cast can adjust it to the whole object.
    auto* process = static_cast<CEffectProcessNative*> (reinterpret_cast<IAdaptedProcess*> (block->process));
    return process->RenderBlock (*block, instanceRecord, context);
}

int32_t CEffectProcessNative::RenderBlock (const SNativeCustomBlock& block, HostSlot* instanceRecord, HostSlot* context) noexcept
{
    fCustomData = &block;
    fRenderContext = context;

    // A side chain takes one more input entry after the regular ones. With numInputs 2 and a side
    // chain, inputs is 3: entries 0 to 2 are inputs and the outputs start at entry 3.
    const int32_t inputs = block.numInputs + (block.sideChainInput != 0 ? 1 : 0);
    const int32_t outputs = block.numOutputs;

    // Keeps the loops below from writing past the arrays, which hold fMaxChannels pointers each.
    if (fInputPtrs == nullptr || inputs < 0 || outputs < 0 || inputs > fMaxChannels || outputs > fMaxChannels)
        return 0;

    auto* entries = instanceRecord + NativeInstanceRecord::kFirstPort;
    auto* outputEntries = entries + inputs;
    bool hasEveryBuffer = true;

    // The &= operator does not short-circuit, so every pointer is refreshed even after a null one
    // and none is left over from an earlier block.
    for (std::size_t i = 0; i < static_cast<std::size_t> (inputs); ++i)
        hasEveryBuffer &= (fInputPtrs[i] = CAdaptorPlugIn::EntryBuffer (entries[i])) != nullptr;

    for (std::size_t j = 0; j < static_cast<std::size_t> (outputs); ++j)
        hasEveryBuffer &= (fOutputPtrs[j] = CAdaptorPlugIn::EntryBuffer (outputEntries[j])) != nullptr;

    const auto numSamples = CAdaptorPlugIn::BlockSampleCount (block, context);

    // One missing buffer or an empty block skips rendering altogether, and the answer is 0
    // outputs.
    if (! hasEveryBuffer || numSamples <= 0)
        return 0;

    // This function is noexcept, so an exception leaving RenderAudio would end the host process
    // unless it is caught here.
    try
    {
        RenderAudio (fInputPtrs.get(), fOutputPtrs.get(), numSamples);
        MarkBlockDone();
    }
    catch (...)
    {
        // The block is dropped: the host hears silence and finds its outputs stamped.
        CAdaptorPlugIn::SilenceAndStampOutputs (outputEntries, outputs, numSamples, context);
    }

    // The output count is returned after a dropped block too, since its outputs were filled with
    // silence.
    return outputs;
}

//==============================================================================
int32_t CEffectProcessNative::GetMaximumNativeQuantum()
{
    if (! CAdaptorPlugIn::HostGivesBlockSize())
        return kNativeDefaultBlockSize;

    auto* engine = LoadLibraryA (kHostEngineLibraryName);

    if (engine == nullptr)
        return kNativeDefaultBlockSize;

    auto quantum = kNativeDefaultBlockSize;

    // The export is looked up at run time. If it is absent or answers less than 1, the default
    // block size stands.
    if (const auto proc = reinterpret_cast<MaximumNativeQuantumProc> (GetProcAddress (engine, kMaximumNativeQuantumExport)))
        if (const auto largest = proc(); largest >= 1)
            quantum = largest;

    // Balances LoadLibraryA, which raised the module's reference count.
    FreeLibrary (engine);
    return quantum;
}

//==============================================================================
int32_t CEffectProcessNative::SetControlValue (int32_t index, int32_t value)
{
    // The base class goes first so that IsMasterBypassOn below sees the new value. Index 0 is left
    // out there because it means that no master bypass was named.
    const auto status = CEffectProcess::SetControlValue (index, value);

    // The render reads what the control now holds, by the same rule as the bypass query.
    if (index != 0 && index == GetMasterBypassIndex())
        fBypassed.store (IsMasterBypassOn(), std::memory_order_relaxed);

    return status;
}

HostSlot* CEffectProcessNative::StemConnection (HostSlot* connections, int32_t port)
{
    // Ports count from 1 and slots from 0, so stem port 3 uses slot 2. Null tells the callers to
    // use the Conn function instead.
    if (connections == nullptr || port < 1 || port > fMaxChannels || ! GetStemInfos().IsAOSPort (port))
        return nullptr;

    return connections + (port - 1);
}

int32_t CEffectProcessNative::SlotCount (const std::unique_ptr<HostSlot[]>& connections) const noexcept
{
    // Without arrays the Conn functions receive a null pointer together with a count of 0.
    return connections != nullptr ? fMaxChannels : 0;
}

int32_t CEffectProcessNative::AnswerConnected (std::unique_ptr<HostSlot[]>& connections, int32_t port, uint8_t* connected)
{
    bool answer = false;
    int32_t status = kStatus_NoError;

    // A stem port counts as connected when its slot is not zero, which is why DisconnectSlot
    // writes 0.
    if (const auto* stem = StemConnection (connections.get(), port))
        answer = *stem != 0;
    else
        status = ConnIsConnected (port, &answer, connections.get(), SlotCount (connections));

    WriteAnswer (connected, static_cast<uint8_t> (answer ? 1 : 0));

    return status;
}

int32_t CEffectProcessNative::ConnectSlot (std::unique_ptr<HostSlot[]>& connections, int32_t port, intptr_t buffer,
                                           int32_t (*connect) (int32_t, HostSlot, HostSlot*, int32_t))
{
    if (auto* stem = StemConnection (connections.get(), port))
    {
        *stem = buffer;
        return kStatus_NoError;
    }

    return connect (port, buffer, connections.get(), SlotCount (connections));
}

int32_t CEffectProcessNative::DisconnectSlot (std::unique_ptr<HostSlot[]>& connections, int32_t port)
{
    if (auto* stem = StemConnection (connections.get(), port))
    {
        *stem = 0;
        return kStatus_NoError;
    }

    return ConnDisconnect (port, connections.get(), SlotCount (connections));
}

int32_t CEffectProcessNative::IsInputConnected (int32_t port, uint8_t* connected)
{
    return AnswerConnected (fInputConns, port, connected);
}

int32_t CEffectProcessNative::IsOutputConnected (int32_t port, uint8_t* connected)
{
    return AnswerConnected (fOutputConns, port, connected);
}

int32_t CEffectProcessNative::IsConnectedOutputPort (int32_t port, uint8_t* isFree)
{
    // Stays true for a stem port, which is therefore reported free whatever its slot holds.
    bool answer = true;
    int32_t status = kStatus_NoError;

    if (StemConnection (fOutputConns.get(), port) == nullptr)
        status = ConnIsOutputFree (port, &answer, fOutputConns.get(), SlotCount (fOutputConns));

    WriteAnswer (isFree, static_cast<uint8_t> (answer ? 1 : 0));

    return status;
}

int32_t CEffectProcessNative::ConnectInput (int32_t port, intptr_t buffer)
{
    // A side-chain port of 0 means the type has none, so port 0 must not match it. The flag is set
    // before the connection is made and does not depend on its status.
    if (port != 0 && port == GetSideChainPort())
        SideChainConnected();

    return ConnectSlot (fInputConns, port, buffer, &ConnConnectInput);
}

int32_t CEffectProcessNative::ConnectOutput (int32_t port, intptr_t buffer)
{
    return ConnectSlot (fOutputConns, port, buffer, &ConnConnectOutput);
}

int32_t CEffectProcessNative::DisconnectInput (int32_t port)
{
    if (port != 0 && port == GetSideChainPort())
        SideChainDisconnected();

    return DisconnectSlot (fInputConns, port);
}

int32_t CEffectProcessNative::DisconnectOutput (int32_t port)
{
    return DisconnectSlot (fOutputConns, port);
}

int32_t CEffectProcessNative::GetConnectionFormat (int16_t index, int16_t direction, char* format)
{
    if (format == nullptr)
        return kStatus_NullPointer;

    SStreamFormat record;
    // The caller's bytes may not be aligned for SStreamFormat, so they are copied into a local
    // record and back. The buffer must hold a whole record, and it is written back even when the
    // status is an error.
    std::memcpy (&record, format, sizeof (record));
    const auto status = ConnGetDefaultFormat (index, direction, &record);
    std::memcpy (format, &record, sizeof (record));
    return status;
}

int32_t CEffectProcessNative::SetConnectionFormat (int16_t index, int16_t direction, const char* format)
{
    if (format == nullptr)
        return kStatus_StreamFormatRefused;

    SStreamFormat record;
    std::memcpy (&record, format, sizeof (record));
    // Only checks the format; nothing is stored in the instance.
    return ConnCheckFormat (index, direction, &record);
}

//==============================================================================
int32_t CEffectProcessNative::GetAdaptedTypeName (char* name, int32_t capacity)
{
    auto* type = GetOwner();
    return type != nullptr ? type->GetTypeName (capacity, name) : kStatus_NullPointer;
}

int32_t CEffectProcessNative::GetAdaptedGestalt (int32_t selector)
{
    int32_t answer = 0;
    auto* type = GetOwner();
    // An absent type or a refused selector reads as 0, the same as a real answer of 0.
    return type != nullptr && type->GetGestalt (selector, &answer) == kStatus_NoError ? answer : 0;
}

int16_t CEffectProcessNative::GetAdaptedInputCount()    { return GetNumInputs(); }
int16_t CEffectProcessNative::GetAdaptedOutputCount()   { return GetNumOutputs(); }

int16_t CEffectProcessNative::GetAdaptedStemChannelCount()
{
    int32_t count = 0;
    int32_t channels = 0;

    if (GetNumStemInfos (&count) != kStatus_NoError)
        return 0;

    for (int32_t index = 0; index < count; ++index)
    {
        SFicPlugInStemInfo info {};
        // Preset to 1, so a stem counts unless GetStemInfo clears the field. Two enabled stems of
        // 2 and 6 channels add up to 8.
        info.enabled = 1;

        if (GetStemInfo (index, &info) == kStatus_NoError && info.enabled != 0)
            channels += StemFormatChannelCount (info.stemFormat);
    }

    return static_cast<int16_t> (channels);
}

int32_t CEffectProcessNative::RenderAdapted (int32_t*)
{
    // Renders nothing, because audio goes through RenderTrampoline.
    return 0;
}

void CEffectProcessNative::MarkBlockDone()
{
    // RenderBlock gets here only after RenderAudio has returned normally, so a dropped block does
    // not set the flag.
    SetInstanceFlagByte (1);
}
