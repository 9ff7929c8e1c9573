/*
 * Lets DSP code reach the process group above it through one atomic pointer, shared by the queries
 * and the lock guard.
 */
#include "dsp/GroupForDSP.h"

#include "abi/EngineStatus.h"

#include <atomic>

namespace
{
    std::atomic<IGroupForDSP*> groupForDSP { nullptr };
}

void SetGroupForDSP (IGroupForDSP* group) noexcept
{
    groupForDSP.store (group);
}

int32_t QueryGroupForDSP (int32_t code, int16_t value, void* answer)
{
    auto* group = groupForDSP.load();
    return group != nullptr ? group->QueryGroup (code, value, answer) : kStatus_NotAvailable;
}

CDSPRoutineGuard::CDSPRoutineGuard()
{
    auto* group = groupForDSP.load();

    if (group != nullptr && group->IsGroupLockOn())
    {
        group->EnterGroupLock();
        // Remembered so that the destructor leaves the very lock entered here, even if the pointer
        // or the lock level changes meanwhile.
        fLockedGroup = group;
    }
}

CDSPRoutineGuard::~CDSPRoutineGuard()
{
    if (fLockedGroup != nullptr)
        fLockedGroup->LeaveGroupLock();
}
