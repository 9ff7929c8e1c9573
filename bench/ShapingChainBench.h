#pragma once

#include <benchmark/benchmark.h>

/** The floor under any error-feedback requantiser of the benchmark's block: the
    work that must run sample after sample, and nothing else. Per frame, both
    channels at once: the newest error times the first coefficient, plus the
    older terms (read from memory, as if summed ahead), truncated, subtracted
    from the sample with its dither and half step, masked to 16 bits, and the
    new error taken: the loop of Algo::requantiseShaped without the filter's
    older terms, which are read here instead.
*/
void shapingChainCase (benchmark::State& state);
