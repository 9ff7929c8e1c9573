#pragma once

#include "NoiseShapingCurves.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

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
    place of that, under 4e-11. So if the estimate's truncation does not change
    within 2^-30 either side of it (truncation never decreases as its argument
    grows, and adding 2^-30 to a value under 19400 is off by at most 2e-12), the
    defined output truncates to the same integer. Where it does change, the
    estimate lies within 2^-30 of an integer other than 0, and the sum is done
    again in its defining order. Either way the result is exactly the truncation
    of the defined output.

    The errors are kept in a line in memory, the newest last, rather than
    shifted along registers for every sample; the line is moved back to its
    start once in a while.
*/
template <size_t taps>
class StereoShapingFilter
{
public:
    /** Takes over `history`, each channel's errors with the newest first. Its
        element 0 is not read: the next call replaces it with the newest error.
    */
    StereoShapingFilter (const double* coefficients, const double (&history)[2][NoiseShapingCurves::maxTaps]) noexcept
        : c (coefficients)
    {
        for (size_t k = 1; k < taps; ++k)
            line[newest + 1 - k] = DoublePair { history[0][k], history[1][k] };
    }

    /** Hands the history back. */
    void store (double (&history)[2][NoiseShapingCurves::maxTaps]) const noexcept
    {
        // The defined filter leaves its newest error in place as it shifts the
        // others along, so the newest value appears twice.
        for (size_t k = 0; k < taps; ++k)
        {
            const auto& h = line[newest - (k == 0 ? 0 : k - 1)];
            history[0][k] = h[0];
            history[1][k] = h[1];
        }
    }

    /** Takes both channels' newest errors and returns trunc (filter output) for each. */
    IntPair next (IntPair newestErrors) noexcept
    {
        if (newest + 1 == line.size())
            moveLineToStart();

        // The older errors are read from the line; the newest, which the loop
        // waits for, is used from the register it arrives in.
        const auto* h = line.data() + ++newest;   // h[-k] is the k-th newest error
        const auto newestError = __builtin_convertvector (newestErrors, DoublePair);
        line[newest] = newestError;

        DoublePair older = c[taps - 1] * h[1 - (ptrdiff_t) taps];

        for (size_t k = taps - 2; k >= 1; --k)
            older += c[k] * h[-(ptrdiff_t) k];

        const auto estimate = c[0] * newestError + older;
        const auto result = __builtin_convertvector (estimate, IntPair);

        if (__builtin_expect (truncationChangesNear (estimate), 0))
        {
            // A copy, so that the filter's own state never escapes the loop.
            std::array<DoublePair, taps> window;

            for (size_t k = 0; k < taps; ++k)
                window[k] = h[-(ptrdiff_t) k];

            return exactOutputs (c, window);
        }

        return result;
    }

private:
    static constexpr double margin = 1.0 / (1 << 30);

    /** Samples between two moves of the line. */
    static constexpr size_t span = 64;

    void moveLineToStart() noexcept
    {
        for (size_t k = 1; k < taps; ++k)
            line[taps - 1 - k] = line[newest - k + 1];

        newest = taps - 2;
    }

    /** Whether either lane's truncation differs between 2^-30 below and above. */
    static bool truncationChangesNear (DoublePair estimate) noexcept
    {
        const auto below = __builtin_convertvector (estimate - margin, IntPair);
        const auto above = __builtin_convertvector (estimate + margin, IntPair);

        // Both lanes at once, as one 64-bit comparison.
        uint64_t belowBits, aboveBits;
        std::memcpy (&belowBits, &below, sizeof belowBits);
        std::memcpy (&aboveBits, &above, sizeof aboveBits);
        return belowBits != aboveBits;
    }

    /** The outputs summed in their defining order; h[k] is the k-th newest error. */
    [[gnu::noinline]] static IntPair exactOutputs (const double* c, const std::array<DoublePair, taps>& h) noexcept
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
    std::array<DoublePair, taps - 1 + span> line;
    size_t newest = taps - 2;
};
