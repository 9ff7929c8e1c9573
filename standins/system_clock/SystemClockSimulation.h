#pragma once

#include <cstdint>
#include <optional>

//==============================================================================
/** What a test or the command-line host sets up for the clock stand-in. */
namespace SystemClockSimulation
{
    /** From now on the clock answers `seconds`; nothing lets it run again. */
    void Fix (std::optional<int64_t> seconds);

    /** The clock runs again. */
    inline void Reset()   { Fix (std::nullopt); }
}
