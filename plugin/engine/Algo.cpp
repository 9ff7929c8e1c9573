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

    /** How many random values one stereo frame consumes, by dither type. */
    constexpr int drawsPerFrame (int dither) noexcept
    {
        return dither == 1 ? 4 : dither == 2 ? 2 : 0;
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
    for (int done = 0; done < numSamples;)
        done += processSpan (left + done, right + done, numSamples - done, target, readMode());
}

int Algo::processSpan (float* left, float* right, int numSamples, Target target, Mode mode)
{
    if (mode.bypass)
        return skipBypassedSpan (numSamples, mode);

    const auto dither = normalisedDither (mode.ditherType);
    const auto curve = NoiseShapingCurves::forType (mode.noiseShaping) != nullptr ? mode.noiseShaping : 0;

    // One specialised loop per dither type and curve, so the per-sample work has no
    // branches on either; a loop returns early when a parameter changes under it.
    using Span = int (Algo::*) (float*, float*, int, Target, Mode);
    static constexpr Span spans[3][4] =
    {
        { &Algo::requantiseSpan<0, 0>, &Algo::requantiseSpan<0, 1>, &Algo::requantiseSpan<0, 2>, &Algo::requantiseSpan<0, 3> },
        { &Algo::requantiseSpan<1, 0>, &Algo::requantiseSpan<1, 1>, &Algo::requantiseSpan<1, 2>, &Algo::requantiseSpan<1, 3> },
        { &Algo::requantiseSpan<2, 0>, &Algo::requantiseSpan<2, 1>, &Algo::requantiseSpan<2, 2>, &Algo::requantiseSpan<2, 3> },
    };

    return (this->*spans[dither][curve]) (left, right, numSamples, target, mode);
}

int Algo::skipBypassedSpan (int numSamples, Mode mode) const noexcept
{
    // Bypassed samples stay as they are and nothing is drawn; only watch for the
    // moment the parameters change.
    int i = 1;

    while (i < numSamples && ! (readMode() != mode))
        ++i;

    return i;
}

template <int dither, int curve>
int Algo::requantiseSpan (float* left, float* right, int numSamples, Target target, Mode mode)
{
    using namespace SaturatingMath;

    constexpr int draws = drawsPerFrame (dither);
    constexpr auto* shaping = NoiseShapingCurves::forType (curve);

    const auto mask = target.mask;
    const auto halfStep = target.halfStep;

    int32_t prev0 = prevRandom[0], prev1 = prevRandom[1];
    int32_t err0 = lastError[0], err1 = lastError[1];

    int done = 0;
    bool modeChanged = false;

    while (done < numSamples && ! modeChanged)
    {
        auto chunk = numSamples - done;
        const uint32_t* values = nullptr;

        if constexpr (draws > 0)
        {
            chunk = std::min (chunk, RandomSource::capacity / draws);
            values = random.peek (chunk * draws);
        }

        int i = 0;

        while (i < chunk)
        {
            const auto x0In = truncateToInt32 (static_cast<double> (left[done + i]) * static_cast<double> (sampleScale));
            const auto x1In = truncateToInt32 (static_cast<double> (right[done + i]) * static_cast<double> (sampleScale));

            int32_t d0 = 0, d1 = 0;

            if constexpr (dither == 1)
            {
                const auto* v = values + i * draws;
                const auto b0 = static_cast<int32_t> (v[0] & static_cast<uint32_t> (mask));
                const auto b1 = static_cast<int32_t> (v[1] & static_cast<uint32_t> (mask));
                const auto a0 = static_cast<int32_t> (v[2] & static_cast<uint32_t> (mask));
                const auto a1 = static_cast<int32_t> (v[3] & static_cast<uint32_t> (mask));
                d0 = a0 - b0;
                d1 = a1 - b1;
                prev0 = a0;
                prev1 = a1;
            }
            else if constexpr (dither == 2)
            {
                const auto* v = values + i * draws;
                const auto a0 = static_cast<int32_t> (v[0] & static_cast<uint32_t> (mask));
                const auto a1 = static_cast<int32_t> (v[1] & static_cast<uint32_t> (mask));
                d0 = a0 - prev0;
                d1 = a1 - prev1;
                prev0 = a0;
                prev1 = a1;
            }

            auto x0 = x0In, x1 = x1In;

            if constexpr (shaping != nullptr)
            {
                const auto y0 = filterError (err0, shaping->taps, shaping->c.data(), errorHistory[0]);
                const auto y1 = filterError (err1, shaping->taps, shaping->c.data(), errorHistory[1]);
                x0 = clampToInt32 (static_cast<int64_t> (x0) - truncateToInt32 (y0));
                x1 = clampToInt32 (static_cast<int64_t> (x1) - truncateToInt32 (y1));
            }

            const auto q0 = clampToInt32 (static_cast<int64_t> (d0) + x0 + halfStep) & ~mask;
            const auto q1 = clampToInt32 (static_cast<int64_t> (d1) + x1 + halfStep) & ~mask;

            left[done + i]  = static_cast<float> (static_cast<double> (q0) * static_cast<double> (inverseSampleScale));
            right[done + i] = static_cast<float> (static_cast<double> (q1) * static_cast<double> (inverseSampleScale));

            err0 = clampToInt32 (static_cast<int64_t> (q0) - x0);
            err1 = clampToInt32 (static_cast<int64_t> (q1) - x1);

            ++i;

            if (readMode() != mode)
            {
                modeChanged = true;
                break;
            }
        }

        if constexpr (draws > 0)
            random.consume (i * draws);

        done += i;
    }

    prevRandom[0] = prev0;
    prevRandom[1] = prev1;
    lastError[0] = err0;
    lastError[1] = err1;

    return done;
}
