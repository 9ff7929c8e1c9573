#include "Algo.h"

#include "SaturatingMath.h"
#include "StereoShapingFilter.h"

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
Algo::Algo (EngineSettings& settingsIn)
    : settings (settingsIn),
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

        (this->*chunks[dither][curve]) (left + done, right + done, count, target);
    }
}

template <int dither>
IntPair Algo::nextDither (int32_t mask, IntPair& previous) noexcept
{
    // Both kinds are a new uniform value minus an earlier one: TPDF subtracts a
    // value drawn just before it (b0, b1, then a0, a1, in the generator's order),
    // HP TPDF the previous frame's value. A braced list draws left to right.
    if constexpr (dither == 1)
        previous = IntPair { random.draw (mask), random.draw (mask) };

    const IntPair fresh { random.draw (mask), random.draw (mask) };
    const auto values = fresh - previous;
    previous = fresh;
    return values;
}

template <int dither>
void Algo::drawDither (ChunkNoise& noise, int count, int32_t mask) noexcept
{
    IntPair previous { prevRandom[0], prevRandom[1] };

    for (int i = 0; i < count; ++i)
    {
        const auto values = nextDither<dither> (mask, previous);
        noise[0][i] = values[0];
        noise[1][i] = values[1];
    }

    prevRandom[0] = previous[0];
    prevRandom[1] = previous[1];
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

    ChunkNoise noise;

    if constexpr (dither > 0)
        drawDither<dither> (noise, count, target.mask);

    float* const channels[] = { left, right };

    for (int c = 0; c < 2; ++c)
    {
        auto* samples = channels[c];
        const auto ditherAt = [&] (int i) { return dither > 0 ? noise[c][i] : 0; };
        const auto lastX = SaturatingMath::toGrid (samples[count - 1]);

        for (int i = 0; i < count; ++i)
            samples[i] = fromGrid ((ditherAt (i) + SaturatingMath::toGrid (samples[i]) + halfStep) & notMask);

        lastError[c] = ((ditherAt (count - 1) + lastX + halfStep) & notMask) - lastX;
    }
}

template <int dither, int curve>
void Algo::requantiseShaped (float* left, float* right, int count, Target target)
{
    constexpr auto& shaping = *NoiseShapingCurves::forType (curve);
    StereoShapingFilter<(size_t) shaping.taps> filter (shaping.c.data(), errorHistory);

    const auto mask = target.mask;
    const IntPair notMask { ~mask, ~mask };
    const IntPair halfStep { target.halfStep, target.halfStep };

    IntPair errors { lastError[0], lastError[1] };
    IntPair previous { prevRandom[0], prevRandom[1] };

    for (int i = 0; i < count; ++i)
    {
        // Drawn inline: the generator's work overlaps the feedback loop.
        IntPair noise {};

        if constexpr (dither > 0)
            noise = nextDither<dither> (mask, previous);

        // The shaped values stay well inside the int32 range (see SaturatingMath).
        const auto shaped = IntPair { SaturatingMath::toGrid (left[i]), SaturatingMath::toGrid (right[i]) } - filter.next (errors);
        const auto requantised = (noise + shaped + halfStep) & notMask;

        left[i] = fromGrid (requantised[0]);
        right[i] = fromGrid (requantised[1]);
        errors = requantised - shaped;
    }

    filter.store (errorHistory);
    prevRandom[0] = previous[0];
    prevRandom[1] = previous[1];
    lastError[0] = errors[0];
    lastError[1] = errors[1];
}
