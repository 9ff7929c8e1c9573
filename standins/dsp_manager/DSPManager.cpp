/*
 * Plays a DSP manager for tests, with one object that answers the interface calls and one shared
 * state that a test sets up and reads back. A caller gets the object from GetDSPManager, which
 * adds a reference, and then registers, activates, deactivates and unregisters its processes.
 * Those four calls go through one helper that logs the call, looks up the status set for its name
 * and changes the state only when that status is 0. One mutex guards the whole state; it is not
 * recursive, so code holding it must not call anything that takes it.
 */
#include "dsp_manager/DSPManager.h"
#include "dsp_manager/DSPManagerSimulation.h"
#include "common/RecentLog.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

namespace
{
    constexpr int32_t kNoInterface = static_cast<int32_t> (0x80004002u);
    constexpr DSPManagerInterfaceId kUnknownInterfaceId { 0, 0, 0, { 0xC0, 0, 0, 0, 0, 0, 0, 0x46 } };

    struct DSPManagerState
    {
        std::mutex lock;
        bool available = true;
        // A call without an entry here answers 0.
        std::map<std::string, int32_t> statuses;
        RecentLog<std::string> log;
        // Raw pointers that the manager does not own; here they are compared and printed as
        // numbers, not dereferenced.
        std::vector<IProcess2*> registered;
        int32_t references = 0;
    };

    DSPManagerState& state()
    {
        static DSPManagerState instance;
        return instance;
    }

    bool sameId (const DSPManagerInterfaceId& a, const DSPManagerInterfaceId& b)
    {
        // Compares the whole structure byte by byte, so every field of the id must match.
        return std::memcmp (&a, &b, sizeof (a)) == 0;
    }

    class StandInDSPManager final : public IDSPManager
    {
    public:
        int32_t QueryInterface (const DSPManagerInterfaceId& id, void** out) override
        {
            if (out == nullptr)
                return kNoInterface;

            if (! sameId (id, kDSPManagerInterfaceId) && ! sameId (id, kUnknownInterfaceId))
            {
                *out = nullptr;
                return kNoInterface;
            }

            *out = static_cast<IDSPManager*> (this);
            // The pointer handed out carries its own reference, which the caller gives back with
            // Release.
            AddRef();
            return 0;
        }

        int32_t AddRef() override
        {
            const std::lock_guard<std::mutex> guard (state().lock);
            return ++state().references;
        }

        int32_t Release() override
        {
            const std::lock_guard<std::mutex> guard (state().lock);
            // Only the count changes: the manager is a static object, so reaching 0 destroys
            // nothing.
            return --state().references;
        }

        int32_t RegisterProcess (IProcess2* process) override
        {
            // Adds an entry per successful call, so a process registered twice is listed twice.
            return call ("register", process, [process] (DSPManagerState& s) { s.registered.push_back (process); });
        }

        int32_t UnregisterProcess (IProcess2* process) override
        {
            return call ("unregister", process, [process] (DSPManagerState& s)
            {
                // Drops every entry for the process: A, B, A becomes B after one unregister of A.
                // A process that is not listed leaves the list as it is.
                s.registered.erase (std::remove (s.registered.begin(), s.registered.end(), process), s.registered.end());
            });
        }

        int32_t ActivateProcess (IProcess2* process) override   { return call ("activate", process, [] (DSPManagerState&) {}); }
        int32_t DeactivateProcess (IProcess2* process) override { return call ("deactivate", process, [] (DSPManagerState&) {}); }

        int32_t Reserved7() override   { return 0; }

        int32_t QueryGroup (void* group, int32_t* answer) override
        {
            auto& s = state();
            const std::lock_guard<std::mutex> guard (s.lock);
            s.log.Add ("query-group " + std::to_string (reinterpret_cast<uintptr_t> (group)));

            if (answer != nullptr)
                *answer = static_cast<int32_t> (s.registered.size());

            return s.statuses.count ("query-group") != 0 ? s.statuses["query-group"] : 0;
        }

        int32_t NotifyGroup (int32_t value) override
        {
            auto& s = state();
            const std::lock_guard<std::mutex> guard (s.lock);
            s.log.Add ("notify-group " + std::to_string (value));
            return s.statuses.count ("notify-group") != 0 ? s.statuses["notify-group"] : 0;
        }

    private:
        /** Logs the call and, when it succeeds, lets `effect` change the state. */
        template <typename Effect>
        static int32_t call (const std::string& name, IProcess2* process, Effect effect)
        {
            auto& s = state();
            const std::lock_guard<std::mutex> guard (s.lock);
            // Logged before the status is looked up, so a refused call shows up as well. A process
            // at address 0x1000 gives "register 4096".
            s.log.Add (name + " " + DSPManagerSimulation::Name (process));
            const auto status = s.statuses.count (name) != 0 ? s.statuses[name] : 0;

            if (status == 0)
                effect (s);

            return status;
        }
    };

    StandInDSPManager manager;
}

IDSPManagerObject* GetDSPManager()
{
    {
        // The inner block lets go of the lock before AddRef takes the same mutex, which would
        // otherwise deadlock.
        const std::lock_guard<std::mutex> guard (state().lock);

        if (! state().available)
            return nullptr;
    }

    manager.AddRef();
    return &manager;
}

namespace DSPManagerSimulation
{
    void Reset()
    {
        auto& s = state();
        const std::lock_guard<std::mutex> guard (s.lock);
        s.available = true;
        s.statuses.clear();
        s.log.Clear();
        s.registered.clear();
        // References still held from before are forgotten, so releasing one of them right
        // afterwards takes the count to -1.
        s.references = 0;
    }

    void SetAvailable (bool available)
    {
        const std::lock_guard<std::mutex> guard (state().lock);
        state().available = available;
    }

    void SetStatus (const std::string& call, int32_t status)
    {
        const std::lock_guard<std::mutex> guard (state().lock);
        state().statuses[call] = status;
    }

    std::vector<std::string> GetLog()
    {
        const std::lock_guard<std::mutex> guard (state().lock);
        return state().log.GetEntries();
    }

    std::string Name (const IProcess2* process)
    {
        // Takes no lock, which lets the call helper use it while it holds the state's mutex.
        return std::to_string (reinterpret_cast<uintptr_t> (process));
    }

    std::vector<IProcess2*> GetRegisteredProcesses()
    {
        const std::lock_guard<std::mutex> guard (state().lock);
        return state().registered;
    }

    int32_t GetOutstandingReferences()
    {
        const std::lock_guard<std::mutex> guard (state().lock);
        return state().references;
    }
}
