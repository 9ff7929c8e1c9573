/*
 * Runs one prepared request with an optional guard and the group lock around it, and brings back a
 * status where the request throws.
 */
#include "entry/GroupFuncExecutor.h"

#include "entry/CScopedRoutineGuard.h"
#include "util/CallCatchingEngineErrors.h"

#include <optional>

int32_t ExecuteGroupFunc (CProcessGroupInterface& group, const SGenFuncRetLong& call, bool guardFlag, bool lockFlag) noexcept
{
    // Decided once, so that entering and leaving stay paired even if the lock level changes while
    // the call runs.
    const bool locks = lockFlag && CProcessGroupInterface::GetGroupLockLevel() != 0;

    if (locks)
        group.EnterGroupLock();

    std::optional<CScopedRoutineGuard> guard;

    if (guardFlag)
        guard.emplace (CScopedRoutineGuard::GetGuardWord());

    const auto result = CallCatchingEngineErrors ([&call] { return call.Run(); });
    // The guard ends before the lock is left, so its whole life lies inside the lock.
    guard.reset();

    if (locks)
        group.LeaveGroupLock();

    return result;
}

int32_t ExecuteGroupFuncLocked (CProcessGroupInterface& group, const SGenFuncRetLong& call, bool guardFlag) noexcept
{
    return ExecuteGroupFunc (group, call, guardFlag, true);
}

int32_t ExecuteGroupFuncUnlocked (CProcessGroupInterface& group, const SGenFuncRetLong& call, bool guardFlag) noexcept
{
    return ExecuteGroupFunc (group, call, guardFlag, false);
}
