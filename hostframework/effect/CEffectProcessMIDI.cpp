/*
 * Connects an effect instance to the host's MIDI service by passing the work to fClient. SetOwner
 * gives the client its group, and RegisterMidiClient then describes the plug-in to the host. Chunk
 * requests for kMidiChunkId are answered from the client, and other ids go on to CEffectProcess.
 */
#include "effect/CEffectProcessMIDI.h"

#include "process/CProcessGroupInterface.h"
#include "util/HostQueries.h"

CEffectProcessMIDI::CEffectProcessMIDI()
{
    // The size registered here is only a marker; GetChunkSize asks the client for the real one at
    // each request.
    RegisterChunk (kMidiChunkId, CMidiClient::kChunkName, kComputedChunkSize);
}

CEffectProcessMIDI::~CEffectProcessMIDI() = default;

void CEffectProcessMIDI::SetOwner (CProcessType* type)
{
    CEffectProcess::SetOwner (type);
    auto* group = type != nullptr ? type->GetOwnerGroup() : nullptr;
    // A missing group, or one of another class, reaches the client as null.
    fClient.SetGroup (dynamic_cast<CEffectGroupMIDI*> (group));
}

int32_t CEffectProcessMIDI::RegisterMidiClient()
{
    SFicPlugInSpec specifier {};
    auto* type = GetOwner();
    auto* group = type != nullptr ? type->GetOwnerGroup() : nullptr;

    if (group != nullptr)
        group->GetTypeIDs (GetTypeNumber(), &specifier.manufacturerId, &specifier.productId, &specifier.productWord);

    // The host completes the specifier from its codes, and knows the instance by its last word.
    CreateHostPlugInSpec (specifier);
    // Written after CreateHostPlugInSpec, so that call cannot overwrite the instance's id.
    specifier.words[9] = static_cast<uint32_t> (GetId());
    return fClient.Register (&specifier);
}

int32_t CEffectProcessMIDI::UnregisterMidiClient()
{
    return fClient.Unregister();
}

int32_t CEffectProcessMIDI::BuildMidiChunkData()
{
    return fClient.GetChunkSize();
}

//==============================================================================
int32_t CEffectProcessMIDI::GetChunkSize (uint32_t chunkId, int32_t* size)
{
    if (chunkId != kMidiChunkId)
        return CEffectProcess::GetChunkSize (chunkId, size);

    if (size == nullptr)
        return kStatus_NullPointer;

    *size = BuildMidiChunkData();
    return kStatus_NoError;
}

int32_t CEffectProcessMIDI::GetChunk (uint32_t chunkId, SFicPlugInChunk* chunk)
{
    return chunkId == kMidiChunkId ? fClient.GetChunk (chunk) : CEffectProcess::GetChunk (chunkId, chunk);
}

int32_t CEffectProcessMIDI::SetChunk (uint32_t chunkId, SFicPlugInChunk* chunk)
{
    return chunkId == kMidiChunkId ? fClient.SetChunk (chunk) : CEffectProcess::SetChunk (chunkId, chunk);
}

int32_t CEffectProcessMIDI::PrepareForDeletion()
{
    // The client is withdrawn before the base class prepares for deletion, and its status does not
    // stop the deletion.
    UnregisterMidiClient();
    return CEffectProcess::PrepareForDeletion();
}
