#pragma once

#include <cstdint>

//==============================================================================
/** The plug-in's parameter indices and the steps of the three parameters that
    shape the engine's output: the engine reads them from its settings and its
    change indicator, and the processor's parameters show them.
*/
enum ParameterIndex : int
{
    fxBypass       = 0,
    fxDitherType   = 1,
    fxNoiseShaping = 2,
    fxBitDepth     = 3,
    fxEnaAB        = 4,

    numParameters  = 5
};

enum DitherType : int32_t
{
    ditherOff    = 0,
    ditherTpdf   = 1,
    ditherHpTpdf = 2
};

enum NoiseShapingType : int32_t
{
    shapingOff = 0,
    shapingCurve1 = 1,
    shapingCurve2 = 2,
    shapingCurve3 = 3
};

enum BitDepth : int32_t
{
    bitDepthOff = 0,
    bitDepth16  = 1,
    bitDepth20  = 2
};
