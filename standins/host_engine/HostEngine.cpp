/*
 * Plays the host engine for tests: capability answers, a lock service, shared-data objects and a
 * module's open and close procedures. A test sets the answers and loads the engine as a simulated
 * library; a module then finds the query function among its exports and the services through the
 * answers. Two shared states, each with its own mutex, hold the data: one for the lock service and
 * its log, one for the rest. Neither mutex is recursive, so code holding one must not call a
 * helper that takes the same one. Handles given to callers are the addresses of records that maps
 * own.
 */
#include "host_engine/HostEngine.h"
#include "host_engine/HostProfiling.h"
#include "host_engine/HostEngineObjects.h"
#include "host_engine/HostEngineSimulation.h"
#include "common/FourCharCode.h"
#include "common/RecentLog.h"

#include "win32_module/Win32ModuleSimulation.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// One lock of the lock service. `mutex` only guards `owner` and `depth`; the lock itself counts as
// taken while `depth` is above 0. A thread that acquires twice brings the depth to 2 and must
// release twice before another thread can get in.
struct FicLockRecord
{
    std::string name;
    std::mutex mutex;
    std::condition_variable released;
    std::thread::id owner;
    int depth = 0;
};

// A shared-data server, type or object. Servers and objects are kept in the state's map, while a
// type belongs to its server's `standardTypes` and goes when that server is deleted.
struct FicObjectRecord
{
    bool isServer = false;
    int32_t kind = -1;                                            // an object's standard kind
    std::map<int32_t, std::unique_ptr<FicObjectRecord>> standardTypes;   // a server's, made on first request
};

namespace
{
    constexpr int32_t lockServiceSelector = StandInFourCC::fromText ("pisi");

    /** The id the profiler hands out; a registered client gets the next one. */
    constexpr int32_t kProfilingClientId = 41;
    constexpr int32_t sharedDataSelector = StandInFourCC::fromText ("sdsh");
    constexpr intptr_t sharedDataService = 0x5D5;   // any non-zero token will do

    struct GestaltAnswer
    {
        int32_t status = 0;
        intptr_t answer = 0;
    };

    /** The locks and the log of the lock service; its own mutex, so that a thread
        waiting for a lock never blocks the rest of the stand-in.
    */
    struct LockServiceState
    {
        std::mutex lock;
        int32_t version = 0;
        std::map<FicLock, std::unique_ptr<FicLockRecord>> locks;
        RecentLog<std::string> log;
        // Threads between the two changes in Acquire, including one that finds the lock free and
        // passes straight through.
        int waiters = 0;
    };

    struct HostEngineState
    {
        std::mutex lock;
        std::map<int32_t, GestaltAnswer> answers;
        std::map<int32_t, int> queryCounts;
        PlugInOpenCloseProc openProc = nullptr;
        PlugInOpenCloseProc closeProc = nullptr;
        bool sharedDataAvailable = false;
        std::map<FicObject, std::unique_ptr<FicObjectRecord>> sharedData;
        // Empty means that the library lacks the export for it; a value, even 0, makes
        // LoadHostEngine add that export.
        std::optional<int32_t> maximumNativeQuantum;
    };

    HostEngineState& state()
    {
        static HostEngineState instance;
        return instance;
    }

    LockServiceState& lockState()
    {
        static LockServiceState instance;
        return instance;
    }

    /** Runs `work` on a part of the stand-in's state while holding that part's lock. */
    template <typename State, typename Work>
    auto locked (State& part, Work work)
    {
        const std::lock_guard<std::mutex> guard (part.lock);
        // `auto` returns by value, so a log or a count is copied out before the lock is let go.
        return work (part);
    }

    void logLockEvent (std::string event)
    {
        // Takes the service's lock for a moment. Code that already holds it, such as DisposeLock
        // and makeLock, adds to the log directly instead.
        locked (lockState(), [&] (auto& s) { s.log.Add (std::move (event)); });
    }

    /** The lock behind `lock`, or null for one the service did not make. */
    FicLockRecord* findLock (FicLock lock)
    {
        // Searches by address without touching the record, so null or an unknown handle simply
        // gives null.
        return locked (lockState(), [&] (auto& s) { return s.locks.count (lock) != 0 ? lock : nullptr; });
    }

    class StandInLockService final : public IFicProfilingService
    {
    public:
        int32_t ProfilingClientId() override
        {
            logLockEvent ("profile-id");
            return kProfilingClientId;
        }

        int32_t RegisterProfilingClient (const char* name) override
        {
            logLockEvent (std::string ("profile-register ") + (name != nullptr ? name : ""));
            // Gives 42 for each registration, whatever the name, so clients registered one after
            // another share an id.
            return kProfilingClientId + 1;
        }

        void BeginProfiledAccess (int32_t id) override     { logLockEvent ("profile-begin " + std::to_string (id)); }
        void EndProfiledAccess (int32_t id) override       { logLockEvent ("profile-end " + std::to_string (id)); }
        void ReleaseProfilingClient (int32_t id) override  { logLockEvent ("profile-release " + std::to_string (id)); }

        int32_t Version() override
        {
            return locked (lockState(), [&] (auto& s) { return s.version; });
        }

        FicLock NewLock() override              { return makeLock ({}, "new"); }
        FicLock NewNamedLock (const char* name) override
        {
            const std::string text = name != nullptr ? name : "";
            return makeLock (text, "new " + text);
        }

        void DisposeLock (FicLock lock) override
        {
            auto& s = lockState();
            const std::lock_guard<std::mutex> guard (s.lock);
            s.log.Add ("dispose");
            // Erasing the entry destroys the record, so no thread may still be using it, above all
            // waiting on it. An unknown handle erases nothing, yet the call is logged.
            s.locks.erase (lock);
        }

        int32_t Acquire (FicLock lock) override
        {
            auto* record = findLock (lock);

            if (record == nullptr)
                return -1;

            // Logged before the wait, so a blocked thread's entry appears before it has the lock.
            logLockEvent ("acquire");
            std::unique_lock<std::mutex> held (record->mutex);

            // The owner skips the wait; it would otherwise wait for its own depth to reach 0 and
            // never return.
            if (record->owner != std::this_thread::get_id())
            {
                changeWaiters (+1);
                // The condition is checked before sleeping and after each wake-up, so a free lock
                // is taken at once and a spurious wake-up goes back to sleep. Sleeping gives up
                // `held`, which lets the owner in to release.
                record->released.wait (held, [record] { return record->depth == 0; });
                changeWaiters (-1);
                record->owner = std::this_thread::get_id();
            }

            ++record->depth;
            return 0;
        }

        bool TryAcquire (FicLock lock) override
        {
            auto* record = findLock (lock);

            if (record == nullptr)
                return false;

            const std::lock_guard<std::mutex> held (record->mutex);
            // The thread that already owns the lock counts as finding it free, so a nested try
            // succeeds and raises the depth from 1 to 2.
            const bool isFree = record->depth == 0 || record->owner == std::this_thread::get_id();
            logLockEvent (isFree ? "try-acquire" : "try-acquire failed");

            if (isFree)
            {
                record->owner = std::this_thread::get_id();
                ++record->depth;
            }

            return isFree;
        }

        int32_t Release (FicLock lock) override
        {
            auto* record = findLock (lock);

            if (record == nullptr)
                return -1;

            const std::lock_guard<std::mutex> held (record->mutex);

            // Refuses a release by another thread and one release too many by the same thread, so
            // the depth cannot fall below 0.
            if (record->depth == 0 || record->owner != std::this_thread::get_id())
            {
                logLockEvent ("release refused");
                return -1;
            }

            logLockEvent ("release");

            if (--record->depth == 0)
            {
                // A default thread id matches no running thread, so the next Acquire goes through
                // the wait and sets the owner anew.
                record->owner = {};
                // Waking one waiter is enough: only one thread can get the lock, and its own last
                // release wakes the next.
                record->released.notify_one();
            }

            return 0;
        }

    private:
        static FicLock makeLock (const std::string& name, std::string event)
        {
            auto record = std::make_unique<FicLockRecord>();
            record->name = name;
            // Taken before the record moves into the map. The move hands over ownership but leaves
            // the address as it is, and that address serves as both handle and key.
            auto* lock = record.get();

            auto& s = lockState();
            const std::lock_guard<std::mutex> guard (s.lock);
            s.log.Add (std::move (event));
            s.locks.emplace (lock, std::move (record));
            return lock;
        }

        static void changeWaiters (int delta)
        {
            locked (lockState(), [delta] (auto& s) { s.waiters += delta; });
        }
    };

    StandInLockService& lockService()
    {
        static StandInLockService instance;
        return instance;
    }

    /** A new shared-data record kept alive by the stand-in; the caller holds the lock. */
    FicObject keep (HostEngineState& s, bool isServer)
    {
        auto record = std::make_unique<FicObjectRecord>();
        record->isServer = isServer;
        auto* object = record.get();
        s.sharedData.emplace (object, std::move (record));
        return object;
    }
}

int32_t _FicGestalt (int32_t selector, intptr_t* answer)
{
    auto& s = state();
    const std::lock_guard<std::mutex> guard (s.lock);
    // Counted before any check, so a query for an unknown selector or with a null answer slot adds
    // to the count too.
    ++s.queryCounts[selector];

    const auto found = s.answers.find (selector);

    if (answer == nullptr || found == s.answers.end())
        return kGestaltUndefinedSelector;

    // With a status other than 0 the caller's slot keeps its old value.
    if (found->second.status == 0)
        *answer = found->second.answer;

    return found->second.status;
}

int32_t TENVARO_STDCALL FicGetMaximumNativeQuantum()
{
    return locked (state(), [] (auto& s) { return s.maximumNativeQuantum.value_or (0); });
}

void SetPlugInOpenAndCloseProcs (PlugInOpenCloseProc openProc, PlugInOpenCloseProc closeProc)
{
    locked (state(), [&] (auto& s) { s.openProc = openProc; s.closeProc = closeProc; });
}

int32_t _FicIsAlive (intptr_t service)
{
    // Needs both the service on offer and the token that the query handed out; any other value
    // gives 0.
    return locked (state(), [&] (auto& s) { return s.sharedDataAvailable && service == sharedDataService ? 1 : 0; });
}

FicObject _FicNewServer()
{
    return locked (state(), [&] (auto& s) { return s.sharedDataAvailable ? keep (s, true) : nullptr; });
}

FicObject _FicFindStandardType (FicObject server, int32_t kind)
{
    auto& s = state();
    const std::lock_guard<std::mutex> guard (s.lock);

    // The map is checked before `server` is dereferenced, so an unknown pointer is refused by its
    // address alone. A plain object is refused too.
    if (s.sharedData.count (server) == 0 || ! server->isServer)
        return nullptr;

    // The first request for a kind makes an empty entry, which is filled below; later requests
    // return the same record. _FicNewObject relies on this when it compares pointers.
    auto& type = server->standardTypes[kind];

    if (type == nullptr)
    {
        type = std::make_unique<FicObjectRecord>();
        type->kind = kind;
    }

    return type.get();
}

FicObject _FicNewObject (FicObject server, FicObject type)
{
    auto& s = state();
    const std::lock_guard<std::mutex> guard (s.lock);

    if (s.sharedData.count (server) == 0 || type == nullptr)
        return nullptr;

    const auto found = server->standardTypes.find (type->kind);

    // The type must be this server's own record: one from another server is refused even when its
    // kind is the same. A plain object passed as `server` has no types, so it also ends here.
    if (found == server->standardTypes.end() || found->second.get() != type)
        return nullptr;

    auto* object = keep (s, false);
    object->kind = type->kind;
    return object;
}

namespace HostEngineObjects
{
    int32_t KindOf (FicObject object)
    {
        // A type is not in this map, so it answers -1 like an unknown handle; so does a server,
        // whose kind is never set.
        return locked (state(), [&] (auto& s) { return s.sharedData.count (object) != 0 ? object->kind : -1; });
    }

    bool IsSharedDataAvailable()
    {
        return locked (state(), [&] (auto& s) { return s.sharedDataAvailable; });
    }
}

int32_t _FicDelete (FicObject object)
{
    // The result of the erase tells whether the handle was known. Deleting a server leaves the
    // objects made in it, as each is an entry of its own; a type has no entry and cannot be
    // deleted by itself.
    if (! locked (state(), [&] (auto& s) { return s.sharedData.erase (object) != 0; }))
        return kFicNoSuchObject;

    // Outside the objects' lock: the token service takes its own lock first.
    HostEngineObjects::ForgetListener (object);
    return 0;
}

namespace HostEngineSimulation
{
    void Reset()
    {
        {
            // The block ends this lock before the services and the run loop are reset, in keeping
            // with the lock order noted in _FicDelete.
            auto& s = state();
            const std::lock_guard<std::mutex> guard (s.lock);
            s.answers.clear();
            s.queryCounts.clear();
            s.openProc = nullptr;
            s.closeProc = nullptr;
            s.sharedDataAvailable = false;
            s.sharedData.clear();
            s.maximumNativeQuantum.reset();
        }

        HostEngineObjects::ResetServices();
        HostEngineObjects::ResetRunLoop();

        auto& l = lockState();
        const std::lock_guard<std::mutex> guard (l.lock);
        l.version = 0;
        l.locks.clear();
        l.log.Clear();
    }

    void SetGestalt (int32_t selector, int32_t status, intptr_t answer)
    {
        locked (state(), [&] (auto& s) { s.answers[selector] = GestaltAnswer { status, answer }; });
    }

    void ClearGestalt (int32_t selector)
    {
        locked (state(), [&] (auto& s) { s.answers.erase (selector); });
    }

    int GetGestaltQueryCount (int32_t selector)
    {
        auto& s = state();
        const std::lock_guard<std::mutex> guard (s.lock);
        const auto found = s.queryCounts.find (selector);
        return found == s.queryCounts.end() ? 0 : found->second;
    }

    void LoadHostEngine (bool withOpenCloseRegistration)
    {
        // Removes a library left from an earlier load before the new export list is added.
        UnloadHostEngine();
        std::vector<Win32ModuleSimulation::Export> exports { { "_FicGestalt", reinterpret_cast<FARPROC> (&_FicGestalt) } };

        if (withOpenCloseRegistration)
            exports.emplace_back (kOpenCloseRegistrationExport, reinterpret_cast<FARPROC> (&SetPlugInOpenAndCloseProcs));

        // Decided at load time: a quantum first set after this adds the export only at the next
        // load. The value itself is read on each call.
        if (locked (state(), [] (auto& s) { return s.maximumNativeQuantum.has_value(); }))
            exports.emplace_back (kMaximumNativeQuantumExport, reinterpret_cast<FARPROC> (&FicGetMaximumNativeQuantum));

        Win32ModuleSimulation::AddLibrary (kHostEngineLibraryName, std::move (exports));
    }

    void SetMaximumNativeQuantum (std::optional<int32_t> quantum)
    {
        locked (state(), [&] (auto& s) { s.maximumNativeQuantum = quantum; });
    }

    void UnloadHostEngine()
    {
        Win32ModuleSimulation::RemoveModule (kHostEngineLibraryName);
    }

    PlugInOpenCloseProc GetRegisteredOpenProc()
    {
        return locked (state(), [&] (auto& s) { return s.openProc; });
    }

    PlugInOpenCloseProc GetRegisteredCloseProc()
    {
        return locked (state(), [&] (auto& s) { return s.closeProc; });
    }

    void InstallLockService (int32_t version)
    {
        // The version goes in first, so a module that finds the service already sees it.
        locked (lockState(), [version] (auto& l) { l.version = version; });
        // The pointer becomes an IFicLockService before it becomes a number, since the receiver
        // turns the number back into that type and a pointer to another class of the object could
        // differ.
        SetGestalt (lockServiceSelector, 0, reinterpret_cast<intptr_t> (static_cast<IFicLockService*> (&lockService())));
    }

    void RemoveLockService()
    {
        // Only the answer goes. Locks already made stay, and a module that kept the service
        // pointer can go on using them.
        ClearGestalt (lockServiceSelector);
    }

    std::vector<std::string> GetLockLog()
    {
        return locked (lockState(), [&] (auto& l) { return l.log.GetEntries(); });
    }

    void ClearLockLog()
    {
        locked (lockState(), [] (auto& l) { l.log.Clear(); });
    }

    int GetLiveLockCount()
    {
        return locked (lockState(), [&] (auto& l) { return static_cast<int> (l.locks.size()); });
    }

    int GetLockWaiterCount()
    {
        return locked (lockState(), [&] (auto& l) { return l.waiters; });
    }

    void SetSharedDataServiceAvailable (bool available)
    {
        // The flag and the query's answer are kept in step. Servers and objects already made
        // survive when the service is withdrawn and can still be deleted.
        locked (state(), [available] (auto& s) { s.sharedDataAvailable = available; });

        if (available)
            SetGestalt (sharedDataSelector, 0, sharedDataService);
        else
            ClearGestalt (sharedDataSelector);
    }

    int GetLiveSharedDataObjectCount()
    {
        // Servers and objects count, types do not: one server with two types and one object gives
        // 2.
        return locked (state(), [&] (auto& s) { return static_cast<int> (s.sharedData.size()); });
    }
}
