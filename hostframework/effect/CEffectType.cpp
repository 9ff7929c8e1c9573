/*
 * Keeps the words that describe one effect type and answers the host's queries from them. The
 * constructor and the setters fill the stem formats, channel counts, support map and gestalt set,
 * and the query methods read them without changing them. Chunk calls pass through here on their
 * way to the base class: GetChunk stamps the header first, while SetChunk and CompareChunk compare
 * the product first and stop on a mismatch. New instances come from the stored factory.
 */
#include "effect/CEffectType.h"

#include "effect/CEffectProcess.h"
#include "abi/SFicPlugInChunk.h"
#include "abi/FourCharCode.h"
#include "dsp/DsiShim.h"
#include "util/NameText.h"
#include "util/StemFormat.h"
#include "util/OutArgument.h"

namespace
{
    /** A gestalt that brings another with it. */
    struct SImpliedGestalt
    {
        int32_t selector;
        int32_t implied;
    };

    // AddGestalt follows these rows one step only: an implied selector that headed a row of its
    // own would not bring that row's partner along.
    constexpr SImpliedGestalt kImpliedGestalts[] = { { 41, 30 } };

    /** The support keys and the bits each keeps of a value set for it. */
    struct SSupportKey
    {
        int32_t key;
        int32_t mask;
    };

    // A key needs a row here to be settable at all, and the constructor starts each row's key at
    // 1. The mask ~0 keeps the whole word.
    constexpr SSupportKey kSupportKeys[] = {
        { CEffectType::kSampleRateSupportKey, ~0 },
        { 18, 1 },
        { 21, 1 },
        { 26, 7 },
        { 29, 7 },
    };

    // A stem of -1 names no format and so gives no count; the count the type already has is kept,
    // which is 0 until a real code has been set.
    int16_t channelsOf (int32_t stemFormat, int16_t unchanged)
    {
        return stemFormat == -1 ? unchanged : static_cast<int16_t> (StemFormatChannelCount (stemFormat));
    }
}

CEffectType::CEffectType (int32_t typeID, int32_t productID, int32_t kind, int32_t category)
    : fTypeID (typeID), fProductID (productID), fFamilyID (FourCC ("DIrg")), fKind (kind), fCategory (category)
{
    // The starting 1 matters for key 29: GetDSPSampleRateSupport takes a 1 there as a cue to
    // answer the word of key 26 instead.
    for (const auto& row : kSupportKeys)
        fSupport[row.key] = 1;

    AddGestalt (kGestaltEffectType);
}

CEffectType::~CEffectType() = default;

//==============================================================================
void CEffectType::SetTypeNames (const char* names)
{
    fTypeNames = names != nullptr ? names : "";
}

void CEffectType::SetSampleRateSupport (int32_t value)
{
    SetSupport (value, kSampleRateSupportKey);
}

void CEffectType::SetSupport (int32_t value, int32_t key)
{
    // With key 26, a value of 10 is stored as 10 & 7 = 2. Since a key without a row stores
    // nothing, GetSupport goes on answering 0 for it.
    for (const auto& row : kSupportKeys)
        if (row.key == key)
            fSupport[key] = value & row.mask;
}

int32_t CEffectType::GetSupport (int32_t key) const
{
    // Looks the key up with find, because operator[] would add a missing key and cannot be used in
    // a const method.
    const auto found = fSupport.find (key);
    return found != fSupport.end() ? found->second : 0;
}

void CEffectType::SetStemFormats (int32_t inputStem, int32_t outputStem, int32_t third)
{
    // Both counts first: an unknown code throws before anything changes.
    const auto inputs = channelsOf (inputStem, fInputChannels);
    const auto outputs = channelsOf (outputStem, fOutputChannels);

    AddGestalt (kGestaltStemFormats);
    fInputStem = inputStem;
    fOutputStem = outputStem;
    fThirdStemWord = third;
    fInputChannels = inputs;
    fOutputChannels = outputs;
}

void CEffectType::SetProcessFactory (ProcessFactory factory, void*)
{
    fProcessFactory = std::move (factory);
}

void CEffectType::AddGestalt (int32_t selector)
{
    fTypeGestalts.insert (selector);

    for (const auto& row : kImpliedGestalts)
        if (row.selector == selector)
            fTypeGestalts.insert (row.implied);
}

bool CEffectType::MatchesStems (int32_t familyID, int32_t kind, int16_t inputs, int16_t outputs,
                                int32_t inputStem, int32_t outputStem) const noexcept
{
    if (familyID != fFamilyID || kind != fKind || inputStem != fInputStem || outputStem != fOutputStem)
        return false;

    // Two equal codes already imply equal counts, as the counts are derived from the codes. A -1
    // says nothing about channels, so then both counts must agree, even when only one stem is -1.
    const bool countsMatter = inputStem == -1 || outputStem == -1;
    return ! countsMatter || (inputs == fInputChannels && outputs == fOutputChannels);
}

//==============================================================================
int32_t CEffectType::GetTypeID (int32_t* typeId)
{
    return WriteRequiredAnswer (typeId, fTypeID);
}

int32_t CEffectType::GetTypeName (int32_t maxLength, char* name)
{
    return WriteNameVariant (fTypeNames.c_str(), maxLength, name);
}

int32_t CEffectType::GetNumInputs (int32_t, int16_t* count)
{
    return WriteRequiredAnswer (count, fInputChannels);
}

int32_t CEffectType::GetNumOutputs (int32_t, int16_t* count)
{
    return WriteRequiredAnswer (count, fOutputChannels);
}

int32_t CEffectType::GetStemFormats (int32_t, SFicPlugInStemFormats* formats)
{
    return WriteRequiredAnswer (formats, GetStemFormatWords());
}

int32_t CEffectType::GetGestalt (int32_t selector, int32_t* answer)
{
    // Tested before anything else because the DSP branch below also reads the caller's word, not
    // just writes it.
    if (answer == nullptr)
        return kStatus_NullPointer;

    const bool present = fTypeGestalts.count (selector) != 0;

    // Category and sample rates are answered whether or not they were added as gestalts. The side
    // chain needs to have been added: with 2 inputs it answers port 3, and without the gestalt it
    // falls through to 0.
    if (selector == kGestaltCategory)
        *answer = fCategory;
    else if (selector == kGestaltSampleRates)
        *answer = fKind != kKindDSP ? GetSupport (kSampleRateSupportKey) : GetDSPSampleRateSupport (*answer);
    else if (selector == kGestaltSideChain && present)
        *answer = fInputChannels + 1;
    else
        *answer = present ? 1 : 0;

    return kStatus_NoError;
}

int32_t CEffectType::GetDSPSampleRateSupport (int32_t passedIn)
{
    // Each number serves twice, as the card type asked of HasCardOfType and as the key of that
    // card's support word.
    constexpr int32_t kMux2Card = 29, kPrestoCard = 26, kOnyxCard = 21;

    if (HasCardOfType (kMux2Card) && HasDSP321())
    {
        // With key 29 at 1 and key 26 at 3 the answer is 3; with key 29 at 6 it is 6, whatever key
        // 26 holds.
        const auto mux2 = GetSupport (kMux2Card);
        return mux2 == 1 ? GetSupport (kPrestoCard) : mux2;
    }

    // The order decides when both cards are installed: 26 is tried first and its word is returned,
    // even if that word is 0.
    for (const auto card : { kPrestoCard, kOnyxCard })
        if (HasCardOfType (card))
            return GetSupport (card);

    return passedIn;
}

//==============================================================================
int32_t CEffectType::CheckChunkProduct (const SFicPlugInChunk* chunk) const
{
    if (chunk == nullptr)
        return kStatus_NullPointer;

    // Only the product is compared, so a chunk written by another type of the same product passes
    // this check.
    return ReadChunkHeaderWords (*chunk).productID == fProductID ? kStatus_NoError : kStatus_ChunkNotOurs;
}

int32_t CEffectType::GetChunk (int32_t instanceId, uint32_t chunkId, SFicPlugInChunk* chunk)
{
    if (chunk == nullptr)
        return kStatus_NullPointer;

    // The header is written before the base call, so the chunk carries these words even when that
    // call then returns an error.
    WriteChunkTypeWords (*chunk, fProductID, fTypeID, static_cast<int32_t> (chunkId));
    return CDSPProcessType::GetChunk (instanceId, chunkId, chunk);
}

int32_t CEffectType::SetChunk (int32_t instanceId, uint32_t chunkId, SFicPlugInChunk* chunk)
{
    const auto status = CheckChunkProduct (chunk);
    return status != kStatus_NoError ? status : CDSPProcessType::SetChunk (instanceId, chunkId, chunk);
}

int32_t CEffectType::CompareChunk (int32_t instanceId, SFicPlugInChunk* chunk, uint8_t* isEqual)
{
    const auto status = CheckChunkProduct (chunk);
    return status != kStatus_NoError ? status : CDSPProcessType::CompareChunk (instanceId, chunk, isEqual);
}

CDSPProcess* CEffectType::CreateProcessObject()
{
    // Calling an empty std::function would throw, hence the test before the call.
    return fProcessFactory ? fProcessFactory() : nullptr;
}
