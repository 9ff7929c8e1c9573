#include "engine/Algo.h"
#include "engine/StereoShapingFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace
{
    /** Feeds the same errors to the filter and, lane by lane, to the plainly
        ordered filterError, and checks that the truncations agree.
    */
    template <size_t taps>
    void expectAgreement (const double* c, const std::vector<std::pair<int32_t, int32_t>>& errors)
    {
        double history[2][NoiseShapingCurves::maxTaps] {};
        double plain[2][NoiseShapingCurves::maxTaps] {};
        StereoShapingFilter<taps> filter (c, history);

        for (size_t t = 0; t < errors.size(); ++t)
        {
            const auto [e0, e1] = errors[t];
            const auto fast = filter.next (IntPair { e0, e1 });
            const auto left = static_cast<int32_t> (Algo::filterError (e0, (int) taps, c, plain[0]));
            const auto right = static_cast<int32_t> (Algo::filterError (e1, (int) taps, c, plain[1]));

            ASSERT_EQ (fast[0], left) << "step " << t;
            ASSERT_EQ (fast[1], right) << "step " << t;
        }

        filter.store (history);

        for (size_t k = 0; k < taps; ++k)
        {
            EXPECT_EQ (history[0][k], plain[0][k]);
            EXPECT_EQ (history[1][k], plain[1][k]);
        }
    }

    TEST (StereoShapingFilter, AgreesWithTheOrderedSumForEveryCurveOverAllErrorValues)
    {
        std::mt19937 random (99);
        std::uniform_int_distribution<int32_t> anyError (-510, 383);
        std::vector<std::pair<int32_t, int32_t>> errors;

        for (int i = 0; i < 300000; ++i)
            errors.emplace_back (anyError (random), anyError (random));

        expectAgreement<5> (NoiseShapingCurves::curve1.c.data(), errors);
        expectAgreement<9> (NoiseShapingCurves::curve2.c.data(), errors);
        expectAgreement<9> (NoiseShapingCurves::curve3.c.data(), errors);
    }

    // Summed in its defining order, (p0 + p1) + p2 stays just below 3, because each
    // tiny term alone is lost in rounding; summed as p0 + (p1 + p2) the tiny terms
    // together round it up to exactly 3. The filter must notice that the estimate
    // sits on an integer and answer the defined truncation, 2.
    TEST (StereoShapingFilter, EstimateOnAnIntegerFallsBackToTheDefinedOrder)
    {
        const double c[] = { 3.0 - std::ldexp (1.0, -51), std::ldexp (1.0, -53), std::ldexp (1.0, -53) };
        double history[2][NoiseShapingCurves::maxTaps] { { 0.0, 1.0, 1.0 }, { 0.0, 0.0, 0.0 } };
        StereoShapingFilter<3> filter (c, history);

        const auto result = filter.next (IntPair { 1, 2 });

        EXPECT_EQ (result[0], 2);
        EXPECT_EQ (result[1], (int32_t) (c[0] * 2.0));
    }
}
