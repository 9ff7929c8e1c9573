#pragma once

#include "host_engine/HostEngineMIDI.h"

#include <array>
#include <cstdint>
#include <vector>

//==============================================================================
/** What a test sets up for the DirectMIDI client service of the host engine
    stand-in, and what it can read back.
*/
namespace HostEngineMIDISimulation
{
    /** The transport the host reports to its MIDI clients. A tick position is
        ticksAtSampleZero + sample * ticksPerSample.
    */
    struct Transport
    {
        double tempo = 120.0;
        int32_t numerator = 4;
        int32_t denominator = 4;
        bool playing = false;
        int64_t stoppedSample = 0;
        int64_t playingSample = 0;
        int64_t ticksAtSampleZero = 0;
        int64_t ticksPerSample = 0;
    };

    /** No client registered, no version offered, no failure set, the default
        transport, an empty log.
    */
    void Reset();

    /** Registrations up to this interface version succeed; 0 offers none. */
    void SetHighestVersion (int32_t version);

    /** While set, every unregistration fails with kDirectMIDIUnknownClient. */
    void SetUnregistrationFails (bool fails);

    void SetTransport (const Transport& transport);

    /** The versions asked for at registration, in order. */
    std::vector<int32_t> GetRegistrationLog();

    /** Clients registered and not yet unregistered. */
    int GetRegisteredClientCount();

    /** The node id the client record held when it was registered last. */
    int32_t GetLastRegisteredNodeId();

    /** The 13 words of the specifier that the last registration call received,
        refused ones included; zeros when it received none.
    */
    std::array<uint32_t, 13> GetLastSpecifier();
}
