#pragma once

#include <cstdint>

//==============================================================================
/** What a test sets up for the host engine stand-in, and what it can read back. */
namespace HostEngineSimulation
{
    /** Forgets every gestalt answer and every count. */
    void Reset();

    /** From now on, a capability query for `selector` returns `status` and, when
        that is 0, writes `answer`.
    */
    void SetGestalt (int32_t selector, int32_t status, intptr_t answer);

    /** How often `selector` was asked for since the last reset. */
    int GetGestaltQueryCount (int32_t selector);
}
