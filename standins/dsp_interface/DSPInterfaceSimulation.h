#pragma once

#include <cstdint>

//==============================================================================
/** What a test sets up for the DSP interface stand-in, and what it can read back. */
namespace DSPInterfaceSimulation
{
    /** The driver starts again, answering 0. */
    void Reset();

    /** From now on, starting the driver answers `status`. */
    void SetInitSADriverStatus (int16_t status);
}
