#pragma once

#include <benchmark/benchmark.h>

/** What TPDF dither's draws alone cost: four MT19937 outputs per stereo frame
    of the benchmark's block, masked to 8 bits and summed. From the engine's
    block generator (with the kernel the processor runs) ...
*/
void randomBlockCase (benchmark::State& state);

/** The block generator making the same outputs, with nothing read but one
    output of each run: what the generation itself costs.
*/
void randomGenerationCase (benchmark::State& state);

/** ... and, for comparison, from std::mt19937, one call per output. */
void randomStandardCase (benchmark::State& state);
