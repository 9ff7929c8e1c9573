#pragma once

#include <benchmark/benchmark.h>

#include <vector>

/** SoX's `dither` effect through libsox, with the given options (none: plain
    TPDF), on the benchmark's block at 44.1 kHz, to 16 bits. The samples pass
    through a chain with one effect between a source and a sink, as the sox
    command runs it.
*/
void soxDitherCase (benchmark::State& state, std::vector<const char*> options);
