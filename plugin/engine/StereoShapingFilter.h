#pragma once

#include "NoiseShapingCurves.h"

#include <array>
#include <cstddef>
#include <cstdint>

//==============================================================================
/** Two doubles or two int32s, one per channel, in one vector register. */
using DoublePair = double __attribute__ ((vector_size (16)));
using IntPair = int32_t __attribute__ ((vector_size (8)));

/** The output of a shaping filter: c[0]·h[0] + c[1]·h[1] + ... + c[taps-1]·h[taps-1],
    summed in exactly that order. This order is what defines the filter's output.
*/
inline double shapingFilterOutput (const double* c, const double* h, int taps) noexcept
{
    // Starting from c[0]·h[0] rather than from 0.0 + c[0]·h[0] can only change the
    // sign of a zero result (0.0 + -0.0 is +0.0), which truncation ignores.
    double y = c[0] * h[0];

    for (int k = 1; k < taps; ++k)
        y += c[k] * h[k];

    return y;
}

//==============================================================================
/** The error-feedback filter of both channels, one lane each, answering for each
    sample the truncated filter output that the requantiser subtracts.

    Summed in its defining order, the newest error enters first and every later
    addition waits for it, so the feedback loop would run at the speed of nine
    dependent additions. Instead the older terms are summed beforehand, while the
    previous sample is still being requantised, and only c[0]·h[0] is added once
    the newest error is known. Reordering changes the sum by far less than
    2^-30: each error lies within -510..+383 steps and the coefficients add up
    to less than 38 in magnitude, so the terms sum to under 19400 in magnitude,
    and two orders of nine additions can differ by at most 16 units in the last
    place of that, under 4e-11. Where the estimate lies within 2^-30 of an
    integer other than 0, the truncation could go either way, and the sum is
    done again in its defining order. Either way the result is exactly the
    truncation of the defined output.
*/
template <size_t taps>
class StereoShapingFilter
{
public:
    /** Takes over `history`, each channel's errors with the newest first. */
    StereoShapingFilter (const double* coefficients, const double (&history)[2][NoiseShapingCurves::maxTaps]) noexcept
        : c (coefficients)
    {
        for (size_t k = 0; k < taps; ++k)
            h[k] = DoublePair { history[0][k], history[1][k] };
    }

    /** Hands the history back. */
    void store (double (&history)[2][NoiseShapingCurves::maxTaps]) const noexcept
    {
        for (size_t k = 0; k < taps; ++k)
        {
            history[0][k] = h[k][0];
            history[1][k] = h[k][1];
        }
    }

    /** Takes both channels' newest errors and returns trunc (filter output) for each. */
    IntPair next (IntPair newestErrors) noexcept
    {
        h[0] = __builtin_convertvector (newestErrors, DoublePair);

        DoublePair older = c[taps - 1] * h[taps - 1];

        for (size_t k = taps - 2; k >= 1; --k)
            older += c[k] * h[k];

        const auto estimate = c[0] * h[0] + older;
        auto result = __builtin_convertvector (estimate, IntPair);

        // Exact: the estimate and its truncation are less than 1 apart.
        const auto fraction = estimate - __builtin_convertvector (result, DoublePair);
        const auto distance = fraction < 0.0 ? -fraction : fraction;
        const auto nearNonZeroInteger = (distance > 1.0 - margin) | ((distance < margin) & ((estimate >= 1.0) | (estimate <= -1.0)));

        if (nearNonZeroInteger[0] | nearNonZeroInteger[1])
            result = exactOutputs();

        for (size_t k = taps - 1; k > 0; --k)
            h[k] = h[k - 1];

        return result;
    }

private:
    static constexpr double margin = 1.0 / (1 << 30);

    IntPair exactOutputs() const noexcept
    {
        IntPair result {};

        for (size_t lane = 0; lane < 2; ++lane)
        {
            std::array<double, taps> laneHistory;

            for (size_t k = 0; k < taps; ++k)
                laneHistory[k] = h[k][lane];

            result[lane] = static_cast<int32_t> (shapingFilterOutput (c, laneHistory.data(), (int) taps));
        }

        return result;
    }

    const double* c;
    std::array<DoublePair, taps> h;
};
