/*
 * Maps natural values onto the full signed 32-bit range and back, for linear, piecewise and
 * logarithmic controls. Towards the host, a value is clamped to its range, scaled by spanPosition
 * or by summed segment fractions, and then saturated by TruncateToControlValue, directly or
 * through RoundToControlValue. The way back starts from the value's fraction of the range. The
 * logarithmic pair reuses the linear conversions on the logarithms of the bounds.
 */
#include "util/ControlValueConversions.h"

#include "host_extension/HostExtension.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace
{
    constexpr double kSpan = 4294967295.0;
    constexpr double kOffset = 2147483648.0;

    // std::clamp needs its low bound first, so ordering the two lets a range run downwards, such
    // as 10 to 0. A NaN x comes back as NaN.
    double clampBetween (double x, double a, double b) noexcept
    {
        return std::clamp (x, std::min (a, b), std::max (a, b));
    }

    /** The host value of a position t (0..1 in a well-formed range) between two bounds. */
    double spanPosition (double x, double min, double max) noexcept
    {
        // The bounds must differ, or this divides by zero; callers check that first.
        return kSpan * (x - min) / (max - min) - kOffset;
    }

    double safeLog (double x) noexcept
    {
        return x > 0.0 ? std::log (x) : 0.0;
    }

    /** The segment i with breakpoints[i] <= x <= breakpoints[i + 1], or -1. */
    int32_t segmentHolding (double x, const double* breakpoints, int32_t count) noexcept
    {
        // Reads breakpoints[count], so the table needs count + 1 ascending entries. An x on a
        // shared breakpoint belongs to the lower segment; NaN fits none.
        for (int32_t i = 0; i < count; ++i)
            if (breakpoints[i] <= x && x <= breakpoints[i + 1])
                return i;

        return -1;
    }
}

int32_t TruncateToControlValue (double d) noexcept
{
    // The limits are tested before the cast, because casting NaN or an out-of-range double to
    // int32_t is undefined.
    if (std::isnan (d) || d <= static_cast<double> (kControlValueMin))
        return kControlValueMin;

    if (d >= static_cast<double> (kControlValueMax))
        return kControlValueMax;

    return static_cast<int32_t> (d);
}

int32_t RoundToControlValue (double d) noexcept
{
    // Halves go up: 2.5 gives 3 and -2.5 gives -2.
    return TruncateToControlValue (std::floor (d + 0.5));
}

double ControlValueFraction (int32_t value) noexcept
{
    return (static_cast<double> (value) + kOffset) / kSpan;
}

int32_t ControlValueToLong (int32_t value, int32_t min, int32_t max) noexcept
{
    // Working in double keeps max - min from overflowing 32 bits. In 0 to 10, value 0 has a
    // fraction just over 0.5 and gives 5.
    const double low = min;
    return RoundToControlValue (low + (static_cast<double> (max) - low) * ControlValueFraction (value));
}

int32_t LongToControlValue (int32_t x, int32_t min, int32_t max) noexcept
{
    if (min == max)
        return kControlValueMin;

    const double clamped = clampBetween (x, min, max);
    // For 5 in 0 to 10 this is 2147483647.5 - 2147483648 = -0.5, truncated to 0, which
    // ControlValueToLong turns back into 5.
    return TruncateToControlValue (spanPosition (clamped, min, max));
}

double ControlValueToDouble (int32_t value, double min, double max) noexcept
{
    return min + (max - min) * ControlValueFraction (value);
}

int32_t DoubleToControlValue (double x, double min, double max) noexcept
{
    if (! (min != max) || std::isnan (x))
        return kControlValueMin;

    return RoundToControlValue (spanPosition (clampBetween (x, min, max), min, max));
}

int32_t PiecewiseToControlValue (double x, const double* breakpoints, const double* fractions, int32_t count) noexcept
{
    // Stays 1.0, the top of the range, when a table is missing, count is not positive or x is NaN.
    double fraction = 1.0;

    if (breakpoints != nullptr && fractions != nullptr && count > 0)
    {
        const double clamped = clampBetween (x, breakpoints[0], breakpoints[count]);
        const auto i = segmentHolding (clamped, breakpoints, count);

        if (i >= 0)
        {
            const double width = breakpoints[i + 1] - breakpoints[i];
            const double within = width > 0.0 ? (clamped - breakpoints[i]) / width : 0.0;
            // With breakpoints 0, 10, 100 and fractions 0.5, 0.5, x = 55 lies halfway into segment
            // 1: 0.5 + 0.5 * 0.5 = 0.75, which gives 1073741823.
            fraction = std::accumulate (fractions, fractions + i, 0.0) + fractions[i] * within;
        }
    }

    return TruncateToControlValue (kSpan * fraction - kOffset);
}

double ControlValueToPiecewise (int32_t value, const double* breakpoints, const double* fractions, int32_t count) noexcept
{
    constexpr double kNoSegment = 2147483647.0;

    if (breakpoints == nullptr || fractions == nullptr)
        return kNoSegment;

    // Dividing by 2^32 keeps g below 1 even for the highest value. With the same tables,
    // 1073741824 gives g = 0.75 and so 10 + 90 * 0.25 / 0.5 = 55.
    const double g = (static_cast<double> (value) + kOffset) / 4294967296.0;
    double cumulative = 0.0;

    for (int32_t i = 0; i < count; ++i)
    {
        // A segment with no share of the range encloses nothing and must not be divided by.
        if (fractions[i] > 0.0 && cumulative <= g && g <= cumulative + fractions[i])
            return breakpoints[i] + (breakpoints[i + 1] - breakpoints[i]) * (g - cumulative) / fractions[i];

        cumulative += fractions[i];
    }

    return kNoSegment;
}

double ControlValueToLogRange (int32_t value, double min, double max) noexcept
{
    const double position = ControlValueToDouble (value, safeLog (min), safeLog (max));
    // With a min of 0 the logarithm counts as 0, so in 0 to 100 the lowest value answers exp(0) =
    // 1, not 0.
    return clampBetween (std::exp (position), min, max);
}

int32_t LogRangeToControlValue (double x, double min, double max) noexcept
{
    // Clamping comes before the logarithm, so an x of 0 under a positive min counts as min. Bounds
    // of 0 and 1 both have logarithm 0, and everything maps to the low end.
    return DoubleToControlValue (safeLog (clampBetween (x, min, max)), safeLog (min), safeLog (max));
}

double HostValueToDouble (int32_t value)
{
    return HostExt::FixedToDouble (value);
}

int32_t HostValueToLongRounded (int32_t value)
{
    return RoundToControlValue (HostValueToDouble (value));
}

double QuantizeToSegmentStep (double x, const double* breakpoints, const double* steps, int32_t count) noexcept
{
    if (breakpoints == nullptr || steps == nullptr)
        return x;

    const auto i = segmentHolding (x, breakpoints, count);

    if (i < 0 || ! (steps[i] > 0.0))
        return x;

    // Multiples count from 0, not from the segment's start, so the result can leave the segment:
    // in 1 to 10 with step 4, 9 gives 8 but 1.5 gives 0.
    return std::round (x / steps[i]) * steps[i];
}
