// The host engine's shared-data token service and its connection services.

#include "host_engine/HostEngineObjects.h"
#include "host_engine/HostEngineSimulation.h"
#include "common/FourCharCode.h"
#include "common/RecentLog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <mutex>

// The address of a record is the handle that _FicCreatePlugInSpec returns.
struct FicPlugInSpecRecord
{
    HostEngineSimulation::PlugInSpecCall call;
};

namespace
{
    constexpr int32_t kListenerKind = 56;
    // The token's length is a 16-bit value at bytes 36 and 37, low byte first. The minimum of 38
    // therefore just covers the length field itself.
    constexpr int32_t kTokenLengthOffset = 36;
    constexpr std::size_t kMinTokenLength = 38;
    constexpr std::size_t kMaxTokenLength = 64;
    const std::string kRootName = "Plug-Ins";

    std::string hexText (uint64_t value)
    {
        // The longest result is "0x", 16 digits and the terminator, 19 characters in all. A value
        // of 255 gives "0xFF".
        char text[24];
        std::snprintf (text, sizeof (text), "0x%llX", static_cast<unsigned long long> (value));
        return text;
    }

    uint32_t wordAt (const std::vector<uint8_t>& token, std::size_t offset)
    {
        // Reads low byte first, so the bytes 01 02 00 00 give 513. The token must hold at least
        // offset + 4 bytes; widening before the shift keeps the top byte out of a signed int's
        // sign bit.
        return token[offset] | (uint32_t { token[offset + 1] } << 8) | (uint32_t { token[offset + 2] } << 16)
               | (uint32_t { token[offset + 3] } << 24);
    }

    // The first four fields hold the latest values and decide where a token goes, while
    // `attributes` records each setting in order, repeats included.
    struct Listener
    {
        int32_t nameId = 0;
        int32_t type = 0;
        int32_t subtype = 0;
        void* taskValue = nullptr;
        std::vector<std::string> attributes;
    };

    struct ServicesState
    {
        // Recursive, so a thread that already holds the lock can enter another function that takes
        // it.
        std::recursive_mutex lock;

        // names: id -> path, in reservation order
        std::vector<std::pair<int32_t, std::string>> names { { 1, kRootName } };
        // Only climbs between resets, so the id of a freed name is not given to a later one.
        int32_t nextNameId = 2;

        std::map<FicObject, Listener> listeners;
        // Listeners in the order they were first named. The map sorts by address, so it cannot
        // supply this order.
        std::vector<FicObject> listenerOrder;

        std::vector<std::vector<uint8_t>> dispatched;
        std::deque<std::vector<uint8_t>> incoming;
        // A token stays here until the plug-in gives it back. The plug-in holds a pointer into the
        // bytes, so an entry must not be resized once handed out.
        std::list<std::vector<uint8_t>> handedOut;
        int givenBack = 0;
        int personalityIdles = 0;

        RecentLog<std::string> connectionLog;
        std::map<std::string, int32_t> connectionStatuses;
        bool preparationOpen = false;
        // A list, because adding to it leaves the addresses of earlier records valid, and those
        // addresses are handles in the caller's hands.
        std::list<FicPlugInSpecRecord> specs;
    };

    ServicesState& state()
    {
        static ServicesState instance;
        return instance;
    }

    // Holds the lock for as long as the object lives. `s` is declared before `guard` because
    // members are initialised in that order and the guard needs it. A const Access still allows
    // changes, since constness does not reach through the reference.
    struct Access
    {
        ServicesState& s = state();
        std::lock_guard<std::recursive_mutex> guard { s.lock };
    };

    std::string pathOf (const ServicesState& s, int32_t id)
    {
        for (const auto& name : s.names)
            if (name.first == id)
                return name.second;

        return {};
    }

    // Answers 0 for an unknown path, which works as "none" because ids start at 1.
    int32_t idOf (const ServicesState& s, const std::string& path)
    {
        for (const auto& name : s.names)
            if (name.second == path)
                return name.first;

        return 0;
    }

    /** The full path of `name` under `parent`; empty when the parent is unknown. */
    std::string childPath (const ServicesState& s, int32_t parent, const char* name)
    {
        const std::string text = name != nullptr ? name : "";

        // Parent 0 takes the name as a complete path. Otherwise the parent's path goes in front:
        // parent 1 with "Echo" gives "Plug-Ins/Echo".
        if (parent == 0)
            return text;

        const auto parentPath = pathOf (s, parent);
        return parentPath.empty() ? std::string() : parentPath + "/" + text;
    }

    Listener* findListener (ServicesState& s, FicObject listener)
    {
        if (HostEngineObjects::KindOf (listener) != kListenerKind)
            return nullptr;

        // Creates an empty record the first time a listener is seen. The pointer stays valid while
        // other listeners are added, because map nodes do not move.
        return &s.listeners[listener];
    }

    // Finds the listener a token is meant for by comparing the token's first three words with each
    // listener's name id, type and subtype. All three must match; the listener named earliest
    // wins, and no match gives null. A listener that was never named is not considered.
    void* taskValueFor (ServicesState& s, const std::vector<uint8_t>& token)
    {
        const auto target = static_cast<int32_t> (wordAt (token, 0));
        const auto command = static_cast<int32_t> (wordAt (token, 4));
        const auto kind = static_cast<int32_t> (wordAt (token, 8));

        for (auto* object : s.listenerOrder)
        {
            auto* listener = findListener (s, object);

            if (listener != nullptr && listener->nameId == target && listener->type == command && listener->subtype == kind)
                return listener->taskValue;
        }

        return nullptr;
    }

    int32_t connectionCall (const std::string& call, const std::string& detail = {})
    {
        const Access a;
        // The log gets the detail but the status lookup does not: "deactivate talker" with detail
        // "7" is logged as "deactivate talker 7" and answers the status set for "deactivate
        // talker". A call with no status set answers 0.
        a.s.connectionLog.Add (detail.empty() ? call : call + " " + detail);
        const auto found = a.s.connectionStatuses.find (call);
        return found != a.s.connectionStatuses.end() ? found->second : 0;
    }

    int32_t conversantCall (const std::string& call, SConversantInfo* conversant)
    {
        return connectionCall (call, conversant != nullptr ? std::to_string (conversant->instanceId) : "null");
    }
}

//==============================================================================
int32_t _FicSDSReserveName (int32_t parent, const char* name, int32_t* handle)
{
    const Access a;
    const auto path = childPath (a.s, parent, name);

    // Each of these failures gives the same answer, writes no handle and uses up no id. Comparing
    // full paths lets one name exist under two different parents.
    if (handle == nullptr || path.empty() || idOf (a.s, path) != 0 || ! HostEngineObjects::IsSharedDataAvailable())
        return kFicNameTaken;

    *handle = a.s.nextNameId++;
    a.s.names.emplace_back (*handle, path);
    return 0;
}

int32_t _FicSDSGetNameId (int32_t parent, const char* name, int32_t* id)
{
    const Access a;
    const auto path = childPath (a.s, parent, name);
    const auto found = idOf (a.s, path);

    // On failure `id` keeps whatever the caller had in it.
    if (found == 0 || id == nullptr)
        return kFicNoSuchName;

    *id = found;
    return 0;
}

int32_t _FicSDSFreeName (int32_t handle, const char* name)
{
    const Access a;
    // Without a name, the handle is the name to free; with one, it is the parent. If "Echo" under
    // parent 1 got id 2, then (2, null) and (1, "Echo") both free it.
    const auto path = name == nullptr ? pathOf (a.s, handle) : childPath (a.s, handle, name);
    const auto id = path.empty() ? 0 : idOf (a.s, path);

    if (id == 0)
        return kFicNoSuchName;

    // Removes this one entry; names reserved beneath it keep their own entries and full paths.
    a.s.names.erase (std::remove_if (a.s.names.begin(), a.s.names.end(),
                                     [id] (const auto& entry) { return entry.first == id; }),
                     a.s.names.end());
    return 0;
}

int32_t _FicSDSSetListenerName (FicObject listener, int32_t nameId, int32_t)
{
    const Access a;
    auto* record = findListener (a.s, listener);

    if (record == nullptr)
        return kFicNoSuchObject;

    // Added once, so renaming a listener changes its name id but keeps its place in the matching
    // order.
    if (std::find (a.s.listenerOrder.begin(), a.s.listenerOrder.end(), listener) == a.s.listenerOrder.end())
        a.s.listenerOrder.push_back (listener);

    record->nameId = nameId;
    record->attributes.push_back ("name " + std::to_string (nameId));
    return 0;
}

int32_t _FicSDSSetListenerField (FicObject listener, int32_t field, intptr_t value)
{
    const Access a;
    auto* record = findListener (a.s, listener);

    if (record == nullptr)
        return kFicNoSuchObject;

    // Type, subtype and task value are stored as well as recorded, because taskValueFor needs
    // them. The other fields leave just a line in the attributes, and an unknown field leaves
    // none.
    switch (field)
    {
        case kFicListenerType:         record->type = static_cast<int32_t> (value);
                                       record->attributes.push_back ("type " + StandInFourCC::toText (static_cast<uint32_t> (value))); break;
        case kFicListenerSubtype:      record->subtype = static_cast<int32_t> (value);
                                       record->attributes.push_back ("subtype " + StandInFourCC::toText (static_cast<uint32_t> (value))); break;
        case kFicListenerGoal:         record->attributes.push_back ("goal " + std::to_string (value)); break;
        case kFicListenerCritical:     record->attributes.push_back ("critical " + std::to_string (value)); break;
        case kFicListenerLatest:       record->attributes.push_back ("latest " + std::to_string (value)); break;
        case kFicListenerTaskValue:    record->taskValue = reinterpret_cast<void*> (value);
                                       record->attributes.push_back ("task value " + hexText (static_cast<uint64_t> (value))); break;
        case kFicListenerTask:         record->attributes.push_back ("task " + hexText (static_cast<uint64_t> (value))); break;
        case kFicListenerProtocol:     record->attributes.push_back ("protocol " + StandInFourCC::toText (static_cast<uint32_t> (value))); break;
        case kFicListenerManufacturer: record->attributes.push_back ("manufacturer " + hexText (static_cast<uint64_t> (value))); break;
        default:                       return kFicNoSuchObject;
    }

    return 0;
}

int16_t _FicSDSDispatchToken (const void* token)
{
    const Access a;

    if (token == nullptr)
        return static_cast<int16_t> (kFicNoSuchObject);

    const auto* bytes = static_cast<const uint8_t*> (token);
    // A stated length of 40 copies 40 bytes, 10 is raised to 38 and 200 is cut to 64. The caller's
    // memory must be readable for the length that results.
    const auto length = std::clamp<std::size_t> (bytes[kTokenLengthOffset] | (bytes[kTokenLengthOffset + 1] << 8),
                                                 kMinTokenLength, kMaxTokenLength);
    // Kept for reading back; a dispatched token is not put into the incoming queue.
    a.s.dispatched.emplace_back (bytes, bytes + length);
    return 0;
}

int32_t _FicSDSGetTokenAndTaskVal (FicObject sds, int32_t* word, void** taskValue, void** token)
{
    const Access a;

    if (token == nullptr || taskValue == nullptr)
        return kFicNoSuchObject;

    *token = nullptr;
    *taskValue = nullptr;

    if (word != nullptr)
        *word = 0;

    // Having nothing to hand out counts as success, so a caller draining the queue has to stop on
    // the null token and not on the return value.
    if (HostEngineObjects::KindOf (sds) < 0 || a.s.incoming.empty())
        return 0;

    a.s.handedOut.push_back (std::move (a.s.incoming.front()));
    a.s.incoming.pop_front();
    auto& bytes = a.s.handedOut.back();
    // Pads a short token with zeros to 64 bytes and leaves a longer one as it is. This must come
    // before the words are read and before the address is taken, since resizing can move the
    // bytes.
    bytes.resize (std::max (bytes.size(), kMaxTokenLength));
    *taskValue = taskValueFor (a.s, bytes);
    *token = bytes.data();
    return 0;
}

void _FicSDSDoneWithToken (void* token)
{
    const Access a;
    const auto found = std::find_if (a.s.handedOut.begin(), a.s.handedOut.end(),
                                     [token] (const auto& bytes) { return bytes.data() == token; });

    // Tokens are recognised by address. A pointer that is not out, such as one given back already,
    // is ignored and not counted.
    if (found != a.s.handedOut.end())
    {
        a.s.handedOut.erase (found);
        ++a.s.givenBack;
    }
}

void _FicPersonalityDoIdle()
{
    const Access a;
    ++a.s.personalityIdles;
}

//==============================================================================
int32_t _FicPrepareForConnectionsStatus (int32_t)
{
    // The host's answer carries more than the open flag in its higher bits.
    const auto status = connectionCall ("status");
    const Access a;
    // With a status of 0x10 set for "status" and the preparation open, the answer is 0x11.
    return status | (a.s.preparationOpen ? 1 : 0);
}

int32_t _FicPrepareForConnections (int32_t, int32_t open)
{
    const auto status = connectionCall (open != 0 ? "open" : "close");
    const Access a;

    // A call that answers with a nonzero status leaves the flag as it was, so a failed open does
    // not count as open.
    if (status == 0)
        a.s.preparationOpen = open != 0;

    return status;
}

FicPlugInSpec _FicCreatePlugInSpec (uint32_t word8, uint32_t word9, uint32_t word10, SFicPlugInSpec* spec)
{
    // The answer is dropped, so a status set for "spec" has no effect on the returned handle.
    connectionCall ("spec", hexText (word8) + " " + hexText (word9) + " " + hexText (word10));
    const Access a;
    a.s.specs.emplace_back();
    auto& call = a.s.specs.back().call;
    call.words = { word8, word9, word10 };
    call.address = spec;

    // Copies the 13 words now, so that later changes by the caller do not alter the record. A null
    // spec leaves them zero.
    if (spec != nullptr)
        std::memcpy (call.spec.data(), spec, sizeof (call.spec));

    return &a.s.specs.back();
}

int32_t _FicDeactivateTalker (SConversantInfo* conversant)   { return conversantCall ("deactivate talker", conversant); }
int32_t _FicDeactivateListener (SConversantInfo* conversant) { return conversantCall ("deactivate listener", conversant); }
int32_t _FicReactivateTalker (SConversantInfo* conversant)   { return conversantCall ("reactivate talker", conversant); }
int32_t _FicReactivateListener (SConversantInfo* conversant) { return conversantCall ("reactivate listener", conversant); }

//==============================================================================
void HostEngineObjects::ResetServices()
{
    // Clearing the handed-out tokens and the specs frees what callers may still point to, so token
    // pointers and spec handles from before must not be used afterwards.
    const Access a;
    a.s.names = { { 1, kRootName } };
    a.s.nextNameId = 2;
    a.s.listeners.clear();
    a.s.listenerOrder.clear();
    a.s.dispatched.clear();
    a.s.incoming.clear();
    a.s.handedOut.clear();
    a.s.givenBack = 0;
    a.s.personalityIdles = 0;
    a.s.connectionLog.Clear();
    a.s.connectionStatuses.clear();
    a.s.preparationOpen = false;
    a.s.specs.clear();
}

void HostEngineObjects::ForgetListener (FicObject object)
{
    const Access a;
    a.s.listeners.erase (object);
    // The order has to lose the object too; otherwise a new listener at this address would take
    // over the old one's place in the matching.
    auto& order = a.s.listenerOrder;
    order.erase (std::remove (order.begin(), order.end(), object), order.end());
}

namespace HostEngineSimulation
{
    std::vector<std::string> GetReservedNames()
    {
        const Access a;
        std::vector<std::string> paths;

        for (const auto& name : a.s.names)
            paths.push_back (name.second);

        return paths;
    }

    int32_t GetNameId (const std::string& path)
    {
        const Access a;
        return idOf (a.s, path);
    }

    std::vector<FicObject> GetListeners()
    {
        const Access a;
        std::vector<FicObject> live;

        // An object appears here once _FicSDSSetListenerName has accepted it; setting fields alone
        // does not add it.
        for (auto* object : a.s.listenerOrder)
            if (HostEngineObjects::KindOf (object) == kListenerKind)
                live.push_back (object);

        return live;
    }

    std::vector<std::string> GetListenerAttributes (FicObject listener)
    {
        const Access a;
        // Uses find and not the index operator, so that asking about an unknown listener does not
        // create a record for it.
        const auto found = a.s.listeners.find (listener);
        return found != a.s.listeners.end() ? found->second.attributes : std::vector<std::string> {};
    }

    std::vector<std::vector<uint8_t>> GetDispatchedTokens()
    {
        const Access a;
        // The copy is made before the guard is destroyed, so the result does not change with later
        // dispatches.
        return a.s.dispatched;
    }

    void ClearDispatchedTokens()
    {
        const Access a;
        a.s.dispatched.clear();
    }

    void QueueIncomingToken (std::vector<uint8_t> token)
    {
        const Access a;
        // Tokens leave in the order they were queued. A short one is fine here, because it is
        // padded when handed out.
        a.s.incoming.push_back (std::move (token));
    }

    int GetQueuedTokenCount()
    {
        const Access a;
        return static_cast<int> (a.s.incoming.size());
    }

    // Counts tokens still out. After queueing three, taking two and giving one back, the three
    // counters read one queued, one out and one given back.
    int GetTokensHandedOut()
    {
        const Access a;
        return static_cast<int> (a.s.handedOut.size());
    }

    int GetTokensGivenBack()
    {
        const Access a;
        return a.s.givenBack;
    }

    int GetPersonalityIdleCount()
    {
        const Access a;
        return a.s.personalityIdles;
    }

    std::vector<std::string> GetConnectionLog()
    {
        const Access a;
        return a.s.connectionLog.GetEntries();
    }

    void ClearConnectionLog()
    {
        const Access a;
        a.s.connectionLog.Clear();
    }

    std::vector<PlugInSpecCall> GetPlugInSpecCalls()
    {
        const Access a;
        std::vector<PlugInSpecCall> calls;

        for (const auto& record : a.s.specs)
            calls.push_back (record.call);

        return calls;
    }

    void SetConnectionStatus (const std::string& call, int32_t status)
    {
        const Access a;
        // The key must match the call's text exactly, without its detail. Setting 0 has the same
        // effect as never having set a status.
        a.s.connectionStatuses[call] = status;
    }

    void SetPreparationOpen (bool open)
    {
        const Access a;
        // Changes the flag directly, without a log entry and whatever status is set for "open" or
        // "close".
        a.s.preparationOpen = open;
    }
}
