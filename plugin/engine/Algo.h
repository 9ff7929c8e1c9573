#pragma once

#include "ChannelDither.h"
#include "NoiseShapingCurves.h"
#include "ShapingConversions.h"
#include "MersenneTwisterBlock.h"
#include "UnshapedRequantiser.h"
#include "EngineSettings.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdint>

//==============================================================================
/** The dither and noise-shaping engine: requantises channels 0 and 1 of a block
    in place to a 16-bit or 20-bit grid on a 24-bit integer scale.

    Per sample it converts to the 24-bit scale, adds TPDF or high-pass TPDF
    dither, subtracts the shaped error of the previous samples and clears the
    low bits that the target word length drops. The settings' bypass, dither
    type and curve are read every 64 frames; the bit depth, and with it the
    rounding offset (set by the dither type at that moment), once per block.

    A 50 ms timer on the message thread watches the settings' change indicator
    and, after a change of dither type, curve or bit depth, has the
    shaping memory cleared. The clearing itself is done by the audio thread at
    the start of its next block, so it never lands in the middle of one and the
    audio thread takes no lock.
*/
class Algo : public juce::Timer
{
public:
    /** `kernel` is the instruction set of the generator and the requantiser;
        the fastest the processor runs unless a test asks for another. The random
        sequence starts from the clock's second, or, for a further engine made in
        the same second, from a seed of its own (InstanceSeed).
    */
    explicit Algo (EngineSettings& settings, MersenneTwisterBlock::Kernel kernel = MersenneTwisterBlock::fastestKernel());
    ~Algo() override;

    /** Processes every sample of the buffer in place. Audio thread.
        With `bypassed` set (the host's bypass) the samples and the engine's
        state are left exactly as they are. A buffer with fewer than two
        channels is processed as far as it has channels.
    */
    void process (juce::AudioSampleBuffer& buffer, juce::MidiBuffer& midiMessages, bool bypassed);

    /** Clears the shaping memory (errors and histories); the random sequence and
        the previous dither values go on. Called from prepareToPlay.
    */
    void reset (double sampleRate, int samplesPerBlock);

    /** One channel's shaping filter: stores `error` as the newest history element,
        returns c[0]·h[0] + ... + c[taps-1]·h[taps-1] summed in that order, then
        shifts the history by one.
    */
    static double filterError (double error, int taps, const double* coefficients, double* history) noexcept;

    /** Message thread: requests the shaping reset that a parameter change calls for. */
    void timerCallback() override;

    /** Restarts the random sequence from a fixed seed in place of the clock, so
        that a render can be repeated exactly. Not to be called while a block runs.
    */
    void seedRandom (uint32_t seed) noexcept;

private:
    /** The settings' bypass, dither type and curve, as read for a chunk of samples. */
    struct Mode
    {
        bool bypass;
        int32_t ditherType;
        int32_t noiseShaping;

        bool operator== (const Mode& other) const noexcept
        {
            return bypass == other.bypass && ditherType == other.ditherType && noiseShaping == other.noiseShaping;
        }
    };

    /** The word length of a block: the low bits it drops and the rounding
        offset, which stays as the block began even if the dither type changes
        within it.
    */
    struct Target
    {
        int32_t mask;
        int32_t halfStep;
    };

    Mode readMode() const noexcept;
    Target readTarget() const noexcept;
    void clearShapingState() noexcept;

    /** The settings' bypass, dither type and curve are read again every this many
        samples (under 1.5 ms at 44.1 kHz), so a change takes effect at the next
        chunk of the block in which it arrives (in blocks this short or shorter,
        at the next block).
    */
    static constexpr int framesPerModeCheck = 64;

    /** Per-frame values of a chunk, the two channels side by side (left of
        frame i at 2i, right at 2i + 1): the layout in which the shaping filter
        works.
    */
    using ChunkPairs = int32_t[2 * framesPerModeCheck];

    /** HP TPDF's draws of a chunk, two lines per channel: the chunk's draws in
        frame order, and the same one frame later, behind the previous frame's.
        Each line is written sixteen bytes at a time at the places where the
        requantisers read sixteen bytes, so every read finds one whole store.
    */
    struct ChunkDraws
    {
        alignas (16) uint8_t added[2][framesPerModeCheck];
        alignas (16) uint8_t subtracted[2][framesPerModeCheck];
    };

    static_assert (framesPerModeCheck % 32 == 0, "the last group of draws laid out and the last sixteen bytes read end inside a line");

    /** Both channels' dither values for a chunk. */
    using StereoDither = ChannelDither[2];

    void processStereo (float* left, float* right, int numSamples, Target target);
    void processMono (float* samples, int numSamples, Target target);

    /** Asks for frames [start, start + framesPerModeCheck) of both channels to be
        brought into the cache, as far as the block has them.
    */
    static void prefetchChunk (const float* left, const float* right, int start, int numSamples) noexcept;

    /** Requantises from the start of `left` and `right` in `mode`; returns how
        many of the `numFrames` frames it did.
    */
    template <int dither, int curve>
    int requantiseChunk (float* left, float* right, int numFrames, Target target, Mode mode);

    /** Without shaping, chunk after chunk as long as the mode stays the same. */
    template <int dither>
    int requantiseUnshaped (float* left, float* right, int numFrames, Target target, Mode mode);

    /** With shaping, one chunk. */
    template <int dither, int curve>
    int requantiseShaped (float* left, float* right, int numFrames, Target target);

    /** Draws a chunk's dither values for both channels, in the generator's order. */
    template <int dither>
    void drawDither (StereoDither& values, ChunkDraws& draws, int count, int32_t mask) noexcept;

    /** Lays out the draws of frames [0, count), even frames' from `even` and odd
        frames' from `odd`, in frame order and masked with `mask`, into `frames`,
        and the same one frame later, behind `previous`, into `previousFrames`.
        Both lines are 16-byte aligned and written 32 frames at a time, so they
        need room for `count` rounded up to a multiple of 32: a line of
        ChunkDraws has it.
    */
    static void interleaveDraws (const uint8_t* even, const uint8_t* odd, int count, uint8_t mask, uint8_t previous,
                                 uint8_t* frames, uint8_t* previousFrames) noexcept;

    EngineSettings& settings;

    int32_t prevRandom[2] {};
    int32_t lastError[2] {};
    double errorHistory[2][NoiseShapingCurves::maxTaps] {};
    MersenneTwisterBlock random;

    /** The unshaped requantiser and the conversions around the shaping loop,
        without and with dither, in the generator's instruction set.
    */
    UnshapedRequantiser::Function unshaped[2];
    ShapingConversions::Prepare prepareShaped[2];
    ShapingConversions::Finish finishShaped;

    /** Set by the timer, honoured by the audio thread before its next block. */
    std::atomic<bool> resetPending { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Algo)
};
