#pragma once

#include <array>

//==============================================================================
/** The three error-feedback filters, newest error first (c[0] weights the error
    of the previous sample). Each value is the double nearest to the decimal shown.
*/
namespace NoiseShapingCurves
{
    constexpr int maxTaps = 9;

    struct Curve
    {
        int taps;
        std::array<double, maxTaps> c;
    };

    inline constexpr Curve curve1 { 5, { 2.033, -2.165, 1.959, -1.59, 0.6149 } };
    inline constexpr Curve curve2 { 9, { 2.847, -4.685, 6.214, -7.184, 6.639, -5.032, 3.263, -1.632, 0.4191 } };
    inline constexpr Curve curve3 { 9, { 2.412, -3.37, 3.937, -4.174, 3.353, -2.205, 1.281, -0.569, 0.0847 } };

    /** Curve 1, 2 or 3; any other number means no shaping and gives nullptr. */
    inline constexpr const Curve* forType (int noiseShaping) noexcept
    {
        switch (noiseShaping)
        {
            case 1:  return &curve1;
            case 2:  return &curve2;
            case 3:  return &curve3;
            default: return nullptr;
        }
    }
}
