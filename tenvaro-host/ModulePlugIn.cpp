#include "ModulePlugIn.h"

#include "abi/FourCharCode.h"
#include "abi/HostRecords.h"
#include "abi/NormalisedControlValue.h"
#include "abi/SFicPlugInChunk.h"

#include <algorithm>

namespace
{
    constexpr uint32_t kStateChunk = static_cast<uint32_t> (FourCC ("juce"));
    constexpr int32_t kFirstParameterControl = 2;
    constexpr int32_t kValueTextLength = 31;

    std::string describe (const char* what, int32_t status)
    {
        return std::string (what) + " (status " + std::to_string (status) + ")";
    }
}

//==============================================================================
ModulePlugIn::ModulePlugIn (PlugInModuleHost::Setup setup) : host (std::move (setup)) {}

ModulePlugIn::~ModulePlugIn()
{
    if (instanceId != 0)
        host.DeleteInstance (typeId, instanceId);

    if (host.IsLoaded())
        host.Close();
}

std::unique_ptr<ModulePlugIn> ModulePlugIn::open (const std::string& path, double sampleRate, int blockSize,
                                                  std::optional<uint32_t> seed, std::string& error)
{
    PlugInModuleHost::Setup setup;
    setup.nativeQuantum = blockSize;

    if (seed)
        setup.clockSeconds = *seed;

    std::unique_ptr<ModulePlugIn> plugin (new ModulePlugIn (setup));
    return plugin->start (path, sampleRate, error) ? std::move (plugin) : nullptr;
}

bool ModulePlugIn::start (const std::string& path, double sampleRate, std::string& error)
{
    if (! host.Load (path, error))
        return false;

    if (const auto status = host.Open(); status != 0)
    {
        error = path + ": " + describe ("the module did not open", status);
        return false;
    }

    // The instance takes the sample rate the host broadcast before creating it.
    host.Call<7> (static_cast<int32_t> (sampleRate));

    if (host.Call<6> (1, &manufacturerId, &productId, &typeId) != 0)
    {
        error = path + ": the module offers no plug-in type";
        return false;
    }

    // One buffer per channel for input and output, as hosts commonly hand it: the
    // instance then renders in place without a copy of its own.
    auto instance = host.NewNativeInstance (typeId, true);
    instanceId = instance.instanceId;
    road = std::move (instance.road);

    if (instance.status != 0)
    {
        error = path + ": " + describe ("the module gave no instance", instance.status);
        return false;
    }

    if (road == nullptr || road->GetNumInputs() < 2 || road->GetNumOutputs() < 2)
    {
        error = path + ": the instance publishes no stereo render routine";
        return false;
    }

    return true;
}

int32_t ModulePlugIn::controlOf (ParameterIndex index) const noexcept
{
    return static_cast<int32_t> (index) + kFirstParameterControl;
}

//==============================================================================
bool ModulePlugIn::setStateChunk (const juce::MemoryBlock& blob)
{
    const auto size = (size_t) kChunkHeaderSize + blob.getSize();
    const auto bytes = std::make_unique<uint8_t[]> (size);
    auto& chunk = *reinterpret_cast<SFicPlugInChunk*> (bytes.get());
    WriteChunkSize (chunk, static_cast<int32_t> (size));
    WriteChunkHeaderWords (chunk, { 0, static_cast<int32_t> (manufacturerId), static_cast<int32_t> (productId),
                                    static_cast<int32_t> (typeId), static_cast<int32_t> (kStateChunk) });
    // An empty blob (an empty file) has no data, not even an address, to copy:
    // its chunk is a bare header, which the instance accepts and which changes nothing.
    const auto* data = static_cast<const uint8_t*> (blob.getData());
    std::copy_n (data, blob.getSize(), static_cast<uint8_t*> (ChunkData (chunk)));

    return host.Call<67> (typeId, instanceId, kStateChunk, &chunk) == 0;
}

bool ModulePlugIn::restoreState (const juce::MemoryBlock& blob)
{
    // The module is the judge of what it takes: a plug-in answers a set chunk
    // whether or not it holds its state, so the host looks at the state after it.
    const auto before = saveState();

    if (blob.getSize() > (size_t) (INT32_MAX - kChunkHeaderSize) || ! setStateChunk (blob))
        return false;

    if (saveState() != before)
        return true;

    // The same state as before: either the blob was ignored or it holds the state
    // the instance already had. From a different state the two part ways.
    const auto bypass = getStep (fxBypass);
    setStep (fxBypass, bypass != 0 ? 0 : 1);
    const auto moved = saveState();
    setStateChunk (blob);

    if (saveState() != moved)
        return true;

    setStep (fxBypass, bypass);
    return false;
}

juce::MemoryBlock ModulePlugIn::saveState()
{
    int32_t size = 0;

    if (host.Call<65> (typeId, instanceId, kStateChunk, &size) != 0 || size < kChunkHeaderSize)
        return {};

    std::vector<uint8_t> chunk ((size_t) size);

    if (host.Call<66> (typeId, instanceId, kStateChunk, reinterpret_cast<SFicPlugInChunk*> (chunk.data())) != 0)
        return {};

    return juce::MemoryBlock (chunk.data() + kChunkHeaderSize, chunk.size() - (size_t) kChunkHeaderSize);
}

void ModulePlugIn::setStep (ParameterIndex index, int step)
{
    const auto value = NormalisedToControlValue (valueForStep (index, step));
    host.Call<99> (typeId, instanceId, controlOf (index), value);
}

int ModulePlugIn::getStep (ParameterIndex index)
{
    // The control shows the processor's value, which a restored state may have
    // changed without the host hearing of it: its text is the one true answer.
    const SControlSpecifier specifier { typeId, instanceId, controlOf (index) };
    char text[kValueTextLength + 1] {};
    host.Call<90> (&specifier, 0, text, kValueTextLength);
    return stepForValue (index, juce::String (text).getFloatValue());
}

bool ModulePlugIn::prepare (double, int, std::string& error)
{
    // The instance was prepared at its creation, at the sample rate and block size
    // the host had then; what remains is to connect its ports.
    if (const auto status = road->ConnectAll (host); status != 0)
    {
        error = describe ("the instance refused its connections", status);
        return false;
    }

    return true;
}

void ModulePlugIn::process (float* left, float* right, int numSamples)
{
    const float* inputs[] = { left, right };
    float* outputs[] = { left, right };
    road->Render (inputs, outputs, numSamples);
}

void ModulePlugIn::release()
{
    road->DisconnectAll (host);
}
