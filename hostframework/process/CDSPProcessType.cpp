/*
 * Bridges the host's COM-style process type interface and the group's DSP bookkeeping. Interface
 * calls that can throw run inside a wrapper that turns exceptions into status codes, while the
 * virtual methods behind them may throw freely. An instance is built, listed, wired, then
 * registered and activated with the DSP manager, and each failed step undoes the ones before it.
 * DSP objects are built by the group on a free DSP and recorded in lists shared through raw
 * pointers, so the group and its lists must be set before DSP objects can be made or released.
 */
#include "process/CDSPProcessType.h"

#include "abi/FourCharCode.h"
#include "dsp/CDSP.h"
#include "dsp/CProcessDSP.h"
#include "dsp/DsiShim.h"
#include "process/CDSPProcess.h"
#include "process/CDSPProcessGroup.h"
#include "util/CallCatchingEngineErrors.h"
#include "util/CEngineError.h"
#include "util/DSPManagerInterface.h"
#include "util/OutArgument.h"
#include "util/PlugInModule.h"

#include <algorithm>
#include <utility>

namespace
{
    /** Runs a request of the COM face: nothing it throws reaches the host. */
    template <typename Request>
    int32_t guarded (Request&& request) noexcept
    {
        // The wrapper is noexcept, so an exception that got past this call would end the host
        // process. The second argument only selects what running out of memory answers.
        return CallCatchingEngineErrors (std::forward<Request> (request), EOutOfMemoryAnswer::kUnexpected);
    }
}

// The delegating base is built before CUnknown, following the order in which the class names its
// bases. Its constructor can keep this pointer but must not call into CUnknown through it.
CDSPProcessType::CDSPProcessType() : DOA::CDelegatingUnknown<IProcessType2> (this) {}

// Virtual calls made from here reach this class's versions at most, because a subclass's part is
// already destroyed. Clean-up that needs a subclass override has to happen earlier.
CDSPProcessType::~CDSPProcessType()
{
    // While the type is whole: its instances hold its interface.
    DeleteAllInstances();
}

int32_t CDSPProcessType::NonDelegatingQueryInterface (const DOA::InterfaceId& id, void** out)
{
    // The cast picks the interface base, whose address can differ from the start of the object.
    // Both ids answer this one pointer.
    auto* face = static_cast<IProcessType2*> (this);
    return QueryAmong (id, out, { { IID_IProcessType, face }, { IID_IProcessType2, face } });
}

//==============================================================================
int32_t CDSPProcessType::ReleaseDSP (CDSP* dsp)
{
    return guarded ([&] { return DeleteDSP (dsp); });
}

int32_t CDSPProcessType::AcquireDSP (CDSP** dsp, int32_t flags)
{
    return guarded ([&] { return FindOrCreateDSP (dsp, flags); });
}

int32_t CDSPProcessType::GetTypeNameOfIndex (int32_t index, char* text)
{
    return guarded ([&] { return GetTypeName (index, text); });
}

int32_t CDSPProcessType::CheckDSP (CDSP* dsp)
{
    // A missing group counts as a refusal, so the DSP is dropped then too. The answer is the same
    // whether or not anything was dropped.
    return guarded ([&]
    {
        // A DSP the group no longer accepts is dropped from the type's list.
        if (fDSPGroup == nullptr || fDSPGroup->IsDSPUsable (dsp) == 0)
            DropDSP (dsp);

        return kStatus_NoError;
    });
}

int32_t CDSPProcessType::GetUsableDSP (CDSP** dsp)
{
    return guarded ([&]
    {
        if (fDSPList != nullptr)
        {
            // The first DSP in list order that passes both tests wins: room for the instance's
            // outputs and room for its shells. A new DSP is placed only after the whole list has
            // been refused.
            for (auto* candidate : *fDSPList)
            {
                if (CanDSPTakeInstance (candidate) && HasRoomForShell2 (candidate))
                {
                    WriteAnswer (dsp, candidate);
                    // The cast gives both return statements of the lambda the same type, which
                    // return type deduction demands.
                    return static_cast<int32_t> (kStatus_NoError);
                }
            }
        }

        return CreateDSP (dsp);
    });
}

void* CDSPProcessType::GetGroupRecord()
{
    // The pointer leaves as void*, so a receiver must cast it back to CDSPProcessGroup* and not to
    // one of its bases, whose address may differ.
    return fDSPGroup;
}

int32_t CDSPProcessType::GetTypeID (int32_t* typeId)
{
    WriteAnswer (typeId, FourCC ("swDS"));

    return kStatus_NoError;
}

int32_t CDSPProcessType::GroupRequestA (int32_t first, int32_t second)
{
    return guarded ([&]
    {
        return fDSPGroup != nullptr ? fDSPGroup->ReservedDSPRequestB (first, second) : static_cast<int32_t> (kStatus_NotAvailable);
    });
}

int32_t CDSPProcessType::GroupRequestB (int16_t code, int32_t* answer, int32_t count, void* buffer)
{
    return guarded ([&]
    {
        // Cleared before the group is looked at, so a caller finds 0 here even when there is no
        // group.
        WriteAnswer (answer, 0);

        if (fDSPGroup == nullptr)
            return static_cast<int32_t> (kStatus_NotAvailable);

        // The count becomes the group's `value` argument, cut to 16 bits. With code 4 it therefore
        // names the DSP whose load is wanted.
        return fDSPGroup->GetGroupInfo (code, static_cast<int16_t> (count), buffer);
    });
}

//==============================================================================
int32_t CDSPProcessType::NewInstance (int32_t* instanceId)
{
    int32_t id = 0;
    const auto status = CProcessType::NewInstance (&id);

    // Written before registration, so a caller can receive an id although the manager then refuses
    // and the instance is removed. The id counts only when the status is kStatus_NoError.
    WriteAnswer (instanceId, id);

    auto* process = dynamic_cast<CDSPProcess*> (FindInstanceById (id));

    if (status != kStatus_NoError || process == nullptr || IsOpenedByWinPlugInOpen())
        return status;

    return RegisterWithManager (*process);
}

// Expects an instance that is already listed and wired. Every failure path ends in Unmake, so the
// caller must not touch the process after a status other than kStatus_NoError.
int32_t CDSPProcessType::RegisterWithManager (CDSPProcess& process)
{
    auto* manager = GetDSPManagerInterface();

    if (manager == nullptr)
    {
        Unmake (process);
        return kStatus_NoDSPManager;
    }

    auto* face = static_cast<IProcess2*> (&process);

    if (const auto status = manager->RegisterProcess (face); status != 0)
    {
        Unmake (process);
        return status;
    }

    // From here on, deleting the instance includes unregistering it. A refused activation takes
    // the flag back below, before the instance is unmade.
    process.SetRegistered (true);

    if (const auto status = manager->ActivateProcess (face); status != 0)
    {
        manager->UnregisterProcess (face);
        process.SetRegistered (false);
        Unmake (process);
        return status;
    }

    return kStatus_NoError;
}

int32_t CDSPProcessType::CreateInstance (int32_t* instanceId)
{
    auto* process = CreateProcessObject();

    if (process == nullptr)
        return kStatus_NullPointer;

    // Chosen before the new object joins the list, so the search sees earlier instances only.
    const auto id = SmallestFreeId();

    try
    {
        AddInstance (process);
    }
    catch (...)
    {
        // The object did not make it into the list, so it is deleted directly. Once AddInstance
        // has succeeded, undoing goes through Unmake instead.
        delete process;
        throw;
    }

    WriteAnswer (instanceId, id);

    try
    {
        Wire (*process, id);
    }
    catch (...)
    {
        Unmake (*process);
        throw;
    }

    return kStatus_NoError;
}

// Ids start at 1 and gaps are filled again: with 1, 2 and 4 in use the answer is 3. Each candidate
// costs a lookup among the instances.
int32_t CDSPProcessType::SmallestFreeId() const
{
    int32_t candidate = 1;

    while (FindInstanceById (candidate) != nullptr)
        ++candidate;

    return candidate;
}

// Owner, type link, type number and id are in place when Initialize runs, while the sample rate
// and the second type word follow it. An override of Initialize cannot count on those last two.
void CDSPProcessType::Wire (CDSPProcess& process, int32_t id)
{
    process.SetOwner (this);
    process.SetTypeLink (this);
    process.SetTypeNumber (GetTypeNumber());
    process.SetId (static_cast<int16_t> (id));
    process.Initialize();
    process.SetSampleRate (GetSampleRate());
    process.SetTypeWord2 (GetTypeWord2());
}

void CDSPProcessType::Unmake (CDSPProcess& process)
{
    process.PrepareForDeletion();
    RemoveInstance (&process);
}

int32_t CDSPProcessType::DeleteInstance (int32_t instanceId)
{
    if (auto* process = dynamic_cast<CDSPProcess*> (FindInstanceById (instanceId)))
    {
        process->ResetPlugInSpec();
        // Fetched while the instance still exists, for the release after unregistering. DeleteDSP
        // does nothing if the object still has users.
        auto* dsp = process->GetProcessDSP();

        try
        {
            UnregisterFromManager (*process);

            if (dsp != nullptr)
                DeleteDSP (dsp);
        }
        catch (...)
        {
            // The instance goes in every case, so that the group's count stays true.
            CProcessType::DeleteInstance (instanceId);
            // Passes the first failure on once the instance is gone, so a caller that sees an
            // error must not delete the same id again.
            throw;
        }
    }

    return CProcessType::DeleteInstance (instanceId);
}

void CDSPProcessType::UnregisterFromManager (CDSPProcess& process)
{
    // The flag is cleared before the manager is called, so a call that throws is not repeated by a
    // second attempt.
    if (! process.IsRegistered())
        return;

    // A manager that went away has nothing left to unregister.
    process.SetRegistered (false);
    auto* manager = GetDSPManagerInterface();

    if (manager == nullptr)
        return;

    auto* face = static_cast<IProcess2*> (&process);
    manager->DeactivateProcess (face);
    manager->UnregisterProcess (face);
}

// Instances without a DSP object add nothing. With loads of 12.5 and 20.0 on DSP 3 and 5.0 on DSP
// 4, asking for 3 gives 32.5. Rounding and the limit of 100 are left to the group.
double CDSPProcessType::GetDSPLoadOn (int32_t dspId)
{
    double sum = 0.0;

    for (auto* instance : GetInstances())
        if (auto* process = dynamic_cast<CDSPProcess*> (instance))
            if (auto* dsp = process->GetProcessDSP(); dsp != nullptr && dsp->GetDSPId() == dspId)
                sum += process->GetDSPValue();

    return sum;
}

// While a subclass does not override this, CreateInstance answers kStatus_NullPointer and lists
// nothing.
CDSPProcess* CDSPProcessType::CreateProcessObject()
{
    return nullptr;
}

//==============================================================================
void CDSPProcessType::GetDSPShellRange (int16_t* first, int16_t* last)
{
    WriteAnswer<int16_t> (first, 0);
    WriteAnswer<int16_t> (last, 0);
}

void CDSPProcessType::GetDSPLimits (int32_t* first, int32_t* second, int32_t* third, int32_t* fourth)
{
    WriteAnswer (first, 1);
    WriteAnswer (second, 1);
    WriteAnswer (third, 0);
    WriteAnswer (fourth, 0);
}

// A negative count is not unused, so DeleteDSP leaves such an object alone.
bool CDSPProcessType::IsDSPUnused (const CDSP& dsp) noexcept
{
    return dsp.GetUserCount() == 0;
}

namespace
{
    bool contains (const PtrArray<CDSP>* list, const CDSP* dsp)
    {
        return list != nullptr && std::find (list->begin(), list->end(), dsp) != list->end();
    }
}

int32_t CDSPProcessType::DeleteDSP (CDSP* dsp)
{
    // Only an object a DSP type made is released here; the group's other DSPs go
    // when the group releases them.
    if (dsp == nullptr || ! IsDSPUnused (*dsp) || fDSPGroup == nullptr || ! contains (fSecondDSPList, dsp))
        return kStatus_NoError;

    // Both ids are read first because ReleaseDSPObject deletes the object, and DSPRemoved needs
    // them afterwards. DSPRemoved runs whatever status the release gave.
    const auto dspId = dsp->GetDSPId();
    const auto cardId = dsp->GetCardId();
    const auto status = fDSPGroup->ReleaseDSPObject (dsp);
    DSPRemoved (dspId, cardId, dspId);
    return status;
}

void CDSPProcessType::DSPRemoved (int32_t dspId, int32_t cardId, int32_t)
{
    // A record is looked up only with a group present, so a non-null record below also means that
    // fDSPGroup can be used.
    auto* record = fDSPGroup != nullptr ? FindDSPByIds (dspId, cardId) : nullptr;
    intptr_t client = 0;

    // A client value that names no object the group keeps would lead a host
    // routine to an object that is gone.
    if (record != nullptr && DsiShimGetDSPClientVal (record, &client) == 0 && client != 0
        && ! fDSPGroup->KeepsDSP (reinterpret_cast<const CDSP*> (client)))
        DsiShimSetDSPClientVal (record, 0);
}

int32_t CDSPProcessType::FindOrCreateDSP (CDSP** dsp, int32_t)
{
    // No DSP-side object of this type is ever of a supported kind, so none is reused.
    return CreateProcessDSP (dsp, nullptr, nullptr);
}

int32_t CDSPProcessType::CreateProcessDSP (CDSP** dsp, int32_t* hostWord, int32_t* ownerData)
{
    // The outputs are filled before anything can fail for want of a group or a free DSP: the
    // object reads null, and the two description words are valid even when kStatus_NoDSPAvailable
    // is returned.
    WriteAnswer<CDSP*> (dsp, nullptr);
    int32_t word = 0;
    int32_t data = 0;
    GetDSPCodeDescription (&word, &data);
    WriteAnswer (hostWord, word);
    WriteAnswer (ownerData, data);

    if (fDSPGroup == nullptr || fSecondDSPList == nullptr)
        throw CEngineError (kStatus_NoDSPSideObject);

    auto* made = PlaceDSPObject (word, data);

    if (made == nullptr)
        return kStatus_NoDSPAvailable;

    fSecondDSPList->Add (made);
    WriteAnswer<CDSP*> (dsp, made);
    return kStatus_NoError;
}

// Uses the group without a check, so callers must have tested it, as CreateProcessDSP and
// CreateDSP do. Null is how a lack of free DSPs is told apart from a failed build, which throws.
CProcessDSP* CDSPProcessType::PlaceDSPObject (int32_t hostWord, int32_t ownerData)
{
    auto* record = fDSPGroup->AllocateCardDSP();

    if (record == nullptr)
        return nullptr;

    CProcessDSP* made = nullptr;
    fDSPGroup->CreateAndAttachProcessDSP (record, &made, hostWord, ownerData);
    return made;
}

void CDSPProcessType::GetDSPCodeDescription (int32_t* hostWord, int32_t* ownerData)
{
    // GetTypeID is virtual, so a subclass with its own id changes the announced host word without
    // overriding this method.
    int32_t typeId = 0;
    GetTypeID (&typeId);
    WriteAnswer (hostWord, typeId);
    WriteAnswer (ownerData, int32_t { GetTypeNumber() });
}

int32_t CDSPProcessType::ResetInstancesDSPState()
{
    struct SDSPStateReset { int16_t slot; int32_t count; };
    constexpr SDSPStateReset kReset { -1, 1 };
    int32_t reset = 0;

    for (auto* instance : GetInstances())
    {
        auto* process = dynamic_cast<CDSPProcess*> (instance);

        // Host word B decides, not the current slot. For three instances with words 0, 7 and 9,
        // the last two get slot -1 and the answer is 2.
        if (process != nullptr && process->GetHostWordB() != 0)
        {
            process->SetDSPSlot (kReset.slot);
            reset += kReset.count;
        }
    }

    return reset;
}

// Unlike CreateProcessDSP, this does not add the object to the second list, which is the one
// DeleteDSP goes by.
int32_t CDSPProcessType::CreateDSP (CDSP** dsp)
{
    WriteAnswer<CDSP*> (dsp, nullptr);

    if (fDSPGroup == nullptr || fDSPList == nullptr)
        throw CEngineError (kStatus_NoDSPSideObject);

    int32_t word = 0;
    int32_t data = 0;
    GetDSPCodeDescription (&word, &data);
    auto* made = PlaceDSPObject (word, data);

    if (made == nullptr)
        return kStatus_NoDSPAvailable;

    // The group keeps its objects in the list it handed over as the type's DSP
    // list, where the object is already; a list of the type's own takes it here.
    if (std::find (fDSPList->begin(), fDSPList->end(), made) == fDSPList->end())
        fDSPList->Add (made);

    WriteAnswer<CDSP*> (dsp, made);
    return kStatus_NoError;
}

void CDSPProcessType::DropDSP (CDSP* dsp)
{
    if (fDSPList != nullptr)
        fDSPList->Remove (dsp);
}

namespace
{
    /** The group's budget for the DSP on which `dsp` runs. */
    int32_t budgetOf (CDSPProcessGroup& group, CDSP* dsp)
    {
        return dsp != nullptr ? group.GetDSPBudget (dsp->GetDSP()) : 0;
    }
}

// With a budget of 4, instances with 0 and 2 outputs use 1 + 2 = 3 and another is accepted; one
// more with a single output makes 4, and the DSP is full. The newcomer's own outputs are not
// counted. A budget of 0, as without a sample rate, refuses everything.
bool CDSPProcessType::CanDSPTakeInstance (CDSP* dsp)
{
    if (fDSPGroup == nullptr || dsp == nullptr)
        return false;

    int32_t used = 0;

    for (auto* instance : GetInstances())
    {
        if (auto* process = dynamic_cast<CDSPProcess*> (instance); process != nullptr && process->GetProcessDSP() == dsp)
        {
            // Starts at 0, so an instance whose output count is not filled in still counts as 1.
            int16_t outputs = 0;
            GetNumOutputs (process->GetId(), &outputs);
            used += std::max<int32_t> (outputs, 1);
        }
    }

    return used < budgetOf (*fDSPGroup, dsp);
}

bool CDSPProcessType::HasRoomForShell (CDSP* dsp)
{
    if (fDSPGroup == nullptr || dsp == nullptr)
        return false;

    int16_t groupFirst = 0, groupSecond = 0, ownFirst = 0, ownSecond = 0;
    fDSPGroup->GetDSPTotals (&groupFirst, &groupSecond, dsp);
    GetDSPShellCounts (&ownFirst, &ownSecond, dsp);
    // The 16-bit counts are added as int, so the sum cannot wrap. The comparison is strict: counts
    // of 2, 1, 0 and 0 fit a budget of 4 but not one of 3.
    return groupFirst + groupSecond + ownFirst + ownSecond < budgetOf (*fDSPGroup, dsp);
}

// GetUsableDSP asks this method and not HasRoomForShell, so a subclass can tighten that search
// alone by overriding it.
bool CDSPProcessType::HasRoomForShell2 (CDSP* dsp)
{
    return HasRoomForShell (dsp);
}

void CDSPProcessType::GetDSPShellCounts (int16_t* first, int16_t* second, CDSP*)
{
    WriteAnswer<int16_t> (first, 0);
    WriteAnswer<int16_t> (second, 0);
}

bool CDSPProcessType::IsDSPTypeSupported (int32_t)
{
    return false;
}

int32_t CDSPProcessType::GetDSPGestalt()
{
    int32_t answer = 0;
    uint8_t buffer[16] {};
    // The status is ignored; without a group the answer is the 0 that GroupRequestB writes.
    GroupRequestB (static_cast<int16_t> (HasDSP321() ? 29 : 21), &answer, 10, buffer);
    return answer;
}
