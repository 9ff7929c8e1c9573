#include "Algo.h"

#include "SaturatingMath.h"
#include "StereoShapingFilter.h"

#include "system_clock/SystemClock.h"

#include <algorithm>
#include <cstring>

#include <emmintrin.h>

namespace
{
    /** Samples are scaled to a 24-bit integer grid: 1.0 is 2^23. */
    constexpr float sampleScale = 8388608.0f;
    constexpr float inverseSampleScale = 1.0f / sampleScale;

    constexpr int timerIntervalMs = 50;

    /** A sample back from the grid: float (steps) * 2^-23. Rounding the step count
        to float and then scaling by a power of two gives the same float as
        scaling in double and rounding once, and it vectorises four to a register.
    */
    inline float fromGrid (int32_t steps) noexcept
    {
        return static_cast<float> (steps) * inverseSampleScale;
    }

    /** 0 off, 1 TPDF, 2 HP TPDF: any other positive value behaves as HP TPDF. */
    constexpr int normalisedDither (int32_t ditherType) noexcept
    {
        return ditherType <= 0 ? 0 : ditherType == 1 ? 1 : 2;
    }

    /** Mono buffers run through the stereo path with this much scratch at a time. */
    constexpr int monoChunk = 256;

    /** TPDF dither of two frames, the channels side by side, from their eight
        words (b0, b1, a0, a1 for each frame): a - b with both masked.
    */
    inline __m128i tpdfPairsOfTwoFrames (const uint32_t* words, __m128 bits) noexcept
    {
        const auto first = _mm_loadu_ps (reinterpret_cast<const float*> (words));
        const auto second = _mm_loadu_ps (reinterpret_cast<const float*> (words + 4));
        const auto a = _mm_and_ps (_mm_shuffle_ps (first, second, _MM_SHUFFLE (3, 2, 3, 2)), bits);
        const auto b = _mm_and_ps (_mm_shuffle_ps (first, second, _MM_SHUFFLE (1, 0, 1, 0)), bits);
        return _mm_sub_epi32 (_mm_castps_si128 (a), _mm_castps_si128 (b));
    }
}

//==============================================================================
Algo::Algo (EngineSettings& settingsIn)
    : settings (settingsIn),
      random (static_cast<uint32_t> (GetSystemClockSeconds()))
{
    startTimer (timerIntervalMs);
}

Algo::~Algo()
{
    stopTimer();
}

void Algo::seedRandom (uint32_t seed) noexcept
{
    random.seed (seed);
}

void Algo::reset (double, int)
{
    clearShapingState();
}

void Algo::clearShapingState() noexcept
{
    for (int channel = 0; channel < 2; ++channel)
    {
        lastError[channel] = 0;
        std::fill (std::begin (errorHistory[channel]), std::end (errorHistory[channel]), 0.0);
    }
}

void Algo::timerCallback()
{
    const auto change = settings.change.take();

    if (change < 0)
        return;

    // A bypass or A/B switch alone keeps the filter state; anything that changes
    // the dither, the curve or the word length must not inherit old errors.
    if (change != fxBypass && change != fxEnaAB)
        resetPending.store (true, std::memory_order_release);
}

double Algo::filterError (double error, int taps, const double* coefficients, double* history) noexcept
{
    history[0] = error;
    const auto y = shapingFilterOutput (coefficients, history, taps);

    for (int i = taps - 1; i > 0; --i)
        history[i] = history[i - 1];

    return y;
}

//==============================================================================
Algo::Mode Algo::readMode() const noexcept
{
    return { settings.bypass.load (std::memory_order_relaxed),
             settings.ditherType.load (std::memory_order_relaxed),
             settings.noiseShaping.load (std::memory_order_relaxed) };
}

Algo::Target Algo::readTarget() const noexcept
{
    const auto bitDepth = settings.bitDepth.load (std::memory_order_relaxed);
    const auto mask = bitDepth == bitDepth16 ? 255 : bitDepth == bitDepth20 ? 15 : 0;
    const auto dithered = settings.ditherType.load (std::memory_order_relaxed) > 0;

    return { mask, dithered ? (mask + 1) / 2 : 0 };
}

void Algo::process (juce::AudioSampleBuffer& buffer, juce::MidiBuffer&, bool bypassed)
{
    if (resetPending.exchange (false, std::memory_order_acquire))
        clearShapingState();

    const auto numSamples = buffer.getNumSamples();
    const auto numChannels = buffer.getNumChannels();

    if (bypassed || numSamples <= 0 || numChannels <= 0)
        return;

    const auto target = readTarget();

    if (numChannels >= 2)
        processStereo (buffer.getWritePointer (0), buffer.getWritePointer (1), numSamples, target);
    else
        processMono (buffer.getWritePointer (0), numSamples, target);
}

void Algo::processMono (float* samples, int numSamples, Target target)
{
    // The missing right channel is run as silence so that the engine's state
    // and random sequence advance exactly as they would for a stereo stream.
    float silence[monoChunk];

    for (int start = 0; start < numSamples; start += monoChunk)
    {
        const auto count = std::min (monoChunk, numSamples - start);
        std::fill (silence, silence + count, 0.0f);
        processStereo (samples + start, silence, count, target);
    }
}

void Algo::processStereo (float* left, float* right, int numSamples, Target target)
{
    // One specialised loop per dither type and curve, so that the per-sample work
    // has no branches on either.
    using Chunk = void (Algo::*) (float*, float*, int, Target);
    static constexpr Chunk chunks[3][4] =
    {
        { &Algo::requantiseChunk<0, 0>, &Algo::requantiseChunk<0, 1>, &Algo::requantiseChunk<0, 2>, &Algo::requantiseChunk<0, 3> },
        { &Algo::requantiseChunk<1, 0>, &Algo::requantiseChunk<1, 1>, &Algo::requantiseChunk<1, 2>, &Algo::requantiseChunk<1, 3> },
        { &Algo::requantiseChunk<2, 0>, &Algo::requantiseChunk<2, 1>, &Algo::requantiseChunk<2, 2>, &Algo::requantiseChunk<2, 3> },
    };

    for (int done = 0; done < numSamples; done += framesPerModeCheck)
    {
        const auto mode = readMode();

        // Bypassed samples stay as they are and nothing is drawn.
        if (mode.bypass)
            continue;

        const auto dither = normalisedDither (mode.ditherType);
        const auto curve = NoiseShapingCurves::forType (mode.noiseShaping) != nullptr ? mode.noiseShaping : 0;
        const auto count = std::min (framesPerModeCheck, numSamples - done);

        prefetchChunk (left, right, done + framesPerModeCheck, numSamples);
        (this->*chunks[dither][curve]) (left + done, right + done, count, target);
    }
}

void Algo::prefetchChunk (const float* left, const float* right, int start, int numSamples) noexcept
{
    // A shaped chunk reads its samples in one short burst and then spends far
    // longer in the feedback loop, which leaves the processor's own prefetcher
    // nothing to follow; the next chunk's samples are asked for here instead,
    // so that they have arrived by the time the chunk starts.
    constexpr int floatsPerLine = 16;
    const auto end = std::min (start + framesPerModeCheck, numSamples);

    for (int i = start; i < end; i += floatsPerLine)
    {
        __builtin_prefetch (left + i, 1);
        __builtin_prefetch (right + i, 1);
    }
}

template <int dither>
Algo::ChunkDither Algo::drawDither (ChunkPairs& noise, int count, int32_t mask) noexcept
{
    static_assert (4 * framesPerModeCheck <= MersenneTwisterBlock::maxRun, "a TPDF chunk's draws must come in one run");

    // Both kinds are a new uniform value minus an earlier one. TPDF draws b0, b1,
    // a0, a1 for each frame and subtracts the b's; HP TPDF draws a0, a1 and
    // subtracts the previous frame's. Either way the a's of a frame sit side by
    // side in the generator's output, as the channels do in `noise`. TPDF's
    // differences are taken where they are used, straight from the words.
    const auto bits = static_cast<uint32_t> (mask);
    const auto uniform = [bits] (uint32_t word) { return static_cast<int32_t> (word & bits); };
    const uint32_t* words = nullptr;
    const uint32_t* fresh = nullptr;

    if constexpr (dither == 1)
    {
        words = random.take (4 * count);
        fresh = words + 4 * count - 2;
    }
    else
    {
        const auto* drawn = random.take (2 * count);

        for (int c = 0; c < 2; ++c)
            noise[c] = uniform (drawn[c]) - prevRandom[c];

        for (int j = 2; j < 2 * count; ++j)
            noise[j] = uniform (drawn[j]) - uniform (drawn[j - 2]);

        fresh = drawn + 2 * count - 2;
    }

    prevRandom[0] = uniform (fresh[0]);
    prevRandom[1] = uniform (fresh[1]);
    return { words, noise, bits };
}

template <int dither>
__m128i Algo::ChunkDither::pairsOfTwoFrames (int frame) const noexcept
{
    if constexpr (dither == 1)
        return tpdfPairsOfTwoFrames (words + 4 * frame, _mm_castsi128_ps (_mm_set1_epi32 ((int32_t) bits)));
    else if constexpr (dither == 2)
        return _mm_loadu_si128 (reinterpret_cast<const __m128i*> (pairs + 2 * frame));
    else
        return _mm_setzero_si128();
}

template <int dither>
int32_t Algo::ChunkDither::at (int j) const noexcept
{
    // Channel c of frame f (j = 2f + c) is a = word 4f + 2 + c minus b = word 4f + c.
    const auto channel = j & 1;

    if constexpr (dither == 1)
        return static_cast<int32_t> (words[2 * j - channel + 2] & bits) - static_cast<int32_t> (words[2 * j - channel] & bits);
    else if constexpr (dither == 2)
        return pairs[j];
    else
        return 0;
}

template <int dither, int curve>
void Algo::requantiseChunk (float* left, float* right, int count, Target target)
{
    if constexpr (curve == 0)
        requantiseUnshaped<dither> (left, right, count, target);
    else
        requantiseShaped<dither, curve> (left, right, count, target);
}

template <int dither>
void Algo::requantiseUnshaped (float* left, float* right, int count, Target target)
{
    // Without shaping no sample depends on the one before, so the chunk goes
    // through four frames to a register; only the last error is kept.
    const auto notMask = ~target.mask;
    const auto halfStep = target.halfStep;

    ChunkPairs noise;
    ChunkDither ditherValues {};

    if constexpr (dither > 0)
        ditherValues = drawDither<dither> (noise, count, target.mask);

    // The dither pairs, drawn with the channels side by side, are split back
    // into their channels.
    const auto notMasks = _mm_set1_epi32 (notMask);
    const auto halfSteps = _mm_set1_epi32 (halfStep);
    const auto requantise = [&] (__m128i samples, __m128i noiseValues)
    {
        const auto q = _mm_and_si128 (_mm_add_epi32 (_mm_add_epi32 (noiseValues, samples), halfSteps), notMasks);
        return _mm_mul_ps (_mm_cvtepi32_ps (q), _mm_set1_ps (inverseSampleScale));
    };

    const auto lastX = SaturatingMath::toGrid (left[count - 1]);
    const auto lastY = SaturatingMath::toGrid (right[count - 1]);
    int frame = 0;

    for (; frame + 4 <= count; frame += 4)
    {
        auto noiseLeft = _mm_setzero_si128(), noiseRight = _mm_setzero_si128();

        if constexpr (dither > 0)
        {
            const auto first = _mm_castsi128_ps (ditherValues.pairsOfTwoFrames<dither> (frame));
            const auto second = _mm_castsi128_ps (ditherValues.pairsOfTwoFrames<dither> (frame + 2));
            noiseLeft = _mm_castps_si128 (_mm_shuffle_ps (first, second, _MM_SHUFFLE (2, 0, 2, 0)));
            noiseRight = _mm_castps_si128 (_mm_shuffle_ps (first, second, _MM_SHUFFLE (3, 1, 3, 1)));
        }

        _mm_storeu_ps (left + frame, requantise (SaturatingMath::toGrid4 (_mm_loadu_ps (left + frame)), noiseLeft));
        _mm_storeu_ps (right + frame, requantise (SaturatingMath::toGrid4 (_mm_loadu_ps (right + frame)), noiseRight));
    }

    const auto ditherAt = [&] (int j) { return ditherValues.at<dither> (j); };

    for (; frame < count; ++frame)
    {
        left[frame] = fromGrid ((ditherAt (2 * frame) + SaturatingMath::toGrid (left[frame]) + halfStep) & notMask);
        right[frame] = fromGrid ((ditherAt (2 * frame + 1) + SaturatingMath::toGrid (right[frame]) + halfStep) & notMask);
    }

    lastError[0] = ((ditherAt (2 * count - 2) + lastX + halfStep) & notMask) - lastX;
    lastError[1] = ((ditherAt (2 * count - 1) + lastY + halfStep) & notMask) - lastY;
}

template <int dither, int curve>
void Algo::requantiseShaped (float* left, float* right, int count, Target target)
{
    // Only the feedback runs sample by sample: the filter's newest term, the
    // truncation, the requantisation and the error. The conversions to and from
    // the grid and the dither are done for the whole chunk around it, with
    // the two channels side by side as the filter holds them.
    ChunkPairs grid, requantised;
    ChunkDither ditherValues {};

    if constexpr (dither > 0)
        ditherValues = drawDither<dither> (requantised, count, target.mask);

    // The dither and the half step go onto the sample ahead of the loop; the
    // shaped values stay well inside the int32 range (see SaturatingMath), so
    // the order of these additions changes nothing.
    const auto offsetOf = [&] (int j) { return ditherValues.at<dither> (j) + grid[j] + target.halfStep; };
    const auto halfSteps = _mm_set1_epi32 (target.halfStep);
    int frame = 0;

    for (; frame + 4 <= count; frame += 4)
    {
        const auto l = SaturatingMath::toGrid4 (_mm_loadu_ps (left + frame));
        const auto r = SaturatingMath::toGrid4 (_mm_loadu_ps (right + frame));

        for (int half = 0; half < 2; ++half)
        {
            auto* at = reinterpret_cast<__m128i*> (grid + 2 * frame + 4 * half);
            auto* offsetAt = reinterpret_cast<__m128i*> (requantised + 2 * frame + 4 * half);
            const auto pairs = half == 0 ? _mm_unpacklo_epi32 (l, r) : _mm_unpackhi_epi32 (l, r);
            const auto noise = ditherValues.pairsOfTwoFrames<dither> (frame + 2 * half);
            _mm_storeu_si128 (at, pairs);
            _mm_storeu_si128 (offsetAt, _mm_add_epi32 (_mm_add_epi32 (noise, pairs), halfSteps));
        }
    }

    for (; frame < count; ++frame)
    {
        grid[2 * frame] = SaturatingMath::toGrid (left[frame]);
        grid[2 * frame + 1] = SaturatingMath::toGrid (right[frame]);
        requantised[2 * frame] = offsetOf (2 * frame);
        requantised[2 * frame + 1] = offsetOf (2 * frame + 1);
    }

    constexpr auto& shaping = *NoiseShapingCurves::forType (curve);
    StereoShapingFilter<(size_t) shaping.taps> filter (shaping.c.data(), errorHistory);

    const IntPair notMask { ~target.mask, ~target.mask };
    IntPair errors { lastError[0], lastError[1] };

    const auto pairAt = [] (const int32_t* values) { IntPair pair; std::memcpy (&pair, values, sizeof pair); return pair; };

    for (int i = 0; i < count; ++i)
    {
        const auto filtered = filter.next (errors);
        const auto quantised = (pairAt (requantised + 2 * i) - filtered) & notMask;
        std::memcpy (requantised + 2 * i, &quantised, sizeof quantised);
        errors = quantised - (pairAt (grid + 2 * i) - filtered);
    }

    for (int i = 0; i < count; ++i)
    {
        left[i] = fromGrid (requantised[2 * i]);
        right[i] = fromGrid (requantised[2 * i + 1]);
    }

    filter.store (errorHistory);
    lastError[0] = errors[0];
    lastError[1] = errors[1];
}
