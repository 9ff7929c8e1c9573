#pragma once

#include "abi/NativeRenderRecords.h"

#include "host_registry/HostObjectRegistrySimulation.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class PlugInModuleHost;

//==============================================================================
/** The host engine's side of the Native render road to one process instance.

    The instance's plug-in of the older interface published itself through the host
    object registry: its worker with the render routine, the worker's ports and its
    custom data object, whose block the host shares. The road takes those from the
    publications, builds channel structures over its own buffers (one per port), the
    instance record that points to them and to the shared block, and a context
    record; it connects the ports through the routine selectors and calls the
    routine once per block.

    Blocks are `blockSize` samples or fewer (the context's word 22 says how many)
    for a plug-in that takes the host's block size. One that does not renders 32
    samples whatever the context says: the road calls it in blocks of 32.

    The road calls the routine only while the instance's worker stays registered,
    through the registry's watch on it: the worker's unregistration waits for the
    block in flight, so that the instance frees nothing the routine is still
    using, and no block starts after it.

    A host that hands one buffer per channel for input and output (in place) gets
    its buffers rendered where they are, as a host engine does with buffers it
    owns: the channel structures point into them and nothing is copied. Other
    buffers, and a plug-in that renders whole default blocks whatever the block,
    go through the road's own buffers.
*/
class NativeRenderRoad
{
public:
    /** Finds what the instance `instanceId` of the type `typeId` published; null
        when it published no plug-in with a worker. With `inPlace`, input i and
        output i share one buffer.
    */
    static std::unique_ptr<NativeRenderRoad> FromPublications (uint32_t typeId, int32_t instanceId, int32_t blockSize,
                                                              bool inPlace);

    NativeRenderRoad (const NativeRenderRoad&) = delete;
    NativeRenderRoad& operator= (const NativeRenderRoad&) = delete;

    /** Ports on each side; the input count includes a side-chain input (the last). */
    int GetNumInputs() const noexcept   { return static_cast<int> (fInputIndexes.size()); }
    int GetNumOutputs() const noexcept  { return static_cast<int> (fOutputIndexes.size()); }

    /** The 1-based port indexes the input ports published (a side chain has its own id). */
    const std::vector<int32_t>& GetInputIndexes() const noexcept   { return fInputIndexes; }

    /** Connects every port through the selectors 30 and 31 with its buffer; the
        first non-zero status, or 0.
    */
    int32_t ConnectAll (const PlugInModuleHost& host) const;

    /** Disconnects every port through the selectors 32 and 33; the first non-zero
        status, or 0.
    */
    int32_t DisconnectAll (const PlugInModuleHost& host) const;

    /** Renders `numSamples` samples from `inputs` (GetNumInputs channels) into
        `outputs` (GetNumOutputs channels) in blocks of GetBlockSize or fewer. False,
        with the outputs left alone from then on, once the instance withdrew its
        routine. Where inputs[i] is outputs[i] for every input, the blocks render
        in those buffers.
    */
    bool Render (const float* const* inputs, float* const* outputs, int32_t numSamples);

    /** One block over the road's own buffers; answers the routine's result, or -1
        when the instance withdrew its routine.
    */
    int32_t RenderBlock (int32_t numSamples);

    /** The samples of a whole block: the host's block for a plug-in that takes
        its size, else 32.
    */
    int32_t GetBlockSize() const noexcept   { return fBlockSize; }

    /** The road's own buffers, GetBufferCapacity samples each. */
    float* GetInputBuffer (int input) noexcept      { return fInputBuffers[static_cast<std::size_t> (input)]; }
    float* GetOutputBuffer (int output) noexcept    { return fOutputBuffers[static_cast<std::size_t> (output)]; }
    int32_t GetBufferCapacity() const noexcept      { return fCapacity; }

    /** The block the instance shares with its routine (read-only for the host). */
    const SNativeCustomBlock* GetCustomBlock() const noexcept { return fCustomBlock; }

private:
    struct Publication;

    NativeRenderRoad (const Publication& publication, int32_t blockSize, bool inPlace);

    /** Whether a render can take the host's buffers as they are: each input is the
        output of its number, and the plug-in renders no more than the block.
    */
    bool RendersInHostBuffers (const float* const* inputs, float* const* outputs) const noexcept;

    /** One block over the buffers given, `offset` samples in: points every channel
        structure there (a render may have stamped them) and calls the routine.
    */
    int32_t RenderBlockIn (float* const* inputs, float* const* outputs, int32_t offset, int32_t numSamples) noexcept;

    /** One block copied into the road's buffers, rendered there and copied out. */
    int32_t RenderThroughOwnBuffers (const float* const* inputs, float* const* outputs, int32_t offset,
                                     int32_t numSamples);

    uint32_t fTypeId = 0;
    int32_t fInstanceId = 0;
    std::shared_ptr<HostObjectRegistrySimulation::RegistrationWatch> fWorker;
    NativeRenderRoutine fRoutine = nullptr;
    const SNativeCustomBlock* fCustomBlock = nullptr;
    bool fRendersHostBlocks = false;
    std::vector<int32_t> fInputIndexes;
    std::vector<int32_t> fOutputIndexes;
    int32_t fBlockSize = kNativeDefaultBlockSize;
    int32_t fCapacity = kNativeDefaultBlockSize;

    std::vector<std::unique_ptr<float[]>> fStorage;
    std::vector<float*> fInputBuffers;
    std::vector<float*> fOutputBuffers;
    std::vector<std::array<intptr_t, 2>> fChannels;
    std::vector<intptr_t> fInstanceRecord;
    std::array<intptr_t, NativeContextRecord::kSize> fContext {};
};
