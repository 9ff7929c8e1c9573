#pragma once

#include "effect/CEffectProcess.h"
#include "effect/CMidiClient.h"
#include "effect/MidiTransport.h"

//==============================================================================
/** An effect instance that is a MIDI client of the host: it registers under a node
    id unique in its group (when the group is a CEffectGroupMIDI), keeps that id
    in the chunk 'midi' ("MIDI Connection Data") and reads the host's transport
    through MidiTransport.

    The client registers in the concrete plug-in's EffectInit (RegisterMidiClient)
    and lets the host go of it when the instance is deleted. Chunk ids other than
    'midi' go on to CEffectProcess.

    A class that also derives from another effect process class shares one
    CEffectProcess with it: the base is virtual.
*/
class CEffectProcessMIDI : public virtual CEffectProcess
{
public:
    CEffectProcessMIDI();
    ~CEffectProcessMIDI() override;

    /** Finds the group that hands out the node ids. */
    void SetOwner (CProcessType* type) override;

    /** Registers with the highest interface version the host accepts, from 7 down;
        the host's last refusal when it accepts none.
    */
    virtual int32_t RegisterMidiClient();
    virtual int32_t UnregisterMidiClient();

    /** The size of the 'midi' chunk as it stands now: 80 bytes while registered,
        60 otherwise.
    */
    virtual int32_t BuildMidiChunkData();

    bool IsMidiRegistered() const noexcept        { return fClient.IsRegistered(); }
    int32_t GetMidiNodeId() const noexcept        { return fClient.GetNodeId(); }

    /** The host's transport, read through the client's record (on the audio thread too). */
    const MidiTransport& GetTransport() const noexcept   { return fTransport; }

    //==============================================================================
    int32_t GetChunkSize (uint32_t chunkId, int32_t* size) override;
    int32_t GetChunk (uint32_t chunkId, SFicPlugInChunk* chunk) override;
    int32_t SetChunk (uint32_t chunkId, SFicPlugInChunk* chunk) override;

    /** The host is about to delete the instance: the client lets the host go. */
    int32_t PrepareForDeletion() override;

private:
    CMidiClient fClient { nullptr };
    MidiTransport fTransport { &fClient.GetRecord() };
};
