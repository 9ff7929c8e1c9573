#pragma once

#include <cstdint>

//==============================================================================
/** Conversions between a control's full-range host value and its natural range.

    The host knows a control value only as a signed 32-bit number over the whole
    range, -2147483648 (0x80000000) to 2147483647 (0x7FFFFFFF). The fraction of a
    value v is (v + 2147483648) / 4294967295. Every conversion answers a valid value
    for every input: a range whose bounds are equal maps everything to the low end,
    and results outside 32 bits saturate.
*/

constexpr int32_t kControlValueMin = INT32_MIN;
constexpr int32_t kControlValueMax = INT32_MAX;

/** The fraction 0..1 of a host value. */
double ControlValueFraction (int32_t value) noexcept;

/** floor(min + (max - min) * fraction + 0.5): the nearest step of a range of whole numbers. */
int32_t ControlValueToLong (int32_t value, int32_t min, int32_t max) noexcept;

/** x clamped to the range, then 4294967295 * (x - min) / (max - min) - 2147483648,
    truncated towards zero: min gives 0x80000000 and max 0x7FFFFFFF.
*/
int32_t LongToControlValue (int32_t x, int32_t min, int32_t max) noexcept;

/** min + (max - min) * fraction. */
double ControlValueToDouble (int32_t value, double min, double max) noexcept;

/** x clamped between the two bounds (either order), then
    floor(4294967295 * (x - min) / (max - min) - 2147483648 + 0.5). NaN maps to the low end.
*/
int32_t DoubleToControlValue (double x, double min, double max) noexcept;

/** A curve of `count` straight segments: segment i runs from breakpoints[i] to
    breakpoints[i + 1] and takes fractions[i] of the full range. x is clamped to
    the first and last breakpoint; the result is truncated.
*/
int32_t PiecewiseToControlValue (double x, const double* breakpoints, const double* fractions, int32_t count) noexcept;

/** The inverse of PiecewiseToControlValue; its fraction divides by 4294967296, and
    a value no segment encloses answers 2147483647.0.
*/
double ControlValueToPiecewise (int32_t value, const double* breakpoints, const double* fractions, int32_t count) noexcept;

/** A logarithmic range: the value's position between log(min) and log(max), taken
    back through the exponential and clamped to the range. The logarithm of a number
    of 0 or less counts as 0.
*/
double ControlValueToLogRange (int32_t value, double min, double max) noexcept;

/** The inverse of ControlValueToLogRange. */
int32_t LogRangeToControlValue (double x, double min, double max) noexcept;

/** The host's conversion of a host number (16.16 fixed point) to a double. */
double HostValueToDouble (int32_t value);

/** HostValueToDouble rounded half up to a whole number. */
int32_t HostValueToLongRounded (int32_t value);

/** x rounded to a multiple of steps[i], where segment i (breakpoints[i] to
    breakpoints[i + 1]) holds x. x outside every segment, or in one with no
    positive step, is answered unchanged.
*/
double QuantizeToSegmentStep (double x, const double* breakpoints, const double* steps, int32_t count) noexcept;

/** d truncated towards zero, saturated to 32 bits; NaN gives the low end. */
int32_t TruncateToControlValue (double d) noexcept;

/** floor(d + 0.5), saturated to 32 bits; NaN gives the low end. */
int32_t RoundToControlValue (double d) noexcept;
