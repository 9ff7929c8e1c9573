#include "process/CDSPProcessGroup.h"

#include "process/CDSPProcessType.h"
#include "util/ErrorChecks.h"

#include "dsp_interface/DSPInterface.h"

#include <algorithm>
#include <vector>

namespace
{
    constexpr int32_t kInfoGroupName = 1;
    constexpr int32_t kInfoDSPUsage = 4;
    constexpr int32_t kMaxInfoNameLength = 15;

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
        HandListsToTypes();
    }
    catch (...)
    {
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
        for (auto* dsp : *fDSPList)
            dsp->DetachDSP();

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
    const auto status = CProcessGroup::DeleteProcessInstance (typeId, instanceId);

    if (status != kStatus_NoError || fDSPList == nullptr)
        return status;

    std::vector<CDSP*> unused;

    for (auto* dsp : *fDSPList)
    {
        if (dsp->GetUserCount() < 0)
            return kStatus_DSPUserCount;

        if (dsp->GetUserCount() == 0)
            unused.push_back (dsp);
    }

    int32_t hookStatus = kStatus_NoError;

    for (auto* dsp : unused)
    {
        fDSPList->Remove (dsp);
        dsp->DetachDSP();
        hookStatus = OnDSPReleased (*dsp);
        delete dsp;
    }

    return hookStatus;
}

int32_t CDSPProcessGroup::OnDSPReleased (CDSP&)
{
    return kStatus_NoError;
}

int32_t CDSPProcessGroup::GetGroupInfo (int32_t code, int16_t value, void* answer)
{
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

    return static_cast<int32_t> (std::min (sum, 100.0) + 0.5);
}

int32_t CDSPProcessGroup::Request35 (int32_t* value, char** text)
{
    return guarded ([&] { return CProcessGroupInterface::Request35 (value, text); });
}

int32_t CDSPProcessGroup::Request136 (int16_t code, int32_t* flag, int32_t count, uint32_t* value)
{
    return guarded ([&] { return CProcessGroupInterface::Request136 (code, flag, count, value); });
}

int32_t CDSPProcessGroup::NonDelegatingQueryInterface (const DOA::InterfaceId& id, void** out)
{
    return QueryAmong (id, out, { { IID_IProcessGroup, static_cast<IProcessGroup*> (this) } });
}
