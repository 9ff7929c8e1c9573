#pragma once

#include <cstdint>

//==============================================================================
/** The master bypass as its control value carries it: the one rule by which the
    bypass query, the render and everything else read it. A host value of 0 shows
    "On" on the control, so it bypasses the audio too.
*/
namespace MasterBypass
{
    constexpr int32_t kOnValue = INT32_MAX;
    constexpr int32_t kOffValue = INT32_MIN;

    constexpr bool IsOn (int32_t controlValue) noexcept    { return controlValue >= 0; }
    constexpr int32_t ValueOf (bool on) noexcept          { return on ? kOnValue : kOffValue; }
}

static_assert (MasterBypass::IsOn (0) && ! MasterBypass::IsOn (-1), "0 bypasses");
