#pragma once

#include <cmath>
#include <cstdint>

//==============================================================================
/** How a plug-in parameter's normalised value (0..1) travels as a host control
    value (the full signed 32-bit range): the one mapping that the adapter and
    every host that sets the adapter's controls share.

    0.0 is -2147483648, 1.0 is 2147483647 and 0.5 is 0; every host value maps back
    into 0..1.
*/

constexpr double kControlValueSpan = 4294967295.0;
constexpr double kControlValueOffset = 2147483648.0;

/** v * 4294967295 - 2147483648 in double precision, saturated to 32 bits and
    rounded to the nearest whole number, a half to the even neighbour. NaN counts
    as 0.0.
*/
inline int32_t NormalisedToControlValue (float normalised) noexcept
{
    const auto scaled = static_cast<double> (normalised) * kControlValueSpan - kControlValueOffset;

    if (! (scaled > -kControlValueOffset))
        return INT32_MIN;

    if (scaled > static_cast<double> (INT32_MAX))
        return INT32_MAX;

    auto rounded = std::floor (scaled);
    const auto rest = scaled - rounded;

    if (rest > 0.5 || (rest == 0.5 && std::fmod (rounded, 2.0) != 0.0))
        rounded += 1.0;

    return static_cast<int32_t> (rounded);
}

/** (x + 2147483648) / 4294967295 in double precision, then rounded to float. */
inline float ControlValueToNormalised (int32_t value) noexcept
{
    return static_cast<float> ((static_cast<double> (value) + kControlValueOffset) / kControlValueSpan);
}
