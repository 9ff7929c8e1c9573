/*
 * Registers an instance with the host as a MIDI client and carries its node id through a chunk.
 * Register reserves an id in the group, then offers the record to the host; Unregister reverses
 * this, host first and id last. SetChunk swaps the id of a live registration, so it has to come
 * after Register.
 */
#include "effect/CMidiClient.h"

#include "abi/EngineStatus.h"

#include <string>

namespace
{
    constexpr const char* kNodeIdKey = "Instance ID";

    /** The keys a stored node id may have, in the order they are looked for. */
    constexpr const char* kStoredNodeIdKeys[] = { kNodeIdKey, "Node ID", "OMS Node ID" };

    // Only the low 16 bits count: 0x10000 passes as success, while -7026 does not.
    bool succeeded (int32_t status) noexcept   { return static_cast<int16_t> (status) == 0; }
}

CMidiClient::CMidiClient (CEffectGroupMIDI* group) noexcept : fGroup (group)
{
}

void CMidiClient::SetGroup (CEffectGroupMIDI* group) noexcept
{
    if (! fRegistered)
        fGroup = group;
}

CMidiClient::~CMidiClient()
{
    Unregister();
}

void CMidiClient::ReserveNodeId()
{
    // The group receives the address of the id, not its value, so it can put a different number
    // there when the wanted one is taken.
    if (fGroup != nullptr)
        fGroup->ReserveMidiNodeId (&fNodeId);
}

void CMidiClient::ReleaseNodeId()
{
    if (fGroup != nullptr)
        fGroup->ReleaseMidiNodeId (fNodeId);
}

int32_t CMidiClient::Register (const SFicPlugInSpec* specifier)
{
    if (fRegistered)
        return kStatus_NoError;

    ReserveNodeId();
    int32_t status = kStatus_NotAvailable;

    for (auto version = kMaxInterfaceVersion; version >= 1; --version)
    {
        // The record is rebuilt for each version, so nothing a refused attempt wrote into it
        // reaches the next one.
        fClient = {};
        fClient.nodeId = fNodeId;
        status = _FicRegisterDirectMIDIClient (version, &fClient, specifier, &fClient);

        if (succeeded (status) && fClient.clientInterface != nullptr)
        {
            fClient.version = version;
            fRegistered = true;
            return kStatus_NoError;
        }
    }

    fClient = {};
    ReleaseNodeId();
    return succeeded (status) ? int32_t { kStatus_NotAvailable } : status;
}

int32_t CMidiClient::Unregister()
{
    if (! fRegistered)
        return kStatus_NoError;

    const auto status = _FicUnRegisterDirectMIDIClient (fClient.clientInterface);

    // When the host refuses, the record and the id stay as they are, so a later call can try
    // again.
    if (succeeded (status))
    {
        fRegistered = false;
        fClient = {};
        ReleaseNodeId();
    }

    return status;
}

//==============================================================================
void CMidiClient::BuildChunkData()
{
    fChunkData.Clear();

    if (fRegistered)
        fChunkData.AddLong (kNodeIdKey, fNodeId);
}

int32_t CMidiClient::GetChunkSize()
{
    BuildChunkData();
    return fChunkData.GetChunkSize();
}

int32_t CMidiClient::GetChunk (SFicPlugInChunk* chunk)
{
    BuildChunkData();
    return fChunkData.WriteChunk (chunk);
}

bool CMidiClient::FindStoredNodeId (int32_t* id)
{
    for (const auto* key : kStoredNodeIdKeys)
        if (fChunkData.FindLong (key, id))
            return true;

    return false;
}

int32_t CMidiClient::SetChunk (const SFicPlugInChunk* chunk)
{
    if (chunk == nullptr)
        return kStatus_NullPointer;

    fChunkData.ReadChunk (chunk);
    int32_t stored = 0;

    if (! FindStoredNodeId (&stored) || ! fRegistered)
        return kStatus_UnknownMIDIConnection;

    // The old id is released before the stored one is reserved. In the other order, a chunk naming
    // the id already in use would find it taken and be moved to another.
    ReleaseNodeId();
    fNodeId = stored;
    ReserveNodeId();
    // Reserving may have changed the id, so the record takes the result and not the stored number.
    fClient.nodeId = fNodeId;
    PublishNodesAgain();
    return kStatus_NoError;
}

void CMidiClient::PublishNodesAgain()
{
    for (auto& table : fClient.nodes)
    {
        for (auto* node : table)
        {
            if (node == nullptr)
                continue;

            // A copy: the node may replace the text its own name points to.
            const auto* name = node->GetNodeName();
            const std::string copy = name != nullptr ? name : "";
            node->SetNodeName (copy.c_str());
        }
    }
}
