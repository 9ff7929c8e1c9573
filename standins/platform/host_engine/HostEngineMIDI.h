#pragma once

#include <cstdint>

//==============================================================================
/** Stand-in for the DirectMIDI client service of the host engine library
    "HostEngine.dll": a plug-in instance registers as a MIDI client under a node id
    and, through the interface the host hands back, reads the host's transport.

    Simulated: registration against the highest interface version the simulation
    accepts, unregistration (which may be made to fail), and the transport values
    the simulation sets. Not simulated: MIDI data and the node objects' routing.
*/

struct SFicPlugInSpec;

/** The host's MIDI interface of a registered client; its operations in the host's
    slot order. Each answers 0. Operations of a later version than the client
    registered with must not be called.
*/
class IDirectMIDIClientInterface
{
public:
    virtual int32_t GetTempo (double* beatsPerMinute) = 0;                                  ///< version 2
    virtual int32_t GetMeter (int32_t* numerator, int32_t* denominator) = 0;                ///< version 2
    virtual int32_t IsTransportRunning (uint8_t* running) = 0;                              ///< version 2
    virtual int32_t GetStoppedSampleLocation (int64_t* sample) = 0;                         ///< version 7
    virtual int32_t GetPlayingSampleLocation (int64_t* sample) = 0;                         ///< version 7
    virtual int32_t GetTicksAtSampleLocation (int64_t sample, int64_t* ticks) = 0;          ///< version 7, 960000 per quarter note

protected:
    ~IDirectMIDIClientInterface() = default;
};

/** A MIDI node object an instance may create; the host publishes it by its name. */
class IDirectMIDINode
{
public:
    virtual const char* GetNodeName() = 0;

    /** Publishes the node again under `name` (after the client's node id changed). */
    virtual void SetNodeName (const char* name) = 0;

protected:
    ~IDirectMIDINode() = default;
};

/** The client record: the host fills the interface at registration; the client
    keeps the version it registered with and its node id there.
*/
struct SDirectMIDIClient
{
    static constexpr int kNodesPerTable = 16;
    static constexpr int kNodeTables = 3;

    IDirectMIDIClientInterface* clientInterface;
    int32_t version;
    int32_t nodeId;
    IDirectMIDINode* nodes[kNodeTables][kNodesPerTable];
    int32_t reserved[2];
};

static_assert (sizeof (SDirectMIDIClient)
                   == (1 + SDirectMIDIClient::kNodeTables * SDirectMIDIClient::kNodesPerTable) * sizeof (void*) + 4 * sizeof (int32_t),
               "client record: interface, version, node id, three node tables, two words");

/** The status of a registration at a version the host does not offer. */
constexpr int32_t kDirectMIDIVersionRefused = -5560;

/** The status of an unregistration of an interface the host does not know. */
constexpr int32_t kDirectMIDIUnknownClient = -5561;

/** Registers a MIDI client with the interface `version`, for the instance that
    `specifier` names; `cookie` comes back with every host call. On success the
    host writes its interface into `client`.
*/
extern "C" int32_t _FicRegisterDirectMIDIClient (int32_t version, SDirectMIDIClient* client,
                                                 const SFicPlugInSpec* specifier, void* cookie);

extern "C" int32_t _FicUnRegisterDirectMIDIClient (IDirectMIDIClientInterface* clientInterface);
