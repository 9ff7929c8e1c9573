#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

class MidiTransport;

//==============================================================================
/** The play head's answer, from the host's MIDI transport and time code.

    Without a transport (or with an interface too old for a query) the answer is
    120 bpm, 4/4, stopped, at sample 0 and tick 0. Every field is set on every
    call; loop points, recording and the last bar start are always 0 or off.
*/
namespace PlayHeadPosition
{
    /** The host's time code as the instance keeps it. */
    struct TimeCode
    {
        int32_t frameRateCode;   ///< 1 24, 2 25, 3 29.97, 4 29.97 drop, 5 30, 6 30 drop, 7 23.976
        int32_t offsetFrames;    ///< the edit's origin, in frames
    };

    /** Ticks per quarter note of the transport's positions. */
    constexpr double kTicksPerQuarterNote = 960000.0;

    juce::AudioPlayHead::PositionInfo make (const MidiTransport* transport, double sampleRate, TimeCode timeCode);
}
