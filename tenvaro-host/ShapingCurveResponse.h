#pragma once

#include "engine/NoiseShapingCurves.h"

//==============================================================================
/** What a noise-shaping curve does to the spectrum of the requantisation noise.

    The engine feeds the error of earlier samples back through the curve's
    coefficients, so the noise that reaches the output is the error filtered by
    1 - (c[0] z^-1 + c[1] z^-2 + ...). Its landmarks are fixed fractions of the
    sample rate: the curves were made for 44.1 and 48 kHz, and at any other rate
    they lie elsewhere in the audible band.
*/
struct ShapingCurveResponse
{
    /** The noise's gain in dB at `frequency` Hz, against no shaping. */
    static double gainDb (const NoiseShapingCurves::Curve& curve, double frequency, double sampleRate) noexcept;

    struct Landmarks
    {
        double deepestCutHz, deepestCutDb;   ///< where the curve lowers the noise most, and by how much
        double raisedAboveHz;                ///< above this the noise is louder than unshaped
        double topDb;                        ///< the gain at half the sample rate
    };

    static Landmarks landmarks (const NoiseShapingCurves::Curve& curve, double sampleRate) noexcept;

    /** Whether the curves were made for this rate. */
    static bool isDesignRate (double sampleRate) noexcept    { return sampleRate == 44100.0 || sampleRate == 48000.0; }
};
