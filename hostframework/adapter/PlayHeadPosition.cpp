/*
 * Takes a snapshot of the transport, looks up the frame rate and fills a PositionInfo from the
 * two. Nothing is kept between calls. The snapshot's defaults also serve as the answer when there
 * is no transport, so both cases take the same path through make.
 */
#include "adapter/PlayHeadPosition.h"

#include "effect/MidiTransport.h"

namespace
{
    using FrameRate = juce::AudioPlayHead::FrameRate;
    using FrameRateType = juce::AudioPlayHead::FrameRateType;

    /** A frame-rate code's JUCE rate and the frames per second that divide the offset. */
    struct FrameRateRow
    {
        int32_t code;
        FrameRateType type;
        double framesPerSecond;
    };

    // Code 7 (23.976) has no JUCE rate of its own here: it reports fps24 but keeps
    // its true frames per second for the origin time.
    constexpr FrameRateRow frameRates[] =
    {
        { 1, FrameRateType::fps24,       24.0 },
        { 2, FrameRateType::fps25,       25.0 },
        { 3, FrameRateType::fps2997,     29.97002997 },
        { 4, FrameRateType::fps2997drop, 29.97002997 },
        { 5, FrameRateType::fps30,       30.0 },
        { 6, FrameRateType::fps30drop,   30.0 },
        { 7, FrameRateType::fps24,       23.976 },
    };

    // Codes outside the table report an unknown rate but still carry a non-zero 24.0, because make
    // divides the frame offset by it.
    constexpr FrameRateRow unknownFrameRate { 0, FrameRateType::fpsUnknown, 24.0 };

    FrameRateRow frameRateOf (int32_t code)
    {
        for (const auto& row : frameRates)
            if (row.code == code)
                return row;

        return unknownFrameRate;
    }

    struct TransportState
    {
        double bpm = 120.0;
        int32_t numerator = 4, denominator = 4;
        bool playing = false;
        int64_t sample = 0, ticks = 0;
    };

    /** Each query that fails leaves its default. */
    TransportState read (const MidiTransport& transport)
    {
        TransportState state;
        transport.GetTempo (&state.bpm);
        transport.GetTimeSignature (&state.numerator, &state.denominator);
        transport.IsPlaying (&state.playing);

        // The playing flag must be read first, as it decides which location query applies. A
        // failed flag query counts as stopped.
        if (state.playing)
            transport.GetPlayingSampleLocation (&state.sample);
        else
            transport.GetStoppedSampleLocation (&state.sample);

        // Ticks are converted from the sample just read, so this comes last and both positions
        // describe the same moment.
        transport.GetTicksAtSample (&state.ticks, state.sample);
        return state;
    }
}

juce::AudioPlayHead::PositionInfo PlayHeadPosition::make (const MidiTransport* transport, double sampleRate, TimeCode timeCode)
{
    const auto state = transport != nullptr ? read (*transport) : TransportState {};
    const auto frameRate = frameRateOf (timeCode.frameRateCode);

    juce::AudioPlayHead::PositionInfo info;
    info.setBpm (state.bpm);
    info.setTimeSignature (juce::AudioPlayHead::TimeSignature { state.numerator, state.denominator });
    info.setTimeInSamples (state.sample);
    // Sample 88200 at 44100 Hz gives 2.0 seconds; a rate of zero or below gives 0 instead of a
    // division by zero.
    info.setTimeInSeconds (sampleRate > 0.0 ? static_cast<double> (state.sample) / sampleRate : 0.0);
    // An offset of 48 frames is 2.0 seconds with code 1 but about 2.002 with code 7, though both
    // report fps24.
    info.setEditOriginTime (static_cast<double> (timeCode.offsetFrames) / frameRate.framesPerSecond);
    // 1440000 ticks make 1.5 quarter notes; the constant is a double, so the fraction survives.
    info.setPpqPosition (static_cast<double> (state.ticks) / kTicksPerQuarterNote);
    info.setPpqPositionOfLastBarStart (0.0);
    info.setFrameRate (FrameRate (frameRate.type));
    info.setIsPlaying (state.playing);
    info.setIsRecording (false);
    info.setLoopPoints (juce::AudioPlayHead::LoopPoints { 0.0, 0.0 });
    info.setIsLooping (false);
    return info;
}
