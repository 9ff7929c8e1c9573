#include "entry/GroupFuncExecutor.h"

#include "util/CallCatchingEngineErrors.h"

int32_t ExecuteGroupFunc (CProcessGroupInterface& group, const SGenFuncRetLong& call, bool lockFlag) noexcept
{
    const bool locks = lockFlag && CProcessGroupInterface::GetGroupLockLevel() != 0;

    if (locks)
        group.EnterGroupLock();

    const auto result = CallCatchingEngineErrors ([&call] { return call.Run(); });

    if (locks)
        group.LeaveGroupLock();

    return result;
}
