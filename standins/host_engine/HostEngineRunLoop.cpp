/*
 * Keeps a list of timer handlers and runs the due ones when the main loop is turned by hand.
 * Clients reach the run loop through the interface pointer that InstallRunLoop publishes as a
 * gestalt answer, and register or withdraw handlers there. Each turn dispatches waiting window
 * messages, takes a copy of the due timers under the lock, then calls them with the lock released.
 * Nothing runs between turns, so an interval is a minimum wait and not a schedule.
 */
#include "host_engine/HostEngine.h"
#include "host_engine/HostEngineObjects.h"
#include "host_engine/HostEngineSimulation.h"
#include "host_engine/WindowMessages.h"
#include "common/FourCharCode.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <vector>

namespace
{
    using Clock = std::chrono::steady_clock;

    struct Timer
    {
        FicRunLoopTimerProc proc;
        void* context;
        Clock::duration interval;
        // Empty until the first run, which makes a new timer due at the next turn whatever its
        // interval.
        std::optional<Clock::time_point> lastRun;
    };

    class StandInRunLoop final : public IFicRunLoop
    {
    public:
        int32_t RegisterTimer (FicRunLoopTimerProc proc, void* context, int32_t milliseconds) override
        {
            if (proc == nullptr || milliseconds < 0)
                return kFicNoSuchObject;

            const std::lock_guard<std::mutex> guard (fLock);
            fTimers.push_back ({ proc, context, std::chrono::milliseconds (milliseconds), std::nullopt });
            return 0;
        }

        int32_t UnregisterTimer (FicRunLoopTimerProc proc, void* context) override
        {
            const std::lock_guard<std::mutex> guard (fLock);
            const auto found = std::find_if (fTimers.begin(), fTimers.end(),
                                             [&] (const Timer& t) { return t.proc == proc && t.context == context; });

            if (found == fTimers.end())
                return kFicNoSuchObject;

            // Removes one entry, the earliest match, so a pair registered twice has to be
            // withdrawn twice.
            fTimers.erase (found);
            return 0;
        }

        /** The handlers due now, marked as run. */
        std::vector<Timer> TakeDue()
        {
            const std::lock_guard<std::mutex> guard (fLock);
            const auto now = Clock::now();
            std::vector<Timer> due;

            for (auto& timer : fTimers)
            {
                // With a 50 ms interval and a run at 0 ms, a turn at 30 ms skips the timer and one
                // at 50 ms takes it. An interval of 0 is due at every turn.
                if (timer.lastRun.has_value() && now - *timer.lastRun < timer.interval)
                    continue;

                // Counting from now means missed intervals are not made up: after a late turn at
                // 180 ms the timer runs once and is next due at 230 ms.
                timer.lastRun = now;
                due.push_back (timer);
            }

            return due;
        }

        /** Whether the handler is still registered (an earlier one may have withdrawn it). */
        bool IsRegistered (const Timer& timer)
        {
            const std::lock_guard<std::mutex> guard (fLock);
            return std::any_of (fTimers.begin(), fTimers.end(),
                                [&] (const Timer& t) { return t.proc == timer.proc && t.context == timer.context; });
        }

        int Count()
        {
            const std::lock_guard<std::mutex> guard (fLock);
            return static_cast<int> (fTimers.size());
        }

        void Clear()
        {
            const std::lock_guard<std::mutex> guard (fLock);
            fTimers.clear();
        }

    private:
        std::mutex fLock;
        std::vector<Timer> fTimers;
    };

    StandInRunLoop& runLoop()
    {
        static StandInRunLoop instance;
        return instance;
    }

    constexpr int32_t runLoopSelector = StandInFourCC::fromText (kRunLoopGestaltText);
}

void HostEngineObjects::ResetRunLoop()
{
    runLoop().Clear();
}

namespace HostEngineSimulation
{
    void InstallRunLoop()
    {
        runLoop().Clear();
        // The cast to the interface comes first so that the integer holds the address of the
        // IFicRunLoop part, which is what a client casts it back to.
        SetGestalt (runLoopSelector, 0, reinterpret_cast<intptr_t> (static_cast<IFicRunLoop*> (&runLoop())));
    }

    int RunMainLoopOnce()
    {
        // Done before TakeDue, so a timer registered by a message handler already runs in this
        // turn; one registered by a timer handler waits for the next.
        WindowMessages::DispatchWaiting();
        int ran = 0;

        for (const auto& timer : runLoop().TakeDue())
        {
            if (! runLoop().IsRegistered (timer))
                continue;

            // No lock is held here, so a handler can register or withdraw timers without
            // deadlocking on the non-recursive mutex.
            timer.proc (timer.context);
            ++ran;
        }

        return ran;
    }

    int GetRunLoopTimerCount()
    {
        return runLoop().Count();
    }
}
