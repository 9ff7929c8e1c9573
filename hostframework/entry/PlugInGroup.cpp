/*
 * Keeps the module's single process group behind one atomic pointer, which creation sets and
 * deletion empties. An adapter object offers the same group to the DSP side; it looks the group up
 * at each call, so it can stay registered while groups come and go.
 */
#include "entry/PlugInGroup.h"

#include "abi/EngineStatus.h"
#include "dsp/GroupForDSP.h"
#include "entry/CScopedRoutineGuard.h"
#include "process/ProcessGroupFactory.h"
#include "process/CProcessGroupInterface.h"
#include "util/CallCatchingEngineErrors.h"

#include <atomic>
#include <memory>

namespace
{
    std::atomic<CProcessGroupInterface*> plugInGroup { nullptr };

    /** The module's group as the DSP side sees it: whichever group exists now. */
    class ModuleGroupForDSP final : public IGroupForDSP
    {
    public:
        int32_t QueryGroup (int32_t code, int16_t value, void* answer) override
        {
            auto* group = GetPlugInGroup();
            return group != nullptr ? group->GetGroupInfo (code, value, answer) : kStatus_NotAvailable;
        }

        bool IsGroupLockOn() override
        {
            // Answers from the group's existence and the lock level, not from whether the lock is
            // held at this moment.
            return GetPlugInGroup() != nullptr && CProcessGroupInterface::GetGroupLockLevel() != 0;
        }

        void EnterGroupLock() override
        {
            if (auto* group = GetPlugInGroup())
                group->EnterGroupLock();
        }

        void LeaveGroupLock() override
        {
            if (auto* group = GetPlugInGroup())
                group->LeaveGroupLock();
        }
    };

    ModuleGroupForDSP moduleGroupForDSP;
}

CProcessGroupInterface* GetPlugInGroup() noexcept
{
    return plugInGroup.load();
}

int32_t NewPlugInGroup() noexcept
{
    if (GetPlugInGroup() != nullptr)
        return kStatus_NoError;

    // Registered before the group is made, so that the DSP side can already reach it during
    // Initialize.
    SetGroupForDSP (&moduleGroupForDSP);

    return CallCatchingEngineErrors ([]
    {
        std::unique_ptr<CProcessGroupInterface> group (CreateNewProcessGroup());

        if (group == nullptr)
            return kStatus_GroupNotCreated;

        // The group is reachable while it initialises (its types ask it for the
        // group-wide values), and only stays so when initialising succeeds.
        plugInGroup.store (group.get());

        try
        {
            group->Initialize();
        }
        catch (...)
        {
            // Emptied before the rethrow, because unwinding destroys the object through `group`
            // and the pointer would dangle.
            plugInGroup.store (nullptr);
            throw;
        }

        // From here on plugInGroup is the owner, and DeletePlugInGroup does the deleting.
        group.release();
        return kStatus_NoError;
    }, EOutOfMemoryAnswer::kUnexpected);
}

void DeletePlugInGroup() noexcept
{
    try
    {
        const CScopedRoutineGuard guard (CScopedRoutineGuard::GetGuardWord());
        // The exchange empties the pointer before the destructor runs, so lookups made meanwhile
        // get null instead of a group half destroyed.
        delete plugInGroup.exchange (nullptr);
    }
    catch (...)
    {
        // Closing goes on whatever the group's destruction threw.
    }
}

