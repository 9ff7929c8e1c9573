#pragma once

#include "process/CProcessGroupInterface.h"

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
