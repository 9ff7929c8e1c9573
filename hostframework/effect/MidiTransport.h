#pragma once

#include "host_engine/HostEngineMIDI.h"

#include <cstdint>

//==============================================================================
/** The host's transport as a registered MIDI client reads it: tempo, meter, play
    state and positions.

    Each query needs the interface version its operation came with (2 for tempo,
    meter and play state, 7 for positions): with an older interface, or none, it
    answers -9145 and leaves its outputs alone. A null output answers -7053.

    The transport reads the client record it was given and never changes it; the
    record outlives the transport. The play head queries it on the audio thread.
*/
class MidiTransport
{
public:
    static constexpr int32_t kTransportVersion = 2;
    static constexpr int32_t kPositionVersion = 7;

    explicit MidiTransport (const SDirectMIDIClient* client) noexcept : fClient (client) {}

    int32_t GetTempo (double* beatsPerMinute) const;
    int32_t GetTimeSignature (int32_t* numerator, int32_t* denominator) const;
    int32_t IsPlaying (bool* playing) const;
    int32_t GetStoppedSampleLocation (int64_t* sample) const;
    int32_t GetPlayingSampleLocation (int64_t* sample) const;

    /** The tick position (960000 ticks per quarter note) of a sample location. */
    int32_t GetTicksAtSample (int64_t* ticks, int64_t sample) const;

private:
    /** The host's interface when the client registered with `version` or later. */
    IDirectMIDIClientInterface* InterfaceOfVersion (int32_t version) const noexcept;

    const SDirectMIDIClient* fClient;
};
