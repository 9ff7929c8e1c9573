#pragma once

#include "host_extension/HostExtension.h"

#include <cstddef>
#include <vector>

//==============================================================================
/** What a test sets up for the host extension stand-in, and what it can read back. */
namespace HostExtensionSimulation
{
    /** Releases every handle, clears the call log and the keyboard map, sets the
        tick counter to 0 with a step of 1 per query and both error queries to 0.
    */
    void Reset();

    /** The ordinals called since the last reset, in order. */
    std::vector<int32_t> GetCallLog();

    void SetKeyDown (int keyCode, bool isDown);

    /** Sets the tick counter and how far it moves on each query. */
    void SetTicks (uint64_t now, uint64_t stepPerQuery);

    void SetHostBlock32 (const uint8_t (&block)[32]);

    void SetResourceError (int16_t error);
    void SetMemoryError (int16_t error);

    /** While set, every handle allocation fails. */
    void SetHandleAllocationFails (bool fails);

    std::size_t GetLiveHandleCount();
    bool IsHandleLocked (HostExt::Handle handle);
    bool IsHandlePurgeable (HostExt::Handle handle);
}
