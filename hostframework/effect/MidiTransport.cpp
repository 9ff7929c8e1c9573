/*
 * Passes transport queries on to the host's MIDI client interface. Each query names the interface
 * version it needs, and a shared helper checks the outputs and the interface before the host is
 * called; the host's own status is then returned unchanged. The client record is looked at afresh
 * on each call, so a change in it shows in the next query.
 */
#include "effect/MidiTransport.h"

#include "abi/EngineStatus.h"

namespace
{
    /** The status of a query: -7053 for a missing output, -9145 without the
        interface, else what `query` (interface) answers.
    */
    template <typename Query>
    int32_t ask (IDirectMIDIClientInterface* host, bool hasOutputs, Query&& query)
    {
        // Tested first, so a missing output answers -7053 even when the interface is missing too.
        if (! hasOutputs)
            return kStatus_NullPointer;

        return host != nullptr ? query (*host) : kStatus_MIDITransportTooOld;
    }
}

IDirectMIDIClientInterface* MidiTransport::InterfaceOfVersion (int32_t version) const noexcept
{
    // A record of version 6 yields its interface for tempo queries (2) but null for positions (7).
    return fClient != nullptr && fClient->version >= version ? fClient->clientInterface : nullptr;
}

int32_t MidiTransport::GetTempo (double* beatsPerMinute) const
{
    return ask (InterfaceOfVersion (kTransportVersion), beatsPerMinute != nullptr,
                [&] (auto& host) { return host.GetTempo (beatsPerMinute); });
}

int32_t MidiTransport::GetTimeSignature (int32_t* numerator, int32_t* denominator) const
{
    return ask (InterfaceOfVersion (kTransportVersion), numerator != nullptr && denominator != nullptr,
                [&] (auto& host) { return host.GetMeter (numerator, denominator); });
}

int32_t MidiTransport::IsPlaying (bool* playing) const
{
    // The host writes a byte, not a bool, so a local takes it. The caller's flag is set on success
    // alone, and a byte other than 0 means playing.
    return ask (InterfaceOfVersion (kTransportVersion), playing != nullptr, [&] (auto& host) {
        uint8_t running = 0;
        const auto status = host.IsTransportRunning (&running);

        if (status == kStatus_NoError)
            *playing = running != 0;

        return status;
    });
}

int32_t MidiTransport::GetStoppedSampleLocation (int64_t* sample) const
{
    return ask (InterfaceOfVersion (kPositionVersion), sample != nullptr,
                [&] (auto& host) { return host.GetStoppedSampleLocation (sample); });
}

int32_t MidiTransport::GetPlayingSampleLocation (int64_t* sample) const
{
    return ask (InterfaceOfVersion (kPositionVersion), sample != nullptr,
                [&] (auto& host) { return host.GetPlayingSampleLocation (sample); });
}

int32_t MidiTransport::GetTicksAtSample (int64_t* ticks, int64_t sample) const
{
    // The host's operation takes the sample first, the reverse of this method's order.
    return ask (InterfaceOfVersion (kPositionVersion), ticks != nullptr,
                [&] (auto& host) { return host.GetTicksAtSampleLocation (sample, ticks); });
}
