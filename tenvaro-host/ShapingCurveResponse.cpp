/*
 * Evaluates a curve's error filter at single frequencies, and scans that gain from 0 Hz to half
 * the sample rate for its landmarks.
 */
#include "ShapingCurveResponse.h"

#include <cmath>
#include <complex>

namespace
{
    // M_PI is POSIX's, not the C++ library's (Windows' has none).
    constexpr double pi = 3.14159265358979323846;
}

double ShapingCurveResponse::gainDb (const NoiseShapingCurves::Curve& curve, double frequency, double sampleRate) noexcept
{
    const auto radians = 2.0 * pi * frequency / sampleRate;
    std::complex<double> response (1.0, 0.0);

    // Tap 0 weighs the error one sample back, hence tap + 1. A single coefficient of 0.5 gives 1 -
    // 0.5 at 0 Hz, about -6 dB.
    for (int tap = 0; tap < curve.taps; ++tap)
        response -= curve.c[(size_t) tap] * std::polar (1.0, -radians * (tap + 1));

    return 20.0 * std::log10 (std::abs (response));
}

ShapingCurveResponse::Landmarks ShapingCurveResponse::landmarks (const NoiseShapingCurves::Curve& curve, double sampleRate) noexcept
{
    // Fine enough to place every landmark within a few hertz at 48 kHz.
    constexpr int points = 8192;
    const auto nyquist = sampleRate / 2.0;

    // A curve that never goes below 0 dB in the scan keeps these zeros as its deepest cut.
    Landmarks found { 0.0, 0.0, 0.0, gainDb (curve, nyquist, sampleRate) };
    auto previousDb = gainDb (curve, 0.0, sampleRate);

    for (int i = 1; i <= points; ++i)
    {
        const auto frequency = nyquist * i / points;
        const auto db = gainDb (curve, frequency, sampleRate);

        if (db < found.deepestCutDb)
        {
            found.deepestCutDb = db;
            found.deepestCutHz = frequency;
        }

        // Each upward crossing replaces the one before, so the highest remains; without one it
        // stays 0.
        if (previousDb <= 0.0 && db > 0.0)
            found.raisedAboveHz = frequency;

        previousDb = db;
    }

    return found;
}
