/*
 * Renders blocks of samples through the routine that a plug-in instance published in the host
 * object registry. FromPublications follows the recorded messages from the plug-in to its worker,
 * and from there to the routine, the ports and the shared block; the constructor builds buffers,
 * channel structures and records from these. Render cuts a request into blocks and sends each
 * through the host's buffers or the road's own. Both ways end in RenderBlockIn, which sets the
 * channel pointers and calls the routine while the worker is registered.
 */
#include "NativeRenderRoad.h"

#include "PlugInModuleHost.h"

#include "host_registry/HostObjectRegistrySimulation.h"

#include <algorithm>
#include <map>
#include <optional>

namespace
{
    using Slots = std::vector<intptr_t>;
    using Event = HostObjectRegistrySimulation::Event;

    constexpr intptr_t kDescription = 1;
    constexpr int32_t kPlugInKind = 3;
    constexpr int32_t kWorkerKind = 7;
    constexpr std::size_t kPlugInTypeCode = 3;
    constexpr std::size_t kPlugInId = 5;
    // From this slot on come the sets of inputs, outputs and workers, one behind the other.
    constexpr std::size_t kPlugInSets = 6;
    constexpr std::size_t kWorkerRoutine = 1;
    // From this slot on come the sets of data objects, input ports and output ports.
    constexpr std::size_t kWorkerSets = 3;
    constexpr std::size_t kPortIndex = 2;

    /** Reads the set that starts at `position` (a count, then the members) and moves
        `position` past it; none when the message ends too soon.
    */
    std::optional<Slots> readSet (const Slots& message, std::size_t& position)
    {
        // A negative count would become a huge number in the cast below, so it is refused here.
        if (position >= message.size() || message[position] < 0)
            return std::nullopt;

        const auto count = static_cast<std::size_t> (message[position]);

        // The position lies below the size here, so the subtraction cannot wrap, as adding a huge
        // count to the position could. With 10 slots and position 6, 3 slots remain after the
        // count: a count of 3 passes, 4 does not.
        if (message.size() - position - 1 < count)
            return std::nullopt;

        const auto first = message.begin() + static_cast<std::ptrdiff_t> (position + 1);
        position += count + 1;
        return Slots (first, first + static_cast<std::ptrdiff_t> (count));
    }

    /** The last description each object sent ([1, ...]; a plug-in's update
        messages [2] and [3] around it are not descriptions), of the objects
        registered now.
    */
    std::map<intptr_t, Slots> lastDescriptions()
    {
        std::map<intptr_t, Slots> messages;

        // A later event of the same object replaces the earlier one in the map. Kind 0 stands for
        // an object that is not registered, whose messages are left out.
        for (auto& event : HostObjectRegistrySimulation::GetEvents())
            if (event.kind == Event::Kind::sent && ! event.message.empty() && event.message.front() == kDescription
                && HostObjectRegistrySimulation::GetRegisteredKind (event.object) != 0)
                messages[reinterpret_cast<intptr_t> (event.object)] = std::move (event.message);

        return messages;
    }

    // Answers 0 for a port without a description, or with one too short to hold an index;
    // published indexes start at 1.
    int32_t indexOfPort (const std::map<intptr_t, Slots>& messages, intptr_t port)
    {
        const auto found = messages.find (port);
        const bool published = found != messages.end() && found->second.size() > kPortIndex;
        return published ? static_cast<int32_t> (found->second[kPortIndex]) : 0;
    }
}

//==============================================================================
struct NativeRenderRoad::Publication
{
    uint32_t typeId = 0;
    int32_t instanceId = 0;
    intptr_t worker = 0;
    NativeRenderRoutine routine = nullptr;
    const SNativeCustomBlock* customBlock = nullptr;
    std::vector<int32_t> inputIndexes;
    std::vector<int32_t> outputIndexes;
};

std::unique_ptr<NativeRenderRoad> NativeRenderRoad::FromPublications (uint32_t typeId, int32_t instanceId,
                                                                      int32_t blockSize, bool inPlace)
{
    const auto messages = lastDescriptions();
    Publication publication { typeId, instanceId, 0, nullptr, nullptr, {}, {} };

    for (const auto& [object, message] : messages)
    {
        // The size check comes first: more than kPlugInSets slots means that the type and id slots
        // exist too.
        if (HostObjectRegistrySimulation::GetRegisteredKind (reinterpret_cast<const void*> (object)) != kPlugInKind
            || message.size() <= kPlugInSets || static_cast<uint32_t> (message[kPlugInTypeCode]) != typeId
            || message[kPlugInId] != instanceId)
            continue;

        auto position = kPlugInSets;
        const auto inputs = readSet (message, position);
        // Each read starts where the one before ended, and a failed one stops the rest. Two inputs
        // counted at slot 6 put the outputs' count at slot 9.
        const auto outputs = inputs ? readSet (message, position) : std::nullopt;
        const auto workers = outputs ? readSet (message, position) : std::nullopt;

        // Only the first worker is taken; should several plug-ins match, the last one in the map's
        // order wins.
        if (workers && ! workers->empty())
            publication.worker = workers->front();
    }

    const auto worker = messages.find (publication.worker);

    if (publication.worker == 0 || worker == messages.end()
        || HostObjectRegistrySimulation::GetRegisteredKind (reinterpret_cast<const void*> (publication.worker)) != kWorkerKind)
        return nullptr;

    const auto& message = worker->second;
    auto position = kWorkerSets;
    const auto data = message.size() > kWorkerSets ? readSet (message, position) : std::nullopt;
    const auto inputs = data ? readSet (message, position) : std::nullopt;
    const auto outputs = inputs ? readSet (message, position) : std::nullopt;

    // Outputs can hold a value only when data and inputs do, so this one test covers all three
    // sets.
    if (! outputs || data->empty())
        return nullptr;

    publication.routine = reinterpret_cast<NativeRenderRoutine> (message[kWorkerRoutine]);
    publication.customBlock = static_cast<const SNativeCustomBlock*> (
        HostObjectRegistrySimulation::GetSharedBlock (reinterpret_cast<const void*> (data->front())));

    for (const auto port : *inputs)
        publication.inputIndexes.push_back (indexOfPort (messages, port));

    for (const auto port : *outputs)
        publication.outputIndexes.push_back (indexOfPort (messages, port));

    // The constructor reads the custom block at once, so a null one must stop here.
    if (publication.routine == nullptr || publication.customBlock == nullptr)
        return nullptr;

    return std::unique_ptr<NativeRenderRoad> (new NativeRenderRoad (publication, blockSize, inPlace));
}

// Members are initialised in the order the class declares them: the block size needs
// fRendersHostBlocks, and the capacity needs the block size. With host blocks, a size of 16 gives
// blocks of 16 in buffers of 32, and 64 gives 64 for both.
NativeRenderRoad::NativeRenderRoad (const Publication& publication, int32_t blockSize, bool inPlace)
    : fTypeId (publication.typeId),
      fInstanceId (publication.instanceId),
      fWorker (HostObjectRegistrySimulation::WatchRegistration (reinterpret_cast<const void*> (publication.worker),
                                                                kWorkerKind)),
      fRoutine (publication.routine),
      fCustomBlock (publication.customBlock),
      fRendersHostBlocks (publication.customBlock->useHostBlockSize != 0),
      fInputIndexes (publication.inputIndexes),
      fOutputIndexes (publication.outputIndexes),
      fBlockSize (fRendersHostBlocks ? std::max (blockSize, 1) : kNativeDefaultBlockSize),
      fCapacity (std::max (fBlockSize, kNativeDefaultBlockSize))
{
    // Each buffer is its own zeroed allocation, so the pointers handed out stay valid while
    // fStorage grows.
    const auto newBuffer = [this]
    {
        fStorage.push_back (std::make_unique<float[]> (static_cast<std::size_t> (fCapacity)));
        return fStorage.back().get();
    };

    for (std::size_t i = 0; i < fInputIndexes.size(); ++i)
        fInputBuffers.push_back (newBuffer());

    // With one input and two outputs in place, output 0 shares the input's buffer and output 1
    // gets its own.
    for (std::size_t j = 0; j < fOutputIndexes.size(); ++j)
        fOutputBuffers.push_back (inPlace && j < fInputBuffers.size() ? fInputBuffers[j] : newBuffer());

    // Sized once, inputs first and then outputs, before the addresses of its elements go into the
    // instance record below; growing it afterwards could leave that record pointing at freed
    // memory.
    fChannels.resize (fInputBuffers.size() + fOutputBuffers.size());
    fInstanceRecord.resize (static_cast<std::size_t> (NativeInstanceRecord::kFirstPort) + fChannels.size());
    fInstanceRecord[NativeInstanceRecord::kCustomData] = reinterpret_cast<intptr_t> (fCustomBlock);

    for (std::size_t i = 0; i < fChannels.size(); ++i)
        fInstanceRecord[NativeInstanceRecord::kFirstPort + i] = reinterpret_cast<intptr_t> (fChannels[i].data());
}

//==============================================================================
int32_t NativeRenderRoad::ConnectAll (const PlugInModuleHost& host) const
{
    // A failure ends both loops, and the ports connected before it stay connected.
    int32_t status = 0;

    for (std::size_t i = 0; i < fInputIndexes.size() && status == 0; ++i)
        status = host.Call<30> (fTypeId, fInstanceId, fInputIndexes[i], reinterpret_cast<intptr_t> (fInputBuffers[i]));

    for (std::size_t j = 0; j < fOutputIndexes.size() && status == 0; ++j)
        status = host.Call<31> (fTypeId, fInstanceId, fOutputIndexes[j], reinterpret_cast<intptr_t> (fOutputBuffers[j]));

    return status;
}

int32_t NativeRenderRoad::DisconnectAll (const PlugInModuleHost& host) const
{
    // Unlike in ConnectAll, a failure does not end the loops: the call sits in the if's
    // initialiser and runs for each port, while the condition only decides whether its status is
    // kept.
    int32_t status = 0;

    for (const auto index : fInputIndexes)
        if (const auto each = host.Call<32> (fTypeId, fInstanceId, index); status == 0)
            status = each;

    for (const auto index : fOutputIndexes)
        if (const auto each = host.Call<33> (fTypeId, fInstanceId, index); status == 0)
            status = each;

    return status;
}

//==============================================================================
int32_t NativeRenderRoad::RenderBlockIn (float* const* inputs, float* const* outputs, int32_t offset,
                                         int32_t numSamples) noexcept
{
    // Stays -1 when the watch does not run the lambda, which Render takes as a failed block.
    int32_t result = -1;

    fWorker->CallWhileRegistered ([&]
    {
        const auto numInputs = fInputBuffers.size();

        for (std::size_t i = 0; i < numInputs; ++i)
            fChannels[i][0] = reinterpret_cast<intptr_t> (inputs[i] + offset);

        for (std::size_t j = 0; j < fOutputBuffers.size(); ++j)
            fChannels[numInputs + j][0] = reinterpret_cast<intptr_t> (outputs[j] + offset);

        fContext[NativeContextRecord::kSampleCount] = numSamples;
        result = fRoutine (fInstanceRecord.data(), fContext.data());
    });

    return result;
}

int32_t NativeRenderRoad::RenderBlock (int32_t numSamples)
{
    return RenderBlockIn (fInputBuffers.data(), fOutputBuffers.data(), 0, numSamples);
}

bool NativeRenderRoad::RendersInHostBuffers (const float* const* inputs, float* const* outputs) const noexcept
{
    // With more inputs than outputs, the comparison below would read past the end of the outputs.
    if (! fRendersHostBlocks || fInputBuffers.size() > fOutputBuffers.size())
        return false;

    for (std::size_t i = 0; i < fInputBuffers.size(); ++i)
        if (inputs[i] != outputs[i] || outputs[i] == nullptr)
            return false;

    return true;
}

int32_t NativeRenderRoad::RenderThroughOwnBuffers (const float* const* inputs, float* const* outputs, int32_t offset,
                                                   int32_t numSamples)
{
    // Zeros after the block, for a plug-in that renders whole default blocks.
    for (std::size_t i = 0; i < fInputBuffers.size(); ++i)
    {
        std::copy_n (inputs[i] + offset, numSamples, fInputBuffers[i]);
        std::fill (fInputBuffers[i] + numSamples, fInputBuffers[i] + fCapacity, 0.0f);
    }

    const auto result = RenderBlock (numSamples);

    if (result >= 0)
        for (std::size_t j = 0; j < fOutputBuffers.size(); ++j)
            std::copy_n (fOutputBuffers[j], numSamples, outputs[j] + offset);

    return result;
}

bool NativeRenderRoad::Render (const float* const* inputs, float* const* outputs, int32_t numSamples)
{
    const bool inHostBuffers = RendersInHostBuffers (inputs, outputs);

    // A request of 100 samples with a block size of 32 renders 32, 32, 32 and 4; a request of 0
    // renders nothing and succeeds.
    for (int32_t done = 0; done < numSamples;)
    {
        const auto count = std::min (numSamples - done, fBlockSize);
        // The outputs can stand in for the inputs here because the check above found the pointers
        // equal.
        const auto result = inHostBuffers ? RenderBlockIn (outputs, outputs, done, count)
                                          : RenderThroughOwnBuffers (inputs, outputs, done, count);

        if (result < 0)
            return false;

        done += count;
    }

    return true;
}
