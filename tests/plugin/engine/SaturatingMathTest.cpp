/*
 * Checks that the SSE conversion of four samples to the integer grid gives the same results as the
 * conversion of one. Both tests pass their samples to a shared helper, which treats the scalar
 * result as the truth. One supplies hand-picked edge values, the other random bit patterns from a
 * fixed seed, so a failure can be repeated.
 */
#include "engine/SaturatingMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace
{
    /** Converts the samples four at a time and checks every lane against the
        one-sample conversion.
    */
    void expectFourWideMatchesScalar (const std::vector<float>& samples)
    {
        // Samples beyond the last full group of four are not checked, so callers pass a multiple
        // of four: 24 edge values and 400000 random ones.
        for (size_t start = 0; start + 4 <= samples.size(); start += 4)
        {
            int32_t lanes[4];
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (lanes), SaturatingMath::toGrid4 (_mm_loadu_ps (samples.data() + start)));

            for (size_t lane = 0; lane < 4; ++lane)
                ASSERT_EQ (lanes[lane], SaturatingMath::toGrid (samples[start + lane])) << "sample " << samples[start + lane];
        }
    }

    TEST (SaturatingMath, FourWideConversionAgreesWithTheScalarOneAtEveryEdge)
    {
        const auto inf = std::numeric_limits<float>::infinity();
        const auto nan = std::numeric_limits<float>::quiet_NaN();
        const auto limit = SaturatingMath::gridLimit / 8388608.0f;

        // The nextafter values lie one float either side of the limit, where clamping begins or
        // ends. The last row holds halves of a grid step, where the two conversions could round a
        // tie differently.
        expectFourWideMatchesScalar ({ nan, -nan, inf, -inf,
                                       limit, -limit, std::nextafter (limit, inf), std::nextafter (-limit, -inf),
                                       std::nextafter (limit, 0.0f), std::nextafter (-limit, 0.0f), 1.0e30f, -1.0e30f,
                                       0.0f, -0.0f, std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::min(),
                                       1.0f, -1.0f, 0.99999994f, -0.99999994f,
                                       0.5f / 8388608.0f, -0.5f / 8388608.0f, 1.5f / 8388608.0f, -1.5f / 8388608.0f });
    }

    TEST (SaturatingMath, FourWideConversionAgreesWithTheScalarOneOverManyValues)
    {
        std::mt19937 random (3);
        std::vector<float> samples;

        // Every float bit pattern is fair game: the exponents cover silence to
        // far beyond the saturation limit.
        for (int i = 0; i < 400000; ++i)
        {
            // Copying the bits keeps NaNs, infinities and denormals in the mix, which a numeric
            // conversion from the integer would not produce.
            const auto bits = static_cast<uint32_t> (random());
            float sample;
            std::memcpy (&sample, &bits, sizeof sample);
            samples.push_back (sample);
        }

        expectFourWideMatchesScalar (samples);
    }
}
