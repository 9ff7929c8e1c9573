#pragma once

#include "abi/RoutineSelectors.h"
#include "entry/RoutineDescriptor.h"
#include "process/CProcessGroupInterface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

//==============================================================================
/** The group factory of the entry tests: a test sets `make`, or gets a
    CTestProcessGroup; Calls counts the groups asked for.
*/
namespace EntryTestFactory
{
    void Set (std::function<CProcessGroupInterface*()> make);
    int Calls();

    /** Forgets the factory and the count, deletes any group, and resets the
        stand-ins, the host capability cache and the lock level.
    */
    void Reset();
}

/** Calls the routine of `Selector` as the host does: through the routine
    descriptor, with the routine's own argument types.
*/
template <uint32_t Selector, typename... Arguments>
int32_t callRoutine (Arguments... arguments)
{
    RoutinePtr routine = nullptr;
    EXPECT_EQ (GetRoutineDescriptor (Selector, &routine), 0);
    return reinterpret_cast<RoutineOf<Selector>> (routine) (arguments...);
}
