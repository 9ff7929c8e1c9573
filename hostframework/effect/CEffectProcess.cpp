/*
 * Runs the host-facing side of one effect instance: its control state chunk, master bypass, meters
 * with a clip latch, and extra output stems. Initialize has to come first, since it takes the
 * channel counts from the type, sizes the meter arrays and works out whether the control chunk is
 * listed. Control values travel to and from the host through one shared fControlsState, which the
 * chunk requests here refill before they use it. Meter readings pass through two arrays handed to
 * fMeters, and stem requests read fStemInfos. Chunks not handled here go to CDSPProcess.
 */
#include "effect/CEffectProcess.h"

#include "effect/CEffectGroup.h"
#include "effect/CEffectType.h"
#include "effect/ControlsStateChunk.h"
#include "effect/MasterBypass.h"
#include "controls/CPluginControl_Discrete.h"
#include "util/PString.h"
#include "util/OutArgument.h"

#include <algorithm>

namespace
{
    bool isBuiltInChunk (uint32_t chunkId) noexcept
    {
        return chunkId == CEffectProcess::kControlsStateChunkId || chunkId == CEffectProcess::kMidiChunkId;
    }
}

CEffectProcess::CEffectProcess() : fStemInfos (std::make_unique<CAOSInfoList>())
{
    // Registered before a subclass can add its own, so it sits at position 0, where
    // FirstListedChunk expects it. Its size is marked as computed because it depends on the
    // controls.
    RegisterChunk (kControlsStateChunkId, kControlsStateChunkName, kComputedChunkSize);
}

CEffectProcess::~CEffectProcess() = default;

//==============================================================================
void CEffectProcess::Initialize()
{
    if (auto* type = GetEffectType())
    {
        type->GetNumInputs (GetId(), &fNumInputs);
        type->GetNumOutputs (GetId(), &fNumOutputs);
        type->GetStemFormats (GetId(), &fStemFormats);
        // Set to 0 first, so that a type that writes no answer leaves no side chain port behind.
        fSideChainPort = 0;
        type->GetGestalt (CEffectType::kGestaltSideChain, &fSideChainPort);
    }

    fMeters.SetProcess (this);
    // Comes before the arrays are sized and the controls are counted, so that a subclass can still
    // set fNumMeters and name its bypass controls here.
    EffectInit();

    const auto meters = static_cast<std::size_t> (std::max (fNumMeters, 0));
    fMeterValues.assign (meters, 0);
    fMeterClips.assign (meters, 0);

    CDSPProcess::Initialize();
    // With 5 controls of which 1 is a bypass this gives 4 and the chunk is listed; with that
    // bypass alone it gives 0 and the chunk is hidden. Controls added after this point do not
    // enter the count.
    fElckVisible = GetNumControls() - static_cast<int32_t> (fBypassIds.size());
}

void CEffectProcess::EffectInit()
{
}

bool CEffectProcess::HandleKeystroke (HostExt::EventRecord*)
{
    return false;
}

CEffectType* CEffectProcess::GetEffectType() const
{
    return dynamic_cast<CEffectType*> (GetOwner());
}

//==============================================================================
void CEffectProcess::RegisterChunk (uint32_t chunkId, const char* name, int32_t size)
{
    fChunks.push_back ({ chunkId, name != nullptr ? name : "", size });

    // GetChunkSize uses registered sizes only once such a chunk exists; until then it asks the
    // base class about everything but the control chunk.
    if (! isBuiltInChunk (chunkId))
        fHasOtherChunks = true;
}

bool CEffectProcess::SetMasterBypassControl (int32_t index)
{
    // Kept even when a check below fails, so the return value tells only whether the control's id
    // was recorded as a bypass.
    fMasterBypassIndex = index;

    if (! IsValidControlIndex (index))
        return false;

    const auto* discrete = dynamic_cast<const CPluginControl_Discrete*> (GetControl (index));

    if (discrete == nullptr || discrete->GetId() == 0)
        return false;

    fBypassIds.insert (discrete->GetId());
    return true;
}

bool CEffectProcess::IsMasterBypassOn() const
{
    if (! IsValidControlIndex (fMasterBypassIndex))
        return false;

    return MasterBypass::IsOn (GetControl (fMasterBypassIndex)->GetValue());
}

//==============================================================================
int32_t CEffectProcess::HandleKeyDown (HostExt::EventRecord* event, uint8_t* handled)
{
    uint8_t byView = 0;
    CProcess::HandleKeyDown (event, &byView);
    // HandleKeystroke is asked only when the base class did not take the key, so one key press is
    // not acted on twice.
    const auto wasHandled = byView != 0 || HandleKeystroke (event);

    WriteAnswer (handled, static_cast<uint8_t> (wasHandled ? 1 : 0));

    return kStatus_NoError;
}

int32_t CEffectProcess::SetBypassed (int32_t, bool bypassed)
{
    // Index 0 means no bypass control, as controls count from 1; the request then succeeds without
    // doing anything.
    if (fMasterBypassIndex == 0)
        return kStatus_NoError;

    return SetControlValue (fMasterBypassIndex, MasterBypass::ValueOf (bypassed));
}

int32_t CEffectProcess::IsBypassed (int32_t, uint8_t* bypassed)
{
    return WriteRequiredAnswer (bypassed, static_cast<uint8_t> (IsMasterBypassOn() ? 1 : 0));
}

int32_t CEffectProcess::GetMasterBypassControl (int32_t* control)
{
    return WriteRequiredAnswer (control, fMasterBypassIndex);
}

//==============================================================================
int32_t CEffectProcess::FirstListedChunk() const noexcept
{
    // 'elck', registered first, is hidden while it would hold no control.
    return fElckVisible > 0 ? 0 : 1;
}

const CEffectProcess::SChunkEntry* CEffectProcess::FindChunk (uint32_t chunkId) const
{
    const auto found = std::find_if (fChunks.begin(), fChunks.end(), [chunkId] (const auto& c) { return c.id == chunkId; });
    return found != fChunks.end() ? &*found : nullptr;
}

int32_t CEffectProcess::GetNumChunks (int32_t* count)
{
    return WriteRequiredAnswer (count, static_cast<int32_t> (fChunks.size()) - FirstListedChunk());
}

int32_t CEffectProcess::GetChunkID (int32_t index, uint32_t* chunkId)
{
    // Host indexes start at 1 and skip a hidden first chunk: with three chunks registered and the
    // first hidden, index 1 gives position 1 and index 2 gives position 2. The 64-bit sum keeps
    // the smallest index from overflowing.
    const auto position = static_cast<int64_t> (index) - 1 + FirstListedChunk();

    if (index < 1 || position >= static_cast<int64_t> (fChunks.size()))
        return CDSPProcess::GetChunkID (index, chunkId);

    return WriteRequiredAnswer (chunkId, fChunks[static_cast<std::size_t> (position)].id);
}

int32_t CEffectProcess::GetChunkName (uint32_t chunkId, uint8_t* name)
{
    if (name == nullptr)
        return kStatus_NullPointer;

    const auto* chunk = FindChunk (chunkId);

    if (chunk == nullptr)
        return kStatus_ChunkNotOurs;

    // Makes an empty Pascal string, so that the append starts from length 0 and not from what the
    // buffer held.
    name[0] = 0;
    PStringAppendText (chunk->name, name);
    return kStatus_NoError;
}

int32_t CEffectProcess::GetChunkSize (uint32_t chunkId, int32_t* size)
{
    if (size == nullptr)
        return kStatus_NullPointer;

    if (chunkId == kControlsStateChunkId)
    {
        // Computed at every request, so that it always matches what GetChunk writes.
        CollectControlsState();
        *size = fControlsState.GetChunkSize();
        return kStatus_NoError;
    }

    const auto* chunk = FindChunk (chunkId);

    // Registered sizes leave out the header, so it is added: a size of 100 is reported as 100 +
    // kChunkHeaderSize. A chunk marked as computed is left to the base class.
    if (fHasOtherChunks && chunk != nullptr && chunk->size != kComputedChunkSize)
    {
        *size = chunk->size + kChunkHeaderSize;
        return kStatus_NoError;
    }

    return CDSPProcess::GetChunkSize (chunkId, size);
}

int32_t CEffectProcess::GetChunk (uint32_t chunkId, SFicPlugInChunk* chunk)
{
    return chunkId == kControlsStateChunkId ? GetControlsStateChunk (chunk) : CDSPProcess::GetChunk (chunkId, chunk);
}

int32_t CEffectProcess::SetChunk (uint32_t chunkId, SFicPlugInChunk* chunk)
{
    return chunkId == kControlsStateChunkId ? SetControlsStateChunk (chunk) : CDSPProcess::SetChunk (chunkId, chunk);
}

int32_t CEffectProcess::CompareChunk (SFicPlugInChunk* chunk, uint8_t* isEqual)
{
    if (chunk == nullptr || isEqual == nullptr)
        return kStatus_NullPointer;

    *isEqual = 1;

    if (static_cast<uint32_t> (ReadChunkHeaderWords (*chunk).chunkID) != kControlsStateChunkId)
        return kStatus_NoError;

    // Parsing overwrites fControlsState, so a compare discards what an earlier request left there.
    ParseControlsChunk (chunk);
    const ControlsStateChunk::ControlList controls { GetNumControls(), [this] (int32_t i) { return GetControl (i); } };
    *isEqual = ControlsStateChunk::MatchesControls (fControlsState, controls, fMasterBypassIndex) ? 1 : 0;
    return kStatus_NoError;
}

//==============================================================================
void CEffectProcess::CollectControlsState()
{
    const ControlsStateChunk::ControlList controls { GetNumControls(), [this] (int32_t i) { return GetControl (i); } };
    ControlsStateChunk::Collect (fControlsState, controls, fBypassIds);
}

int32_t CEffectProcess::GetControlsStateChunk (SFicPlugInChunk* chunk)
{
    CollectControlsState();
    return fControlsState.WriteChunk (chunk);
}

int32_t CEffectProcess::SetControlsStateChunk (const SFicPlugInChunk* chunk)
{
    if (chunk == nullptr)
        return kStatus_NullPointer;

    ParseControlsChunk (chunk);

    // The master bypass control is passed over, so restoring a state does not write to it. The
    // other values are posted, not set directly.
    for (int32_t index = 1; index <= GetNumControls(); ++index)
        if (index != fMasterBypassIndex)
            RestoreControlFromChunk (index, false);

    return kStatus_NoError;
}

int32_t CEffectProcess::ParseControlsChunk (const SFicPlugInChunk* chunk)
{
    fControlsState.ReadChunk (chunk);
    return kStatus_NoError;
}

void CEffectProcess::RestoreControlFromChunk (int32_t index, bool direct)
{
    if (! IsValidControlIndex (index))
        return;

    int32_t value = 0;

    // A control with no stored value keeps its present one, as when the chunk holds fewer controls
    // than the instance has.
    if (! ControlsStateChunk::FindStoredValue (fControlsState, *GetControl (index), &value))
        return;

    if (direct)
        SetControlValue (index, value);
    else
        PostControlValue (index, value);
}

std::string CEffectProcess::GetSdsBaseName()
{
    // The path belongs to the group, reached through the owning type; a missing type or a group of
    // another class gives an empty name.
    auto* type = GetOwner();
    auto* group = type != nullptr ? dynamic_cast<CEffectGroup*> (type->GetOwnerGroup()) : nullptr;
    return group != nullptr ? group->GetSettingsPath() : std::string();
}

//==============================================================================
int32_t CEffectProcess::GetNumMeters (int32_t* count)
{
    return WriteRequiredAnswer (count, fMeters.GetCount());
}

int32_t CEffectProcess::GetMeterValue (int32_t meter, int32_t* value)
{
    // -1 would ask for every meter: the host names one.
    if (! fMeters.IsValidIndex (meter))
        return kStatus_StemInfoIndex;

    return fMeters.Update (kMeterValueType, fMeterValues, fMeterClips, meter, value, false);
}

int32_t CEffectProcess::GetMeterOrientation (int32_t meter, EMeterOrientation* orientation)
{
    if (! fMeters.IsValidIndex (meter))
        return kStatus_StemInfoIndex;

    return WriteRequiredAnswer (orientation, static_cast<EMeterOrientation> (fMeters.Get (meter).orientation));
}

int32_t CEffectProcess::GetNumMetersOfType (EMeterType meterType, int32_t* count)
{
    return WriteRequiredAnswer (count, fMeters.CountOfType (static_cast<int32_t> (meterType)));
}

int32_t CEffectProcess::GetMeterOfType (EMeterType meterType, int32_t n, int32_t* meter)
{
    return WriteRequiredAnswer (meter, fMeters.FindOfType (static_cast<int32_t> (meterType), n));
}

int32_t CEffectProcess::GetClipIndication (uint8_t* clipped)
{
    if (clipped == nullptr)
        return kStatus_NullPointer;

    // Once latched, the clip stays reported without asking the meters again until
    // ClearClipIndication. The -1 covers every meter.
    if (! fClipLatched && fMeters.GetCount() > 0)
    {
        fMeters.Update (kMeterValueType, fMeterValues, fMeterClips, -1, nullptr, false);
        fClipLatched = std::any_of (fMeterClips.begin(), fMeterClips.end(), [] (uint8_t clip) { return clip != 0; });
    }

    *clipped = fClipLatched ? 1 : 0;
    return kStatus_NoError;
}

int32_t CEffectProcess::ClearClipIndication()
{
    if (fMeters.GetCount() > 0)
        fMeters.Update (kMeterValueType, fMeterValues, fMeterClips, -1, nullptr, true);

    fClipLatched = false;
    return kStatus_NoError;
}

int32_t CEffectProcess::GetMeterMode()
{
    auto* type = GetEffectType();
    return type != nullptr ? type->GetKind() : 0;
}

void CEffectProcess::FetchMeterValues (std::vector<int32_t>& values, std::vector<uint8_t>& clips)
{
    UpdateMeters (values, clips);
}

// Writes nothing, so without a version of its own a process keeps the zeros that Initialize put
// into both arrays.
void CEffectProcess::UpdateMeters (std::vector<int32_t>&, std::vector<uint8_t>&)
{
}

//==============================================================================
int32_t CEffectProcess::GetNumStemInfos (int32_t* count)
{
    return WriteRequiredAnswer (count, fStemInfos->GetCount());
}

int32_t CEffectProcess::GetStemInfo (int32_t index, SFicPlugInStemInfo* info)
{
    // Both checks come before the copy, so that what it would throw becomes a plain status; a bad
    // index wins over a null record.
    if (! fStemInfos->IsValidIndex (index))
        return kStatus_StemInfoIndex;

    if (info == nullptr)
        return kStatus_NullPointer;

    fStemInfos->CopyStemInfo (index, info);
    return kStatus_NoError;
}
