#include "Algo.h"

#include "InstanceSeed.h"
#include "SaturatingMath.h"
#include "StereoShapingFilter.h"

#include "system_clock/SystemClock.h"

#include <algorithm>
#include <cstring>

#include <tmmintrin.h>

namespace
{
    constexpr int timerIntervalMs = 50;

    /** 0 off, 1 TPDF, 2 HP TPDF: any other positive value behaves as HP TPDF. */
    constexpr int normalisedDither (int32_t ditherType) noexcept
    {
        return ditherType <= 0 ? 0 : ditherType == 1 ? 1 : 2;
    }

    /** Mono buffers run through the stereo path with this much scratch at a time. */
    constexpr int monoChunk = 256;
}

//==============================================================================
Algo::Algo (EngineSettings& settingsIn, MersenneTwisterBlock::Kernel kernel)
    : settings (settingsIn),
      random (InstanceSeed::forNewInstance (GetSystemClockSeconds()), kernel),
      unshaped { UnshapedRequantiser::forDither (false, kernel), UnshapedRequantiser::forDither (true, kernel) },
      prepareShaped { ShapingConversions::prepareFor (false, kernel), ShapingConversions::prepareFor (true, kernel) },
      finishShaped (ShapingConversions::finishFor (kernel))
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
    using Chunk = int (Algo::*) (float*, float*, int, Target, Mode);
    static constexpr Chunk chunks[3][4] =
    {
        { &Algo::requantiseChunk<0, 0>, &Algo::requantiseChunk<0, 1>, &Algo::requantiseChunk<0, 2>, &Algo::requantiseChunk<0, 3> },
        { &Algo::requantiseChunk<1, 0>, &Algo::requantiseChunk<1, 1>, &Algo::requantiseChunk<1, 2>, &Algo::requantiseChunk<1, 3> },
        { &Algo::requantiseChunk<2, 0>, &Algo::requantiseChunk<2, 1>, &Algo::requantiseChunk<2, 2>, &Algo::requantiseChunk<2, 3> },
    };

    for (int done = 0; done < numSamples;)
    {
        const auto mode = readMode();

        // Bypassed samples stay as they are and nothing is drawn.
        if (mode.bypass)
        {
            done += framesPerModeCheck;
            continue;
        }

        const auto dither = normalisedDither (mode.ditherType);
        const auto curve = NoiseShapingCurves::forType (mode.noiseShaping) != nullptr ? mode.noiseShaping : 0;
        done += (this->*chunks[dither][curve]) (left + done, right + done, numSamples - done, target, mode);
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
void Algo::drawDither (StereoDither& values, ChunkDraws& draws, int count, int32_t mask) noexcept
{
    static_assert (4 * framesPerModeCheck <= MersenneTwisterBlock::maxRun, "a TPDF chunk's draws must come in one run");

    // Both kinds are a new uniform value minus an earlier one. TPDF draws b0, b1,
    // a0, a1 for each frame and subtracts the b's: with four words to a frame,
    // each of them comes from a stream of its own. HP TPDF draws a0, a1 and
    // subtracts the previous frame's.
    const auto bits = static_cast<uint32_t> (mask);
    const auto uniform = [bits] (uint32_t word) { return static_cast<int32_t> (word & bits); };

    if constexpr (dither == 1)
    {
        const auto run = random.take (4 * count);

        for (int c = 0; c < 2; ++c)
        {
            values[c] = { run.stream[2 + c], run.stream[c], bits };
            prevRandom[c] = uniform (values[c].added[count - 1]);
        }
    }
    else if constexpr (dither == 2)
    {
        const auto run = random.take (2 * count);

        // With two words to a frame, channel c of even frames comes from stream
        // c and of odd frames from stream 2 + c. The draws are laid out in frame
        // order, already masked, and again one frame later behind the previous
        // frame's, so that each frame's value is its byte minus the one before.
        // That one keeps the mask it was drawn with, which after a change of
        // word length is not this block's: nothing is masked again.
        constexpr uint32_t noMask = 255;

        for (int c = 0; c < 2; ++c)
        {
            interleaveDraws (run.stream[c], run.stream[2 + c], count, static_cast<uint8_t> (bits), static_cast<uint8_t> (prevRandom[c]),
                             draws.added[c], draws.subtracted[c]);
            prevRandom[c] = draws.added[c][count - 1];
            values[c] = { draws.added[c], draws.subtracted[c], noMask };
        }
    }
}

void Algo::interleaveDraws (const uint8_t* even, const uint8_t* odd, int count, uint8_t mask, uint8_t previous,
                            uint8_t* frames, uint8_t* previousFrames) noexcept
{
    // Sixteen pairs at a time; the streams have room for the last group to run
    // past `count`, and the lines hold a whole chunk. The line one frame later
    // takes each register's last byte over into the next.
    const auto masks = _mm_set1_epi8 (static_cast<char> (mask));
    auto before = _mm_slli_si128 (_mm_cvtsi32_si128 (previous), 15);

    for (int pair = 0; 2 * pair < count; pair += 16)
    {
        const auto e = _mm_and_si128 (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (even + pair)), masks);
        const auto o = _mm_and_si128 (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (odd + pair)), masks);
        const auto first = _mm_unpacklo_epi8 (e, o), second = _mm_unpackhi_epi8 (e, o);
        _mm_store_si128 (reinterpret_cast<__m128i*> (frames + 2 * pair), first);
        _mm_store_si128 (reinterpret_cast<__m128i*> (frames + 2 * pair + 16), second);
        _mm_store_si128 (reinterpret_cast<__m128i*> (previousFrames + 2 * pair), _mm_alignr_epi8 (first, before, 15));
        _mm_store_si128 (reinterpret_cast<__m128i*> (previousFrames + 2 * pair + 16), _mm_alignr_epi8 (second, first, 15));
        before = second;
    }
}

template <int dither, int curve>
int Algo::requantiseChunk (float* left, float* right, int numFrames, Target target, Mode mode)
{
    if constexpr (curve == 0)
        return requantiseUnshaped<dither> (left, right, numFrames, target, mode);
    else
        return requantiseShaped<dither, curve> (left, right, numFrames, target);
}

template <int dither>
int Algo::requantiseUnshaped (float* left, float* right, int numFrames, Target target, Mode mode)
{
    // Without shaping no sample depends on another and only the last error is
    // kept, so chunk follows chunk here, each after the mode has been read again,
    // until the mode changes or the block ends.
    const auto requantise = unshaped[dither > 0];
    StereoDither values {};
    ChunkDraws draws;
    float last[2] {};
    int done = 0, count = 0;

    do
    {
        count = std::min (framesPerModeCheck, numFrames - done);

        if constexpr (dither > 0)
            drawDither<dither> (values, draws, count, target.mask);

        last[0] = left[done + count - 1];
        last[1] = right[done + count - 1];
        requantise (left + done, right + done, count, values, target.mask, target.halfStep);
        done += count;
    }
    while (done < numFrames && readMode() == mode);

    for (int c = 0; c < 2; ++c)
    {
        const auto x = SaturatingMath::toGrid (last[c]);
        lastError[c] = ((values[c].template at<(dither > 0)> (count - 1) + x + target.halfStep) & ~target.mask) - x;
    }

    return done;
}

template <int dither, int curve>
int Algo::requantiseShaped (float* left, float* right, int numFrames, Target target)
{
    // Only the feedback runs sample by sample: the filter's newest term, the
    // truncation, the requantisation and the error. The conversions to and from
    // the grid and the dither are done for the whole chunk around it, with
    // the two channels side by side as the filter holds them.
    const auto count = std::min (framesPerModeCheck, numFrames);
    prefetchChunk (left, right, framesPerModeCheck, numFrames);

    ChunkPairs grid, requantised;
    ChunkDraws draws;
    StereoDither values {};

    if constexpr (dither > 0)
        drawDither<dither> (values, draws, count, target.mask);

    prepareShaped[dither > 0] (left, right, count, values, target.halfStep, grid, requantised);

    constexpr auto& shaping = *NoiseShapingCurves::forType (curve);
    StereoShapingFilter<(size_t) shaping.taps> filter (shaping.c.data(), errorHistory);

    const IntPair notMask { ~target.mask, ~target.mask };
    IntPair errors { lastError[0], lastError[1] };

    const auto pairAt = [] (const int32_t* pairs) { IntPair pair; std::memcpy (&pair, pairs, sizeof pair); return pair; };

    for (int i = 0; i < count; ++i)
    {
        const auto filtered = filter.next (errors);
        const auto quantised = (pairAt (requantised + 2 * i) - filtered) & notMask;
        std::memcpy (requantised + 2 * i, &quantised, sizeof quantised);
        errors = quantised - (pairAt (grid + 2 * i) - filtered);
    }

    finishShaped (requantised, count, left, right);

    filter.store (errorHistory);
    lastError[0] = errors[0];
    lastError[1] = errors[1];
    return count;
}
