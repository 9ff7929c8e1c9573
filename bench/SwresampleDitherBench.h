#pragma once

#include <benchmark/benchmark.h>

/** ffmpeg's libswresample converting the benchmark's block from planar float to
    planar 16-bit at 44.1 kHz with the dither method of that name
    ("triangular", "triangular_hp", or one of its noise-shaping methods such as
    "improved_e_weighted"), exactly as `-dither_method` selects it; `frames`
    frames of it on every pass.
*/
void swresampleDitherCase (benchmark::State& state, const char* ditherMethod, int frames);
