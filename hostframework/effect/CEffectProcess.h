#pragma once

#include "effect/CAOSInfoList.h"
#include "effect/ChunkDataParser.h"
#include "effect/CProcessMeters.h"
#include "effect/SFicPlugInStemInfo.h"
#include "process/CDSPProcess.h"
#include "abi/FourCharCode.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CEffectType;

//==============================================================================
/** The base of every effect instance: the channel counts of its type, the master
    bypass control, the chunks it offers the host with their dispatch by chunk id,
    the control-state chunk 'elck', its meters and its extra output stems.

    The concrete plug-in adds its controls in EffectInit, which Initialize calls,
    and names the master bypass with SetMasterBypassControl; a class that serves a
    chunk registers it (RegisterChunk) and answers its id before handing other
    ids on to this class.

    'elck' ("Complete Controls State") holds the continuous and discrete controls
    by id, the master bypass left out; an instance with no such control does not
    offer it. A restored 'elck' goes the way of host automation (PostControlValue),
    so the host hears of every value it changes.

    Meters and stems stay empty unless a subclass adds some.
*/
class CEffectProcess : public CDSPProcess,
                       private CProcessMeters::Source
{
public:
    static constexpr uint32_t kControlsStateChunkId = static_cast<uint32_t> (FourCC ("elck"));
    static constexpr const char* kControlsStateChunkName = "Complete Controls State";

    /** The MIDI instance's chunk: like 'elck', its size is computed, never registered. */
    static constexpr uint32_t kMidiChunkId = static_cast<uint32_t> (FourCC ("midi"));

    /** The size registered for a chunk whose size is computed at every request. */
    static constexpr int32_t kComputedChunkSize = -152;

    /** The meter type with which the host reads a meter's value. */
    static constexpr int32_t kMeterValueType = 101;

    CEffectProcess();
    ~CEffectProcess() override;

    //==============================================================================
    /** Takes the channel counts from the type, makes the meter arrays, runs
        EffectInit and then the instance's own set-up.
    */
    void Initialize() override;

    /** The concrete plug-in adds its controls here; nothing by default. */
    virtual void EffectInit();

    /** A key the view did not take; false (not handled) by default. */
    virtual bool HandleKeystroke (HostExt::EventRecord* keyEvent);

    /** Sets the control at `index` from the parsed 'elck' data, directly or by the
        host automation path; a control the data does not hold stays as it is.
    */
    virtual void RestoreControlFromChunk (int32_t index, bool direct);

    /** Reads an 'elck' chunk into the instance's parser; always 0. */
    virtual int32_t ParseControlsChunk (const SFicPlugInChunk* chunk);

    virtual void SideChainConnected()      { fSideChainConnected = true; }
    virtual void SideChainDisconnected()   { fSideChainConnected = false; }
    bool IsSideChainConnected() const noexcept   { return fSideChainConnected; }

    //==============================================================================
    /** Adds a chunk to those the instance lists, in registration order. */
    void RegisterChunk (uint32_t chunkId, const char* name, int32_t size);

    /** Names the master bypass. A discrete control (on/off included) with an id
        is left out of 'elck', and the answer is true; otherwise false.
    */
    bool SetMasterBypassControl (int32_t index);
    int32_t GetMasterBypassIndex() const noexcept   { return fMasterBypassIndex; }

    /** Whether the master bypass is on (MasterBypass::IsOn); false without one. */
    bool IsMasterBypassOn() const;

    /** The channel counts taken from the type at Initialize. */
    int16_t GetNumInputs() const noexcept    { return fNumInputs; }
    int16_t GetNumOutputs() const noexcept   { return fNumOutputs; }
    const SFicPlugInStemFormats& GetStemFormats() const noexcept   { return fStemFormats; }

    /** The type's side-chain port (its gestalt 5); 0 when it has none. */
    int32_t GetSideChainPort() const noexcept   { return fSideChainPort; }

    /** The owning type as an effect type; null when it is not one. */
    CEffectType* GetEffectType() const;

    /** The dialog resource the instance's default view is built from; the concrete
        plug-in names its own before Initialize (in its constructor).
    */
    uint16_t GetDialogId() override   { return fDialogId; }
    void SetDialogId (uint16_t id) noexcept   { fDialogId = id; }

    CAOSInfoList& GetStemInfos() noexcept      { return *fStemInfos; }
    CProcessMeters& GetMeters() noexcept       { return fMeters; }

    //==============================================================================
    int32_t HandleKeyDown (HostExt::EventRecord* event, uint8_t* handled) override;
    int32_t SetBypassed (int32_t control, bool bypassed) override;
    int32_t IsBypassed (int32_t control, uint8_t* bypassed) override;
    int32_t GetMasterBypassControl (int32_t* control) override;

    int32_t GetNumChunks (int32_t* count) override;
    int32_t GetChunkID (int32_t index, uint32_t* chunkId) override;
    int32_t GetChunkName (uint32_t chunkId, uint8_t* name) override;
    int32_t GetChunkSize (uint32_t chunkId, int32_t* size) override;
    int32_t GetChunk (uint32_t chunkId, SFicPlugInChunk* chunk) override;
    int32_t SetChunk (uint32_t chunkId, SFicPlugInChunk* chunk) override;

    /** For an 'elck' chunk: whether every control it holds has that value now. Any
        other chunk reads as equal.
    */
    int32_t CompareChunk (SFicPlugInChunk* chunk, uint8_t* isEqual) override;

    /** The group's settings path; empty when the group is not an effect group. */
    std::string GetSdsBaseName() override;

    //==============================================================================
    /** Meters: the count, a value (1-based), its orientation, those of a type, and
        the latched clip indication. A meter index outside 1..count answers -7103
        with nothing written or changed.
    */
    int32_t GetNumMeters (int32_t* count) override;
    int32_t GetMeterValue (int32_t meter, int32_t* value) override;
    int32_t GetMeterOrientation (int32_t meter, EMeterOrientation* orientation) override;
    int32_t GetNumMetersOfType (EMeterType meterType, int32_t* count) override;
    int32_t GetMeterOfType (EMeterType meterType, int32_t n, int32_t* meter) override;
    int32_t GetClipIndication (uint8_t* clipped) override;
    int32_t ClearClipIndication() override;

    /** Stems, indexed from 0: -7103 for an index outside 0..count-1. */
    int32_t GetNumStemInfos (int32_t* count) override;
    int32_t GetStemInfo (int32_t index, SFicPlugInStemInfo* info) override;

protected:
    /** The instance's parser of the 'elck' data, as the last request left it. */
    ChunkDataParser& GetControlsState() noexcept   { return fControlsState; }

    /** Fills the parser with the current control values. */
    void CollectControlsState();

    /** The number of meters Initialize makes arrays for; a subclass sets it in
        EffectInit.
    */
    void SetNumMeters (int32_t count) noexcept   { fNumMeters = count; }

    /** The meter values and clip bytes that the meters read; nothing here. */
    virtual void UpdateMeters (std::vector<int32_t>& values, std::vector<uint8_t>& clips);

private:
    struct SChunkEntry
    {
        uint32_t id;
        std::string name;
        int32_t size;
    };

    /** The chunks the host sees: 'elck' hidden while it would hold nothing. */
    int32_t FirstListedChunk() const noexcept;
    const SChunkEntry* FindChunk (uint32_t chunkId) const;

    int32_t GetControlsStateChunk (SFicPlugInChunk* chunk);
    int32_t SetControlsStateChunk (const SFicPlugInChunk* chunk);

    // CProcessMeters::Source
    int32_t GetMeterMode() override;
    void FetchMeterValues (std::vector<int32_t>& values, std::vector<uint8_t>& clips) override;
    bool HasNewMeterData() override              { return fNewMeterData; }
    void ClearNewMeterData() override            { fNewMeterData = false; }

    ChunkDataParser fControlsState;
    int32_t fMasterBypassIndex = 0;
    int32_t fNumMeters = 0;
    std::vector<int32_t> fMeterValues;
    std::vector<uint8_t> fMeterClips;
    std::unique_ptr<CAOSInfoList> fStemInfos;
    std::vector<SChunkEntry> fChunks;
    bool fHasOtherChunks = false;
    CProcessMeters fMeters;
    std::set<int32_t> fBypassIds;
    int32_t fElckVisible = 0;
    int16_t fNumInputs = 0;
    int16_t fNumOutputs = 0;
    SFicPlugInStemFormats fStemFormats { -1, -1, -1 };
    int32_t fSideChainPort = 0;
    uint16_t fDialogId = kDefaultDialogId;
    bool fSideChainConnected = false;
    bool fClipLatched = false;
    bool fNewMeterData = false;
};
