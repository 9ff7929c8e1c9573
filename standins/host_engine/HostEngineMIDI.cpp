/*
 * Registers DirectMIDI clients against a configurable highest version and answers their transport
 * queries from one shared state. A successful registration puts a pointer to the single host
 * interface into the client record, and the client hands that same pointer back to unregister. The
 * simulation functions set the transport, version limit and failure flag that the entry points and
 * interface methods read. Access to this state goes through `locked`. The limit starts at 0, which
 * refuses every registration, so a limit has to be set before a client can register.
 */
#include "host_engine/HostEngineMIDI.h"
#include "host_engine/HostEngineMIDISimulation.h"
#include "common/RecentLog.h"

#include <array>
#include <cstring>
#include <mutex>
#include <set>

namespace
{
    /** The host's interface; one serves every client, since all read one transport. */
    class StandInMIDIInterface final : public IDirectMIDIClientInterface
    {
    public:
        int32_t GetTempo (double* beatsPerMinute) override;
        int32_t GetMeter (int32_t* numerator, int32_t* denominator) override;
        int32_t IsTransportRunning (uint8_t* running) override;
        int32_t GetStoppedSampleLocation (int64_t* sample) override;
        int32_t GetPlayingSampleLocation (int64_t* sample) override;
        int32_t GetTicksAtSampleLocation (int64_t sample, int64_t* ticks) override;
    };

    struct MIDIServiceState
    {
        std::mutex lock;
        int32_t highestVersion = 0;
        bool unregistrationFails = false;
        HostEngineMIDISimulation::Transport transport;
        RecentLog<int32_t> registrationLog;
        // Each registration stores the same interface pointer, so this has to be a multiset: three
        // registrations give three equal entries, where a set would keep one.
        std::multiset<IDirectMIDIClientInterface*> clients;
        int32_t lastNodeId = 0;
        std::array<uint32_t, 13> lastSpecifier {};
        StandInMIDIInterface hostInterface;
    };

    MIDIServiceState& state()
    {
        static MIDIServiceState instance;
        return instance;
    }

    /** Runs `work` on the service's state while holding its lock. */
    template <typename Work>
    auto locked (Work work)
    {
        auto& s = state();
        const std::lock_guard<std::mutex> guard (s.lock);
        // The `auto` return type copies the result before the guard lets go, so callers get a
        // snapshot and not a reference into the state. The mutex is not recursive, so `work` must
        // not call `locked` again.
        return work (s);
    }

    /** Writes `value` through `out` when it is not null; answers 0. */
    template <typename Value>
    int32_t answer (Value* out, Value value)
    {
        if (out != nullptr)
            *out = value;

        return 0;
    }

    int32_t StandInMIDIInterface::GetTempo (double* beatsPerMinute)
    {
        return answer (beatsPerMinute, locked ([] (auto& s) { return s.transport.tempo; }));
    }

    int32_t StandInMIDIInterface::GetMeter (int32_t* numerator, int32_t* denominator)
    {
        // One copy of the whole transport keeps numerator and denominator from the same setting,
        // even if SetTransport runs on another thread in between.
        const auto transport = locked ([] (auto& s) { return s.transport; });
        answer (numerator, transport.numerator);
        return answer (denominator, transport.denominator);
    }

    int32_t StandInMIDIInterface::IsTransportRunning (uint8_t* running)
    {
        return answer (running, static_cast<uint8_t> (locked ([] (auto& s) { return s.transport.playing; }) ? 1 : 0));
    }

    int32_t StandInMIDIInterface::GetStoppedSampleLocation (int64_t* sample)
    {
        return answer (sample, locked ([] (auto& s) { return s.transport.stoppedSample; }));
    }

    int32_t StandInMIDIInterface::GetPlayingSampleLocation (int64_t* sample)
    {
        return answer (sample, locked ([] (auto& s) { return s.transport.playingSample; }));
    }

    int32_t StandInMIDIInterface::GetTicksAtSampleLocation (int64_t sample, int64_t* ticks)
    {
        const auto transport = locked ([] (auto& s) { return s.transport; });
        // With 1000 ticks at sample zero and 20 ticks per sample, sample 48 gives 1000 + 48 * 20 =
        // 1960.
        return answer (ticks, transport.ticksAtSampleZero + sample * transport.ticksPerSample);
    }
}

extern "C" int32_t _FicRegisterDirectMIDIClient (int32_t version, SDirectMIDIClient* client,
                                                 const SFicPlugInSpec* specifier, void*)
{
    return locked ([&] (auto& s) {
        s.registrationLog.Add (version);
        // Cleared first, so that a call without a specifier does not leave the words of the
        // previous call behind.
        s.lastSpecifier = {};

        if (specifier != nullptr)
            std::memcpy (s.lastSpecifier.data(), specifier, sizeof (s.lastSpecifier));

        // With a limit of 2, versions 1 and 2 pass while 0 and 3 are refused. A refusal leaves the
        // client record untouched but has already been logged.
        if (client == nullptr || version < 1 || version > s.highestVersion)
            return kDirectMIDIVersionRefused;

        client->clientInterface = &s.hostInterface;
        s.clients.insert (client->clientInterface);
        s.lastNodeId = client->nodeId;
        // Spelled as int32_t because a lambda without a declared return type needs the same type
        // from each return.
        return int32_t { 0 };
    });
}

extern "C" int32_t _FicUnRegisterDirectMIDIClient (IDirectMIDIClientInterface* clientInterface)
{
    return locked ([&] (auto& s) {
        const auto client = s.clients.find (clientInterface);

        if (s.unregistrationFails || client == s.clients.end())
            return kDirectMIDIUnknownClient;

        // Erasing by iterator removes one entry; erasing by value would drop every registration,
        // since they share one pointer.
        s.clients.erase (client);
        return int32_t { 0 };
    });
}

//==============================================================================
namespace HostEngineMIDISimulation
{
    void Reset()
    {
        locked ([] (auto& s) {
            s.highestVersion = 0;
            s.unregistrationFails = false;
            s.transport = {};
            s.registrationLog.Clear();
            // From here on, a pointer kept from an earlier registration is unknown to
            // _FicUnRegisterDirectMIDIClient until a client registers again.
            s.clients.clear();
            s.lastNodeId = 0;
            s.lastSpecifier = {};
        });
    }

    void SetHighestVersion (int32_t version)        { locked ([&] (auto& s) { s.highestVersion = version; }); }
    void SetUnregistrationFails (bool fails)        { locked ([&] (auto& s) { s.unregistrationFails = fails; }); }
    void SetTransport (const Transport& transport)  { locked ([&] (auto& s) { s.transport = transport; }); }

    std::vector<int32_t> GetRegistrationLog()       { return locked ([] (auto& s) { return s.registrationLog.GetEntries(); }); }
    int GetRegisteredClientCount()                  { return locked ([] (auto& s) { return static_cast<int> (s.clients.size()); }); }
    int32_t GetLastRegisteredNodeId()               { return locked ([] (auto& s) { return s.lastNodeId; }); }
    std::array<uint32_t, 13> GetLastSpecifier()     { return locked ([] (auto& s) { return s.lastSpecifier; }); }
}
