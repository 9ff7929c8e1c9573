#pragma once

#include <cstdint>

//==============================================================================
/** The seed of a new engine's random sequence, from the calendar clock.

    The first engine made in a second seeds from that second, as engines always
    have. A clock in whole seconds would give every further engine made in the
    same second the same sequence, and dithers that are the same add up
    coherently when their outputs are mixed (6 dB more noise for two); so each
    further engine of the same second in this process takes a seed made from
    the second and its count within it instead.
*/
struct InstanceSeed
{
    /** The seed for an engine made at `clockSeconds`; counts it. Any thread. */
    static uint32_t forNewInstance (int64_t clockSeconds);

    /** The seed of the `count`th engine (0 the first) made in the second
        `clockSeconds`: the second's low 32 bits for the first, and for the others
        a mix of the second and the count, so that it falls far from the seeds
        of neighbouring seconds.
    */
    static uint32_t of (int64_t clockSeconds, uint32_t count) noexcept;
};
