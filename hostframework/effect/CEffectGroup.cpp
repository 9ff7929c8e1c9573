#include "effect/CEffectGroup.h"

#include "effect/SFicPlugInChunk.h"
#include "abi/FourCharCode.h"
#include "util/NameText.h"
#include "util/PString.h"

#include <algorithm>
#include <iterator>

namespace
{
    constexpr int32_t kMaxSettingsNameLength = 127;
    constexpr std::size_t kMaxSettingsPathLength = 255;

    /** The first variant of `variants` that fits, as a length-prefixed name. */
    int32_t writeNameVariant (const std::string& variants, int32_t maxLength, char* name)
    {
        if (name == nullptr)
            return kStatus_NullPointer;

        auto* text = reinterpret_cast<unsigned char*> (name);
        text[0] = 0;
        PStringAppendText (PickNameVariant (variants.c_str(), maxLength), text, maxLength);
        return kStatus_NoError;
    }
}

const CEffectGroup::SServiceGestalt CEffectGroup::kServiceGestalts[] = {
    { 28, FourCC ("midi"), 2 },
};

CEffectGroup::CEffectGroup() = default;
CEffectGroup::~CEffectGroup() = default;

void CEffectGroup::SetManufacturer (const char* names, int32_t manufacturerID)
{
    fManufacturerNames = names != nullptr ? names : "";
    fManufacturerID = manufacturerID;
    fSettingsPath.clear();
}

void CEffectGroup::SetPlugInNames (const char* names, int32_t versionCode)
{
    fPlugInNames = names != nullptr ? names : "";
    fVersionCode = versionCode;
    fSettingsPath.clear();
}

void CEffectGroup::AddGestalt (int32_t selector)
{
    fGroupGestalts.insert (selector);
}

const std::string& CEffectGroup::GetSettingsPath()
{
    if (fSettingsPath.empty())
    {
        fSettingsPath = "Plug-Ins/" + PickNameVariant (fManufacturerNames.c_str(), kMaxSettingsNameLength)
                      + "/" + PickNameVariant (fPlugInNames.c_str(), kMaxSettingsNameLength)
                      + "/" + std::to_string (fVersionCode);
        fSettingsPath.resize (std::min (fSettingsPath.size(), kMaxSettingsPathLength));
    }

    return fSettingsPath;
}

//==============================================================================
void CEffectGroup::CreateProcessTypes()
{
    CreateEffectTypes();
}

void CEffectGroup::CreateEffectTypes()
{
}

int32_t CEffectGroup::GetVersion()
{
    return fVersionCode;
}

int32_t CEffectGroup::GetGroupName (char* name, int32_t maxLength)
{
    return writeNameVariant (fPlugInNames, maxLength, name);
}

int32_t CEffectGroup::GetManufacturerName (int32_t maxLength, char* name)
{
    return writeNameVariant (fManufacturerNames, maxLength, name);
}

int32_t CEffectGroup::GetGestalt (uint32_t typeId, int32_t selector, int32_t* answer)
{
    if (answer == nullptr)
        return kStatus_NullPointer;

    const auto begin = std::begin (kServiceGestalts), end = std::end (kServiceGestalts);

    if (std::any_of (begin, end, [selector] (const auto& row) { return row.selector == selector; }))
    {
        const auto service = *answer;
        const auto row = std::find_if (begin, end, [&] (const auto& r) { return r.selector == selector && r.service == service; });
        *answer = row != end ? row->answer : 0;
        return kStatus_NoError;
    }

    if (fGroupGestalts.count (selector) != 0)
    {
        *answer = 1;
        return kStatus_NoError;
    }

    *answer = 0;
    return GetTypeByIdOrThrow (typeId).GetGestalt (selector, answer);
}

//==============================================================================
int32_t CEffectGroup::CheckChunkOwner (const SFicPlugInChunk* chunk) const
{
    if (chunk == nullptr)
        return kStatus_NullPointer;

    return ReadChunkHeaderWords (*chunk).manufacturerID == fManufacturerID ? kStatus_NoError : kStatus_ChunkNotOurs;
}

int32_t CEffectGroup::GetChunk (uint32_t typeId, int32_t instanceId, uint32_t chunkId, SFicPlugInChunk* chunk)
{
    if (chunk == nullptr)
        return kStatus_NullPointer;

    WriteChunkGroupWords (*chunk, fVersionCode, fManufacturerID);
    return CDSPProcessGroup::GetChunk (typeId, instanceId, chunkId, chunk);
}

int32_t CEffectGroup::SetChunk (uint32_t typeId, int32_t instanceId, uint32_t chunkId, SFicPlugInChunk* chunk)
{
    const auto status = CheckChunkOwner (chunk);
    return status != kStatus_NoError ? status : CDSPProcessGroup::SetChunk (typeId, instanceId, chunkId, chunk);
}

int32_t CEffectGroup::CompareChunk (uint32_t typeId, int32_t instanceId, SFicPlugInChunk* chunk, uint8_t* isEqual)
{
    const auto status = CheckChunkOwner (chunk);
    return status != kStatus_NoError ? status : CDSPProcessGroup::CompareChunk (typeId, instanceId, chunk, isEqual);
}
