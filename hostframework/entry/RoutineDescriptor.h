#pragma once

#include "abi/RoutineSelectors.h"

#include <cstdint>

//==============================================================================
/** What _PI_GetRoutineDescriptor does: sets `routine` to the routine of the
    selector and answers 0; for a selector that is not served (those the table
    marks so, and 174 and above) the routine is null and the answer -9007. A null
    `routine` answers -9013.

    Each routine passes the host's arguments to its group request, inside the group
    lock when the selector's lock rule says so at the current lock level. A routine
    called while there is no group (before the module is opened, after it is
    closed) answers -7026 and touches nothing. Constant routines answer 0 without
    the group.
*/
int32_t GetRoutineDescriptor (uint32_t selector, RoutinePtr* routine) noexcept;

/** Whether a routine with this lock rule takes the lock at the current level. */
bool RoutineTakesGroupLock (ELockRule rule) noexcept;
