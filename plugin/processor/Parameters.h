#pragma once

#include "../engine/ParameterSteps.h"
#include "../engine/SaturatingMath.h"

#include <array>
#include <cstddef>
#include <cstdint>

//==============================================================================
/** The plug-in's five parameters, their steps and the texts of those steps.

    Everything that walks the parameters (the index-based parameter calls, the
    state XML, the editor's buttons) reads this one table, so a parameter is
    described in exactly one place.
*/
struct ParameterInfo
{
    /** A toggle is on above 0.5; a choice maps its steps evenly onto 0..1. */
    enum class Kind { toggle, choice };

    const char* name;
    Kind kind;
    int numSteps;
    std::array<const char*, 4> stepNames;

    /** The attribute that holds the parameter in the saved state. */
    const char* stateKey;
};

inline constexpr std::array<ParameterInfo, numParameters> parameterTable
{{
    { "Bypass",            ParameterInfo::Kind::toggle, 2, { "Off", "On" },                          "fxBypass" },
    { "Dither Type",       ParameterInfo::Kind::choice, 3, { "Off", "TPDF", "HP TPDF" },             "fxDitherType" },
    { "Noiseshaping Type", ParameterInfo::Kind::choice, 4, { "Off", "Curve 1", "Curve 2", "Curve 3" }, "fxNoiseShaping" },
    { "Bitdepth",          ParameterInfo::Kind::choice, 3, { "Off", "16 bit", "20 bit" },            "fxBitDepth" },
    { "AB",                ParameterInfo::Kind::toggle, 2, { "Set A", "Set B" },                     "fxEnaAB" },
}};

inline constexpr bool isParameterIndex (int index) noexcept
{
    return index >= 0 && index < numParameters;
}

/** A toggle is on only above one half: exactly 0.5 is off. */
inline constexpr bool isToggleOn (float normalisedValue) noexcept
{
    return normalisedValue > 0.5f;
}

/** The normalised value of step `step` on choice `index`: the step over the
    highest step, so that the steps spread evenly over 0..1.
*/
inline float valueForStep (int index, int step) noexcept
{
    const auto numSteps = parameterTable[static_cast<std::size_t> (index)].numSteps;
    return static_cast<float> (step) / static_cast<float> (numSteps - 1);
}

/** The step a normalised value selects on choice `index`: the value scaled to the
    steps, plus 0.5, truncated. A value outside 0..1 gives a step outside the
    table; one beyond the int range saturates, and NaN gives step 0.
*/
inline int32_t stepForValue (int index, float normalisedValue) noexcept
{
    const auto numSteps = parameterTable[static_cast<std::size_t> (index)].numSteps;
    return SaturatingMath::truncateToInt32 (static_cast<double> (normalisedValue) * (numSteps - 1) + 0.5);
}
