#include "Algo.h"

#include "SaturatingMath.h"
#include "../processor/JucePlugin.h"

#include <algorithm>
#include <ctime>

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
}

//==============================================================================
Algo::Algo (JucePlugin& ownerIn)
    : owner (ownerIn),
      random (static_cast<uint32_t> (std::time (nullptr)))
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
    const auto change = owner.getEngineChange();

    if (change < 0)
        return;

    // A bypass or A/B switch alone keeps the filter state; anything that changes
    // the dither, the curve or the word length must not inherit old errors.
    if (change != fxBypass && change != fxEnaAB)
        resetPending.store (true, std::memory_order_release);

    owner.clearEngineChange();
}

double Algo::filterError (double error, int taps, const double* c, double* h) noexcept
{
    h[0] = error;

    // Summing from c[0]·h[0] rather than from 0.0 + c[0]·h[0] saves one addition
    // on the feedback path. The two differ only in the sign of a zero result
    // (0.0 + -0.0 is +0.0), which the engine's truncation to an integer ignores.
    double y = c[0] * h[0];

    for (int i = 1; i < taps; ++i)
        y += c[i] * h[i];

    for (int i = taps - 1; i > 0; --i)
        h[i] = h[i - 1];

    return y;
}

//==============================================================================
Algo::Mode Algo::readMode() const noexcept
{
    return { owner.bypass.load (std::memory_order_relaxed),
             owner.ditherType.load (std::memory_order_relaxed),
             owner.noiseShaping.load (std::memory_order_relaxed) };
}

Algo::Target Algo::readTarget() const noexcept
{
    const auto bitDepth = owner.bitDepth.load (std::memory_order_relaxed);
    const auto mask = bitDepth == bitDepth16 ? 255 : bitDepth == bitDepth20 ? 15 : 0;
    const auto dithered = owner.ditherType.load (std::memory_order_relaxed) > 0;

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

        (this->*chunks[dither][curve]) (left + done, right + done, count, target);
    }
}

template <int dither>
void Algo::drawDither (ChunkDither& out, int count, int32_t mask) noexcept
{
    // The draws are made in the generator's order for each frame (TPDF: b0, b1,
    // a0, a1; HP TPDF: a0, a1) and stored by role, so the loops that use them run
    // over plain arrays.
    out.a[0][0] = prevRandom[0];
    out.a[1][0] = prevRandom[1];

    for (int i = 0; i < count; ++i)
    {
        if constexpr (dither == 1)
        {
            out.b[0][i] = random.draw (mask);
            out.b[1][i] = random.draw (mask);
        }

        out.a[0][i + 1] = random.draw (mask);
        out.a[1][i + 1] = random.draw (mask);
    }

    prevRandom[0] = out.a[0][count];
    prevRandom[1] = out.a[1][count];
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
    // Without shaping no sample depends on the one before, so these loops
    // vectorise; only the last error is kept.
    const auto notMask = ~target.mask;
    const auto halfStep = target.halfStep;

    ChunkDither draws;

    if constexpr (dither > 0)
        drawDither<dither> (draws, count, target.mask);

    float* const channels[] = { left, right };

    for (int c = 0; c < 2; ++c)
    {
        auto* samples = channels[c];
        const auto* a = draws.a[c];
        const auto* b = dither == 1 ? draws.b[c] : draws.a[c];
        const auto dither0 = [&] (int i) { return dither > 0 ? a[i + 1] - b[i] : 0; };

        const auto lastX = SaturatingMath::toGrid (samples[count - 1]);

        for (int i = 0; i < count; ++i)
            samples[i] = fromGrid ((dither0 (i) + SaturatingMath::toGrid (samples[i]) + halfStep) & notMask);

        lastError[c] = ((dither0 (count - 1) + lastX + halfStep) & notMask) - lastX;
    }
}

template <int dither, int curve>
void Algo::requantiseShaped (float* left, float* right, int count, Target target)
{
    // Each sample feeds its error into the next, so the time goes into that
    // chain; the random draws are made inline, where their work overlaps it.
    constexpr auto* shaping = NoiseShapingCurves::forType (curve);

    const auto mask = target.mask;
    const auto notMask = ~mask;
    const auto halfStep = target.halfStep;

    int32_t prev0 = prevRandom[0], prev1 = prevRandom[1];
    int32_t err0 = lastError[0], err1 = lastError[1];

    for (int i = 0; i < count; ++i)
    {
        int32_t d0 = 0, d1 = 0;

        if constexpr (dither == 1)
        {
            const auto b0 = random.draw (mask), b1 = random.draw (mask);
            const auto a0 = random.draw (mask), a1 = random.draw (mask);
            d0 = a0 - b0;
            d1 = a1 - b1;
            prev0 = a0;
            prev1 = a1;
        }
        else if constexpr (dither == 2)
        {
            const auto a0 = random.draw (mask), a1 = random.draw (mask);
            d0 = a0 - prev0;
            d1 = a1 - prev1;
            prev0 = a0;
            prev1 = a1;
        }

        // The shaped error is bounded (see SaturatingMath), so neither the
        // conversion nor the subtraction can leave the int32 range.
        const auto x0 = SaturatingMath::toGrid (left[i])
                      - static_cast<int32_t> (filterError (err0, shaping->taps, shaping->c.data(), errorHistory[0]));
        const auto x1 = SaturatingMath::toGrid (right[i])
                      - static_cast<int32_t> (filterError (err1, shaping->taps, shaping->c.data(), errorHistory[1]));

        const auto q0 = (d0 + x0 + halfStep) & notMask;
        const auto q1 = (d1 + x1 + halfStep) & notMask;

        left[i] = fromGrid (q0);
        right[i] = fromGrid (q1);

        err0 = q0 - x0;
        err1 = q1 - x1;
    }

    prevRandom[0] = prev0;
    prevRandom[1] = prev1;
    lastError[0] = err0;
    lastError[1] = err1;
}
