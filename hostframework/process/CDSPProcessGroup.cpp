/*
 * Owns the DSP objects that instances run on, from creation to release, and answers the host's
 * questions about their load. Initialize makes three lists and hands them to the DSP types as
 * plain pointers; the first list holds the objects the group owns. CreateAndAttachProcessDSP adds
 * an object to it, and DeleteProcessInstance releases those whose user count has fallen to 0. On
 * destruction the types go before the lists, because types and instances still point to both. Load
 * and total queries add up what the types report.
 */
#include "process/CDSPProcessGroup.h"

#include "dsp/DSPHostMessages.h"
#include "dsp/DsiShim.h"
#include "dsp/ProcessDSPFactory.h"
#include "process/CDSPProcess.h"
#include "process/CDSPProcessType.h"
#include "util/CEngineError.h"
#include "util/DSPManagerInterface.h"
#include "util/ErrorChecks.h"
#include "util/OutArgument.h"

#include "dsp_interface/DSPInterface.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
    constexpr int32_t kInfoGroupName = 1;
    constexpr int32_t kInfoDSPUsage = 4;
    constexpr int32_t kMaxInfoNameLength = 15;
    constexpr int32_t kDSPSideMarker = 0x47892354;
    constexpr int32_t kBudgetWord = 17;   // the word at byte 68 of the information record
    constexpr int16_t kCodeResourceIndex = 1;

    /** Runs a request of the COM face: nothing it throws may reach the host. */
    template <typename Request>
    int32_t guarded (Request&& request) noexcept
    {
        try
        {
            return request();
        }
        catch (...)
        {
            return kStatus_Unexpected;
        }
    }

    /** Gives a DSP's card resources back; a host that refuses cannot stop the release. */
    void detachQuietly (CDSP& dsp) noexcept
    {
        try
        {
            dsp.DetachDSP();
        }
        catch (...)
        {
        }
    }
}

CDSPProcessGroup::CDSPProcessGroup()
    : DOA::CDelegatingUnknown<IProcessGroup> (this)
{
}

CDSPProcessGroup::~CDSPProcessGroup()
{
    // The types and their instances go first: they hold the lists and the DSPs.
    try
    {
        // Nothing may leave a destructor, so a failure here is swallowed and the lists are still
        // taken down.
        DeleteTypes();
    }
    catch (...)
    {
    }

    DeleteLists();
}

int32_t CDSPProcessGroup::Initialize()
{
    try
    {
        fDSPList = std::make_unique<PtrArray<CDSP>>();
        fSecondList = std::make_unique<PtrArray<CDSP>>();
        fThirdList = std::make_unique<PtrArray<CDSP>>();
        ThrowIfError (_InitSADriver());
        CProcessGroup::Initialize();
        // Runs after the base has initialised, so the types the group has by then receive the
        // lists. Types of other classes are passed over.
        HandListsToTypes();
    }
    catch (...)
    {
        // Resets all three lists, so a failed start leaves none behind and the destructor's own
        // DeleteLists finds nothing more to do.
        DeleteLists();
        throw;
    }

    return kStatus_NoError;
}

void CDSPProcessGroup::HandListsToTypes()
{
    for (auto* type : GetTypes())
    {
        if (auto* dspType = dynamic_cast<CDSPProcessType*> (type))
        {
            dspType->SetSecondDSPList (fSecondList.get());
            dspType->SetThirdDSPList (fThirdList.get());
            dspType->SetDSPList (fDSPList.get());
            dspType->SetDSPGroup (this);
        }
    }
}

void CDSPProcessGroup::DeleteLists() noexcept
{
    if (fDSPList != nullptr)
    {
        // Card resources go back while the objects still exist; deletion follows in a second pass.
        for (auto* dsp : *fDSPList)
            detachQuietly (*dsp);

        // The group is the DSP objects' only owner: nothing else deletes them.
        try
        {
            fDSPList->DeleteAll();
        }
        catch (...)
        {
        }
    }

    fDSPList.reset();
    fSecondList.reset();
    fThirdList.reset();
}

// Compares addresses only and never looks into the object, so it may be asked about a pointer
// whose object is already gone.
bool CDSPProcessGroup::KeepsDSP (const CDSP* dsp) const noexcept
{
    if (fDSPList == nullptr)
        return false;

    for (auto* kept : *fDSPList)
        if (kept == dsp)
            return true;

    return false;
}

int32_t CDSPProcessGroup::DeleteProcessInstance (uint32_t typeId, int32_t instanceId)
{
    // The base deletes the instance first; only then do the user counts show which DSPs nobody
    // uses any more.
    const auto status = CProcessGroup::DeleteProcessInstance (typeId, instanceId);

    if (status != kStatus_NoError || fDSPList == nullptr)
        return status;

    // Collected first and released afterwards, because ReleaseDSPObject removes entries from the
    // very list this loop walks.
    std::vector<CDSP*> unused;

    for (auto* dsp : *fDSPList)
    {
        // A negative count means more detaching than attaching. The call ends here, before a
        // single DSP is released.
        if (dsp->GetUserCount() < 0)
            return kStatus_DSPUserCount;

        if (dsp->GetUserCount() == 0)
            unused.push_back (dsp);
    }

    int32_t hookStatus = kStatus_NoError;

    for (auto* dsp : unused)
        hookStatus = ReleaseDSPObject (dsp);

    return hookStatus;
}

int32_t CDSPProcessGroup::ReleaseDSPObject (CDSP* dsp)
{
    // Makes a repeated release harmless, and also covers the time before Initialize: the three
    // lists exist together or not at all, so the removals below need no null checks.
    if (! KeepsDSP (dsp))
        return kStatus_NoError;

    // No list may keep naming the object once it is gone.
    fDSPList->Remove (dsp);
    fSecondList->Remove (dsp);
    fThirdList->Remove (dsp);

    // Deletion waits until this function returns, so the hook still gets a live object, already
    // detached, and the object is deleted even if the hook throws.
    const std::unique_ptr<CDSP> released (dsp);
    detachQuietly (*dsp);
    return OnDSPReleased (*dsp);
}

DSIDSPRecord* CDSPProcessGroup::AllocateCardDSP()
{
    return FirstDSPWithoutClient();
}

int32_t CDSPProcessGroup::OnDSPReleased (CDSP&)
{
    return kStatus_NoError;
}

int32_t CDSPProcessGroup::GetGroupInfo (int32_t code, int16_t value, void* answer)
{
    // Unknown codes are refused before the pointer is looked at, so such a code with a null answer
    // gives kStatus_Refused, not kStatus_NullPointer.
    if (code != kInfoGroupName && code != kInfoDSPUsage)
        return kStatus_Refused;

    if (answer == nullptr)
        return kStatus_NullPointer;

    if (code == kInfoDSPUsage)
    {
        *static_cast<int32_t*> (answer) = GetDSPUsagePercent (value);
        return kStatus_NoError;
    }

    GetGroupName (static_cast<char*> (answer), kMaxInfoNameLength);
    return kStatus_NoError;
}

int32_t CDSPProcessGroup::GetDSPUsagePercent (int32_t dspId)
{
    double sum = 0.0;

    for (auto* type : GetTypes())
        sum += type->GetDSPLoadOn (dspId);

    // Caps the sum, then rounds by adding a half and truncating: 42.6 becomes 43.1 and answers 43,
    // while 130 is capped to 100 and answers 100.
    return static_cast<int32_t> (std::min (sum, 100.0) + 0.5);
}

int32_t CDSPProcessGroup::ReservedGroupQuery (int32_t* value, char** text)
{
    return guarded ([&] { return CProcessGroupInterface::ReservedGroupQuery (value, text); });
}

int32_t CDSPProcessGroup::LookUpGroupCode (int16_t code, int32_t* flag, int32_t count, uint32_t* value)
{
    return guarded ([&] { return CProcessGroupInterface::LookUpGroupCode (code, flag, count, value); });
}

int32_t CDSPProcessGroup::NonDelegatingQueryInterface (const DOA::InterfaceId& id, void** out)
{
    return QueryAmong (id, out, { { IID_IProcessGroup, static_cast<IProcessGroup*> (this) } });
}

//==============================================================================
int16_t CDSPProcessGroup::GetDSPBudget (DSIDSPRecord* dsp)
{
    const auto sampleRate = GetSampleRate();

    // No sample rate yet means no budget; the early return also prevents a division by zero.
    if (sampleRate == 0)
        return 0;

    DSIDSPInfo info {};
    DsiShimGetDSPInfoRecord (dsp, &info);
    // Half the word, shared out per sample: 96,000,000 at a rate of 48,000 gives 48,000,000 /
    // 48,000 = 1000. The result must fit 16 bits.
    return static_cast<int16_t> ((info.words[kBudgetWord] / 2) / sampleRate);
}

void CDSPProcessGroup::GetDSPTotals (int16_t* first, int16_t* second, CDSP* dsp)
{
    int16_t firstTotal = 0;
    int16_t secondTotal = 0;

    for (auto* type : GetTypes())
    {
        if (auto* dspType = dynamic_cast<CDSPProcessType*> (type))
        {
            int16_t typeFirst = 0;
            int16_t typeSecond = 0;
            dspType->GetDSPShellCounts (&typeFirst, &typeSecond, dsp);
            firstTotal = static_cast<int16_t> (firstTotal + typeFirst);
            secondTotal = static_cast<int16_t> (secondTotal + typeSecond);
        }
    }

    WriteAnswer (first, firstTotal);
    WriteAnswer (second, secondTotal);
}

int32_t CDSPProcessGroup::ReservedDSPRequestA (int16_t, int32_t, DSIDSPRecord*)
{
    return kStatus_NoError;
}

int32_t CDSPProcessGroup::ReservedDSPRequestB (int32_t, int32_t)
{
    return kStatus_NoError;
}

CProcessDSP* CDSPProcessGroup::CreateDSPObject (int32_t, int32_t, DSIDSPRecord* dsp)
{
    // Ownership passes to the caller as a raw pointer; CreateAndAttachProcessDSP wraps it again at
    // once. An override must likewise return an object that can be deleted.
    return GetNewCProcessDSP (dsp).release();
}

int32_t CDSPProcessGroup::CreateAndAttachProcessDSP (DSIDSPRecord* dsp, CProcessDSP** object, int32_t a, int32_t b)
{
    // Cleared first, so a caller that catches an exception does not find an old pointer here.
    WriteAnswer<CProcessDSP*> (object, nullptr);
    int32_t cardType = 0;
    int32_t coreType = 0;
    DsiShimGetCardTypeFromDSP (dsp, &cardType);
    DsiShimGetDSPCoreType (dsp, &coreType);

    // The answer is not checked as a status: it is handed to LoadShellCode below as its first
    // argument.
    const auto code = ReservedDSPRequestA (static_cast<int16_t> (cardType), coreType, dsp);
    std::unique_ptr<CProcessDSP> made (CreateDSPObject (cardType, coreType, dsp));

    if (made == nullptr || fDSPList == nullptr)
        throw CEngineError (kStatus_NullPointer);

    auto* created = made.get();
    fDSPList->Add (created);
    // The unique_ptr lets go only after Add has succeeded; if Add throws, the object is still
    // deleted.
    made.release();
    bool isAttached = false;

    try
    {
        created->AttachDSP (dsp);
        created->SetOwnerData (b);
        isAttached = true;
        // The announcement needs the DSP id, so it follows the attachment; a refusal throws and
        // undoes the steps above.
        ThrowIfFailed (AnnounceProcessDSP (a, b, created->GetDSPId()));
        created->LoadShellCode (static_cast<int16_t> (code), kCodeResourceIndex);
    }
    catch (...)
    {
        if (isAttached)
            detachQuietly (*created);

        // Taken off the list before it is deleted, so DeleteLists cannot meet the dead object
        // later.
        fDSPList->Remove (created);
        delete created;
        throw;
    }

    WriteAnswer (object, created);
    return kStatus_NoError;
}

int32_t CDSPProcessGroup::AnnounceProcessDSP (int32_t hostWord, int32_t ownerData, int32_t dspId) const
{
    // The leading :: selects the free function; without it the member of the same name would hide
    // it.
    return ::AnnounceProcessDSP (GetHostCallback(), hostWord, ownerData, dspId);
}

int32_t CDSPProcessGroup::AskDSPManagerAboutGroup (int32_t* answer)
{
    // Without a DSP manager the caller gets 0 and success, so a missing manager does not count as
    // an error.
    WriteAnswer (answer, 0);
    auto* manager = GetDSPManagerInterface();
    return manager != nullptr ? manager->QueryGroup (this, answer) : kStatus_NoError;
}

int32_t CDSPProcessGroup::TellDSPManager (int32_t value)
{
    auto* manager = GetDSPManagerInterface();
    return manager != nullptr ? manager->NotifyGroup (value) : kStatus_NoError;
}

bool CDSPProcessGroup::HasInstanceWithId (int32_t instanceId)
{
    for (auto* type : GetTypes())
        if (dynamic_cast<CDSPProcessType*> (type) != nullptr && type->FindInstanceById (instanceId) != nullptr)
            return true;

    return false;
}

int32_t CDSPProcessGroup::IsDSPUsable (CDSP*)
{
    return 1;
}

int32_t CDSPProcessGroup::GetHostWords (int32_t* first, int32_t* second, uint32_t typeId, int32_t instanceId, int32_t value)
{
    // The second word is input as well as output: a caller that puts kDSPSideMarker there asks for
    // the instance's DSP word, and other calls go to the base.
    if (second == nullptr || *second != kDSPSideMarker)
        return CProcessGroup::GetHostWords (first, second, typeId, instanceId, value);

    auto& type = GetTypeByIdOrThrow (typeId);

    // The cast gives null both for an unknown instance and for one that is not a CDSPProcess; the
    // marker then stays in place and the status is still success.
    if (auto* process = dynamic_cast<CDSPProcess*> (type.FindInstanceById (instanceId)))
        *second = process->GetDSPWord();

    return kStatus_NoError;
}
