/*
 * Answers the host's questions about an effect plug-in's identity, capabilities and types, and
 * stamps or checks the manufacturer on chunks. The setters fill the names and codes that the name,
 * version, settings path and chunk methods read later, so they have to run before the host asks.
 * Type requests find the type by number or by code; the stem search walks the types by number and
 * rewrites the specifier with the match. Chunk requests deal with the header here and then go on
 * to CDSPProcessGroup.
 */
#include "effect/CEffectGroup.h"

#include "effect/CEffectType.h"
#include "abi/SFicPlugInChunk.h"
#include "abi/FourCharCode.h"
#include "abi/SFicPlugInSpec.h"
#include "util/NameText.h"

#include <algorithm>
#include <iterator>

namespace
{
    constexpr int32_t kMaxSettingsNameLength = 127;
    constexpr std::size_t kMaxSettingsPathLength = 255;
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
    // The cached path contains this name, so it is emptied and the next GetSettingsPath makes it
    // anew.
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
    // Empty means not made yet: a finished path begins with "Plug-Ins/", so it cannot be empty.
    // The reference returned is to this member, so a later setter changes the text it shows.
    if (fSettingsPath.empty())
    {
        fSettingsPath = "Plug-Ins/" + PickNameVariant (fManufacturerNames.c_str(), kMaxSettingsNameLength)
                      + "/" + PickNameVariant (fPlugInNames.c_str(), kMaxSettingsNameLength)
                      + "/" + std::to_string (fVersionCode);
        // The minimum makes this a cut only; a shorter path is not padded with zero characters.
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
    return WriteNameVariant (fPlugInNames.c_str(), maxLength, name);
}

int32_t CEffectGroup::GetManufacturerName (int32_t maxLength, char* name)
{
    return WriteNameVariant (fManufacturerNames.c_str(), maxLength, name);
}

int32_t CEffectGroup::GetGestalt (uint32_t typeId, int32_t selector, int32_t* answer)
{
    if (answer == nullptr)
        return kStatus_NullPointer;

    const auto begin = std::begin (kServiceGestalts), end = std::end (kServiceGestalts);

    // The selector alone decides that this is a service question, so an unknown service answers 0
    // here and is not passed on to the type.
    if (std::any_of (begin, end, [selector] (const auto& row) { return row.selector == selector; }))
    {
        // Read before the answer is overwritten, since the host passes the service code in the
        // same word. For selector 28, 'midi' gives 2 and any other code gives 0.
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
    // The type starts from a 0, so the value the host left in the word is not taken for an answer.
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

    // Written before the routed call, so the header gets these words whatever status that call
    // gives.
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

//==============================================================================
void CEffectGroup::AddEffectType (CEffectType* type)
{
    AddType (type);
}

CEffectType* CEffectGroup::FindEffectTypeByNumber (int32_t typeNumber)
{
    // The cast gives null both for a missing number and for a type that is not an effect type.
    return dynamic_cast<CEffectType*> (FindTypeByNumber (typeNumber));
}

int32_t CEffectGroup::GetTypeIDs (int32_t typeNumber, uint32_t* manufacturerId, uint32_t* productId, uint32_t* typeId)
{
    auto* type = FindEffectTypeByNumber (typeNumber);

    if (type == nullptr)
        return kStatus_NoTypeOfNumber;

    // All three pointers are checked before the first write, so a null one leaves the others
    // untouched.
    if (manufacturerId == nullptr || productId == nullptr || typeId == nullptr)
        return kStatus_NullPointer;

    int32_t code = 0;
    type->GetTypeID (&code);
    *manufacturerId = static_cast<uint32_t> (fManufacturerID);
    *productId = static_cast<uint32_t> (type->GetProductID());
    *typeId = static_cast<uint32_t> (code);
    return kStatus_NoError;
}

int32_t CEffectGroup::FindTypeForChannels (SFicPlugInSpec* specifier, int32_t format, int32_t inputCount, int32_t outputCount,
                                           int32_t inputStem, int32_t outputStem)
{
    if (specifier == nullptr)
        return kStatus_NullPointer;

    // The host passes 16-bit channel counts in 32-bit words.
    auto inputs = static_cast<int16_t> (inputCount);
    // Narrowing keeps the low 16 bits, so 0x00010002 counts as 2.
    auto outputs = static_cast<int16_t> (outputCount);

    if (format == kFormatOfSpecifiersType)
    {
        const auto* named = dynamic_cast<CEffectType*> (FindTypeById (specifier->productWord));

        if (named == nullptr)
            return kStatus_TypeInfoNotAvailable;

        inputs = named->GetInputChannels();
        outputs = named->GetOutputChannels();
    }

    const auto monoOrStereo = [] (int16_t channels) { return channels == 1 || channels == 2; };

    // Other counts answer success without a search, so a 0 from this method does not prove that
    // the specifier was rewritten.
    if (! monoOrStereo (inputs) || ! monoOrStereo (outputs))
        return kStatus_NoError;

    return FindTypeForStems (specifier, format, inputs, outputs, inputStem, outputStem);
}

int32_t CEffectGroup::FindTypeForStems (SFicPlugInSpec* specifier, int32_t format, int16_t inputs, int16_t outputs,
                                        int32_t inputStem, int32_t outputStem)
{
    if (specifier == nullptr)
        return kStatus_NullPointer;

    if (specifier->manufacturerId != static_cast<uint32_t> (fManufacturerID))
        return kStatus_TypeInfoNotAvailable;

    // The specifier's codes are resolved once: a search that finds nothing leaves
    // them as the caller gave them.
    const auto* named = dynamic_cast<CEffectType*> (FindTypeById (specifier->productWord));

    if (named == nullptr)
        return kStatus_TypeInfoNotAvailable;

    // Type numbers start at 1, and the lowest matching number wins. The named type takes part too,
    // so it can be its own match.
    for (int32_t number = 1; number <= GetNumTypes(); ++number)
    {
        auto* type = FindEffectTypeByNumber (number);

        if (type != nullptr && type->MatchesStems (named->GetFamilyID(), format, inputs, outputs, inputStem, outputStem))
        {
            int32_t code = 0;
            type->GetTypeID (&code);
            specifier->productId = static_cast<uint32_t> (type->GetProductID());
            specifier->productWord = static_cast<uint32_t> (code);
            return kStatus_NoError;
        }
    }

    return kStatus_TypeInfoNotAvailable;
}
