#pragma once

#include "host_engine/HostEngineMIDISimulation.h"

#include <cstdint>

/** Resets the MIDI services and gives them a transport that plays at 97.5 BPM
    in 7/8, stopped at sample 1000 and now at `playingSample`, its ticks running
    from `ticksAtSampleZero` by `ticksPerSample` a sample.
*/
inline void SetPlayingTransport (int64_t playingSample, int64_t ticksAtSampleZero, int64_t ticksPerSample)
{
    HostEngineMIDISimulation::Reset();

    HostEngineMIDISimulation::Transport transport;
    transport.tempo = 97.5;
    transport.numerator = 7;
    transport.denominator = 8;
    transport.playing = true;
    transport.stoppedSample = 1000;
    transport.playingSample = playingSample;
    transport.ticksAtSampleZero = ticksAtSampleZero;
    transport.ticksPerSample = ticksPerSample;
    HostEngineMIDISimulation::SetTransport (transport);
}
