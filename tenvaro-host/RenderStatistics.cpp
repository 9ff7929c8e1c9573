/*
 * Accumulates the figures of a whole render block by block: the peak of one buffer, its squared
 * difference from the other, and the NaN counts. add() hands each of the two channels to
 * addChannel(), which sums a block in local lanes and folds them into the members at its end.
 * errorRms() derives its result from those totals on demand, so it can be read between blocks.
 */
#include "RenderStatistics.h"

#include <cmath>
#include <cstring>

#if defined (__SSE4_1__)
 #include <smmintrin.h>
#endif

namespace
{
    constexpr int lanes = 4;
    constexpr uint32_t magnitudeBits = 0x7fffffff, infinityBits = 0x7f800000;
}

void RenderStatistics::add (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& file, int count)
{
    for (int channel = 0; channel < 2; ++channel)
        addChannel (input.getReadPointer (channel), file.getReadPointer (channel), count);

    framesAdded += count;
}

double RenderStatistics::errorRms() const noexcept
{
    // framesAdded counts frames but unmeasured counts single samples over both channels, hence the
    // factor: 100 frames with 3 NaN pairs leave 197.
    const auto measured = 2 * framesAdded - unmeasured;
    // With nothing added, or NaN in every pair, the result is 0 instead of a division by zero.
    return measured > 0 ? std::sqrt (errorSquares / (double) measured) : 0.0;
}

/** Sums in four independent lanes, so that four samples go through the vector
    unit at once. The peak is taken over the magnitudes' bit patterns, which order
    as the magnitudes do; NaN, whose patterns lie above infinity's, counts as
    silence there. Where either sample of a pair is NaN, both count as 0 for the
    error, and the pair as not measured.
*/
void RenderStatistics::addChannel (const float* in, const float* out, int count)
{
    alignas (16) uint32_t peaks[lanes] = {};
    alignas (16) double squares[lanes] = {};
    alignas (16) int32_t nanIn[lanes] = {}, nanOut[lanes] = {}, eitherNan[lanes] = {};
    int i = 0;

   #if defined (__SSE4_1__)
    auto peakLanes = _mm_setzero_si128();
    auto squaresLow = _mm_setzero_pd(), squaresHigh = _mm_setzero_pd();
    auto nanInLanes = _mm_setzero_si128(), nanOutLanes = _mm_setzero_si128(), eitherNanLanes = _mm_setzero_si128();
    const auto magnitude = _mm_set1_epi32 ((int) magnitudeBits), infinity = _mm_set1_epi32 ((int) infinityBits);

    // Takes whole groups of four and leaves i at the first sample not yet done: of 10 samples, 0
    // to 7 go here and 8 and 9 to the scalar loop.
    for (; i + lanes <= count; i += lanes)
    {
        auto output = _mm_loadu_ps (out + i), input = _mm_loadu_ps (in + i);
        auto bits = _mm_and_si128 (_mm_castps_si128 (output), magnitude);
        // With the sign bit cleared the patterns are non-negative, so the signed comparison orders
        // them correctly. Infinity itself is not above the limit and stays as a peak.
        bits = _mm_andnot_si128 (_mm_cmpgt_epi32 (bits, infinity), bits);
        peakLanes = _mm_max_epu32 (peakLanes, bits);

        // A true comparison is all ones, -1: subtracting it counts one.
        const auto inputIsNan = _mm_cmpunord_ps (input, input), outputIsNan = _mm_cmpunord_ps (output, output);
        const auto eitherIsNan = _mm_or_ps (inputIsNan, outputIsNan);
        nanInLanes = _mm_sub_epi32 (nanInLanes, _mm_castps_si128 (inputIsNan));
        nanOutLanes = _mm_sub_epi32 (nanOutLanes, _mm_castps_si128 (outputIsNan));
        eitherNanLanes = _mm_sub_epi32 (eitherNanLanes, _mm_castps_si128 (eitherIsNan));
        // Both sides must be cleared: zeroing only the NaN would add the square of its partner.
        output = _mm_andnot_ps (eitherIsNan, output);
        input = _mm_andnot_ps (eitherIsNan, input);

        const auto errorLow = _mm_sub_pd (_mm_cvtps_pd (output), _mm_cvtps_pd (input));
        // The conversion to double reads only the lower two floats, so movehl first brings the
        // upper two down.
        const auto errorHigh = _mm_sub_pd (_mm_cvtps_pd (_mm_movehl_ps (output, output)), _mm_cvtps_pd (_mm_movehl_ps (input, input)));
        squaresLow = _mm_add_pd (squaresLow, _mm_mul_pd (errorLow, errorLow));
        squaresHigh = _mm_add_pd (squaresHigh, _mm_mul_pd (errorHigh, errorHigh));
    }

    // These stores overwrite the arrays, so they must come before the scalar loop, which adds to
    // them.
    _mm_store_si128 (reinterpret_cast<__m128i*> (peaks), peakLanes);
    _mm_store_pd (squares, squaresLow);
    _mm_store_pd (squares + 2, squaresHigh);
    _mm_store_si128 (reinterpret_cast<__m128i*> (nanIn), nanInLanes);
    _mm_store_si128 (reinterpret_cast<__m128i*> (nanOut), nanOutLanes);
    _mm_store_si128 (reinterpret_cast<__m128i*> (eitherNan), eitherNanLanes);
   #endif

    for (; i < count; ++i)
    {
        // Samples left over land in the lane the vector loop would have given them, which keeps
        // the order of summation the same with or without SSE4.1.
        const auto lane = i % lanes;
        uint32_t bits;
        std::memcpy (&bits, out + i, sizeof (bits));
        bits &= magnitudeBits;
        peaks[lane] = std::max (peaks[lane], bits > infinityBits ? 0 : bits);

        const auto inputIsNan = std::isnan (in[i]), outputIsNan = std::isnan (out[i]);
        nanIn[lane] += inputIsNan ? 1 : 0;
        nanOut[lane] += outputIsNan ? 1 : 0;
        eitherNan[lane] += inputIsNan || outputIsNan ? 1 : 0;

        const auto error = inputIsNan || outputIsNan ? 0.0 : (double) out[i] - (double) in[i];
        squares[lane] += error * error;
    }

    for (int lane = 0; lane < lanes; ++lane)
    {
        float laneMagnitude;
        // The winning pattern is copied back into a float: 0x3f800000 becomes 1.0.
        std::memcpy (&laneMagnitude, peaks + lane, sizeof (laneMagnitude));
        largest = std::max (largest, (double) laneMagnitude);
        errorSquares += squares[lane];
        inputNan += nanIn[lane];
        fileNan += nanOut[lane];
        unmeasured += eitherNan[lane];
    }
}
