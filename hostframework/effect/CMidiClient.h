#pragma once

#include "effect/ChunkDataParser.h"
#include "effect/CEffectGroupMIDI.h"

#include "host_engine/HostEngineMIDI.h"

#include <cstdint>

//==============================================================================
/** An instance's connection to the host as a MIDI client: its node id, unique in
    the group, its registration with the host, and the chunk 'midi' through which
    the node id survives a reload, so that MIDI routings to the instance do too.

    Registration tries the interface versions from 7 down and keeps the first the
    host accepts. The node id is reserved in the group while the client is
    registered, and given back only when the host has let the client go.

    The chunk's body holds one long, "Instance ID", while registered (80 bytes in
    all), none otherwise (60 bytes); its size is computed at every request, so it
    always matches what GetChunk writes. A restored chunk may also name the id
    "Node ID" or "OMS Node ID"; it changes nothing unless it names an id and the
    client is registered. An id that another instance holds moves to the next
    free one.

    The group, when there is one, outlives the client. Runs on the host's main
    thread, under the group lock.
*/
class CMidiClient
{
public:
    static constexpr int32_t kMaxInterfaceVersion = 7;
    static constexpr const char* kChunkName = "MIDI Connection Data";

    /** `group` hands out the node ids; without one the ids are not shared. */
    explicit CMidiClient (CEffectGroupMIDI* group) noexcept;

    /** Unregisters a client that is still registered. */
    virtual ~CMidiClient();

    /** The group that hands out the node ids from now on; ignored while registered,
        since the id in use came from the group before.
    */
    void SetGroup (CEffectGroupMIDI* group) noexcept;

    CMidiClient (const CMidiClient&) = delete;
    CMidiClient& operator= (const CMidiClient&) = delete;

    /** Reserves a node id and registers the instance `specifier` names. Without an
        accepted version: the last refusal (-7026 when the host answered 0 but gave
        no interface), with the node id given back. 0 at once when registered.
    */
    int32_t Register (const SFicPlugInSpec* specifier);

    /** Lets the host go of the client; only when it agrees is the node id given
        back. 0 at once when not registered.
    */
    int32_t Unregister();

    bool IsRegistered() const noexcept                 { return fRegistered; }
    int32_t GetNodeId() const noexcept                 { return fNodeId; }
    const SDirectMIDIClient& GetRecord() const noexcept { return fClient; }

    /** The record, for the node objects the instance puts in its tables. */
    SDirectMIDIClient& GetRecord() noexcept             { return fClient; }

    //==============================================================================
    /** The 'midi' chunk: its size, and its size word and body (-7053 for a null chunk). */
    int32_t GetChunkSize();
    int32_t GetChunk (SFicPlugInChunk* chunk);

    /** Takes the node id of a stored chunk: -7053 for a null chunk, -7082 when it
        names no id or the client is not registered (nothing changes then), else 0
        with every node object published again.
    */
    int32_t SetChunk (const SFicPlugInChunk* chunk);

private:
    void BuildChunkData();
    bool FindStoredNodeId (int32_t* id);
    void ReserveNodeId();
    void ReleaseNodeId();
    void PublishNodesAgain();

    ChunkDataParser fChunkData;
    CEffectGroupMIDI* fGroup;
    bool fRegistered = false;
    int32_t fNodeId = 0;
    SDirectMIDIClient fClient {};
};
