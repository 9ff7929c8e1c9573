/*
 * Checks what surrounds a routed call between the routine pointer and the group's method:
 * exceptions turned into status codes, the group lock, and flag arguments narrowed to bool. The
 * fixture plants a CHookedGroup through EntryTestFactory, so a test can decide what selector 40
 * does or read back the flag bytes that arrived. The lock is observed through the log of
 * HostEngineSimulation, which has to be cleared before the call being measured. The last two tests
 * run selector 40 from two threads, once with a lock service and once without.
 */
#include "EntryTestSupport.h"
#include "SelectorCalls.h"
#include "TestProcessGroup.h"

#include "entry/PlugInGroup.h"
#include "entry/RoutineDescriptor.h"
#include "util/CEngineError.h"

#include "host_engine/HostEngineSimulation.h"

#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <functional>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace
{
    using Log = std::vector<std::string>;
    // The whole log of a call that locks. Comparing with both entries also catches a lock taken
    // twice or not given back.
    const Log lockedOnce { "acquire", "release" };

    /** The test group with selector 40 (a routed request, always locked) answered by
        the test.
    */
    class CHookedGroup : public CTestProcessGroup
    {
    public:
        // May throw: the exception passes through GetNumControls to whatever called it. While it
        // is empty the request answers 0.
        std::function<int32_t()> onRequest;

        int32_t GetNumControls (uint32_t, int32_t, int16_t*) override { return onRequest ? onRequest() : 0; }

        /** The bytes of the flags that the requests taking one received, in order. */
        std::vector<int> flags;

        int32_t SetBypassed (uint32_t, int32_t, int32_t, bool flag) override            { return note (flag); }
        int32_t ReservedControlFlagA (uint32_t, int32_t, int32_t, bool flag) override   { return note (flag); }
        int32_t SetTypeFlagA (bool flag) override                                       { return note (flag); }
        int32_t ReservedGroupFlag (bool flag) override                                  { return note (flag); }
        int32_t ReservedControlFlagB (uint32_t, int32_t, int32_t, bool flag) override   { return note (flag); }
        int32_t SetTypeFlagB (bool flag) override                                       { return note (flag); }

    private:
        /** Notes the flag's byte as it is, not as a bool reads it. */
        int32_t note (const bool& flag)
        {
            // The flag comes by reference and its byte is copied out, because a bool holding a
            // byte such as 2 has no defined value when read as a bool. Taking it by value could
            // turn that 2 into 1 and hide what the test looks for.
            unsigned char byte = 0;
            std::memcpy (&byte, &flag, 1);
            flags.push_back (byte);
            return 0;
        }
    };

    class GroupFuncExecutorTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The order matters: Reset clears what an earlier test left, the lock service and the
            // maker must be in place before NewPlugInGroup, and the log is cleared last so that it
            // starts empty for the test.
            EntryTestFactory::Reset();
            HostEngineSimulation::InstallLockService (2);
            // The maker keeps a second pointer to the group it hands over. The fixture does not
            // own the group; EntryTestFactory::Reset has it deleted through DeletePlugInGroup.
            EntryTestFactory::Set ([this] { return group = new CHookedGroup(); });
            ASSERT_EQ (NewPlugInGroup(), 0);
            HostEngineSimulation::ClearLockLog();
        }

        void TearDown() override { EntryTestFactory::Reset(); }

        // Calls a routine by a selector known only at run time. The entry of kCallers at that
        // index supplies the arguments, so the selector must lie within that table.
        static int32_t call (uint32_t selector)
        {
            RoutinePtr routine = nullptr;
            EXPECT_EQ (GetRoutineDescriptor (selector, &routine), 0);
            return SelectorCalls::kCallers[selector] (routine);
        }

        // Set by the maker during NewPlugInGroup. After a Reset it points to a deleted group until
        // the next NewPlugInGroup.
        CHookedGroup* group = nullptr;
    };

    // The thrown type and its value both count. A thrown int32_t of -9006 comes back unchanged,
    // but a thrown 42, which is the same type where int32_t is int, comes back as -7401. A
    // returned 5 is passed on as it is, so a positive status is not itself an error.
    TEST_F (GroupFuncExecutorTest, WhatARequestThrowsBecomesItsStatusAndTheLockIsLeft)
    {
        struct Case { std::function<int32_t()> request; int32_t status; };
        const Case cases[] =
        {
            { [] () -> int32_t { throw CEngineError (-7126); },   -7126 },
            { [] () -> int32_t { throw std::bad_alloc(); },    -9006 },
            { [] () -> int32_t { throw int16_t { -9060 }; },   -9060 },
            { [] () -> int32_t { throw int32_t { -9006 }; },   -9006 },
            { [] () -> int32_t { throw 42; },                  -7401 },
            { [] () -> int32_t { return 5; },                  5 },
        };

        for (const auto& c : cases)
        {
            // Cleared for each case, so that the log must hold exactly one acquire and one release
            // even when the request threw.
            HostEngineSimulation::ClearLockLog();
            group->onRequest = c.request;
            EXPECT_EQ (call (40), c.status);
            EXPECT_EQ (HostEngineSimulation::GetLockLog(), lockedOnce);
        }
    }

    // Each routine has a level from which it locks, and the pairs test both sides of it: selectors
    // 0 and 47 lock at 99 but not at 98, selectors 105, 144 and 75 at 100 but not at 99. Selector
    // 40 locks from 1 upwards, so level 0 leaves even that one unlocked, while 43 stays unlocked
    // at 100.
    TEST_F (GroupFuncExecutorTest, TheLockLevelDecidesWhichRoutinesLock)
    {
        struct Case { int32_t level; uint32_t selector; bool locks; };
        const Case cases[] =
        {
            { 99, 0, true },   { 98, 0, false },   { 99, 47, true },  { 98, 47, false },
            { 99, 105, false }, { 100, 105, true }, { 99, 144, false }, { 100, 144, true },
            { 99, 75, false },  { 100, 75, true },  { 0, 40, false },   { 1, 40, true },
            { 100, 43, false },
        };

        for (const auto& c : cases)
        {
            CProcessGroupInterface::SetGroupLockLevel (c.level);
            HostEngineSimulation::ClearLockLog();
            // The status is ignored; only the lock log matters here.
            call (c.selector);
            EXPECT_EQ (HostEngineSimulation::GetLockLog(), c.locks ? lockedOnce : Log {})
                << "level " << c.level << ", selector " << c.selector;
        }
    }

    // The host passes a flag as a full int32_t. The values 0x100, 0x10000 and INT32_MIN have a
    // zero low byte, so cutting the argument down to one byte would deliver 0 where 1 is expected;
    // the value 2 would show up as a byte of 2 if it were passed through unchanged.
    TEST_F (GroupFuncExecutorTest, FlagArgumentsArriveAsZeroOrOneWhateverTheirOtherBits)
    {
        const struct { uint32_t selector; std::function<int32_t (int32_t)> call; } routines[] =
        {
            { 39, [] (int32_t flag) { return callRoutine<39> (0u, 0, 0, flag); } },
            { 50, [] (int32_t flag) { return callRoutine<50> (0u, 0, 0, flag); } },
            { 69, [] (int32_t flag) { return callRoutine<69> (flag); } },
            { 70, [] (int32_t flag) { return callRoutine<70> (flag); } },
            { 71, [] (int32_t flag) { return callRoutine<71> (0u, 0, 0, flag); } },
            { 72, [] (int32_t flag) { return callRoutine<72> (flag); } },
        };
        const int32_t hostValues[] = { 0, 1, 2, 0x100, 0x10000, -1, INT32_MIN };
        const std::vector<int> arriving { 0, 1, 1, 1, 1, 1, 1 };

        for (const auto& routine : routines)
        {
            // The six routines append to the same list, so it must start empty for each of them.
            group->flags.clear();

            for (const auto value : hostValues)
                EXPECT_EQ (routine.call (value), 0);

            EXPECT_EQ (group->flags, arriving) << "selector " << routine.selector;
        }
    }

    //==============================================================================
    /** Two threads calling selector 40. The first to enter (A) waits inside its
        request until it sees the second (B) either blocked on the lock or inside the
        request too.
    */
    class TwoCallers
    {
    public:
        // The hook captures this, so the object must outlive each call of selector 40 made while
        // the hook is set.
        explicit TwoCallers (CHookedGroup& group)
        {
            group.onRequest = [this]
            {
                // The atomic increment gives the name A to exactly one caller, even if both enter
                // at the same moment.
                const auto name = entries++ == 0 ? std::string ("A") : std::string ("B");
                note (name + " in");

                if (name == "A")
                {
                    // Holding A here makes the outcome certain. With a lock, B shows up as a
                    // waiter; without one, B notes its entry. If A did not wait, it could finish
                    // before B had started, and the order would prove nothing.
                    EXPECT_TRUE (waitUntil ([this] { return HostEngineSimulation::GetLockWaiterCount() == 1 || seen ("B in"); }))
                        << "B neither came to wait for the lock nor entered";
                }

                note (name + " out");
                return 0;
            };
        }

        // The second thread starts only after A is inside, so the first thread is the one named A.
        // A timeout is reported by EXPECT and not ASSERT, because leaving early would destroy a
        // thread that had not been joined. After both joins the events can be read without the
        // mutex.
        Log run()
        {
            std::thread a ([] { call(); });
            EXPECT_TRUE (waitUntil ([this] { return seen ("A in"); }));
            std::thread b ([] { call(); });
            a.join();
            b.join();
            return events;
        }

    private:
        static void call()
        {
            RoutinePtr routine = nullptr;
            GetRoutineDescriptor (40, &routine);
            reinterpret_cast<RoutineOf<40>> (routine) (0, 0, nullptr);
        }

        void note (const std::string& event)
        {
            // Both callers write the events while the waiting loops read them. The mutex is held
            // just for this one step, so A does not block B's note while it waits.
            const std::lock_guard<std::mutex> guard (lock);
            events.push_back (event);
        }

        bool seen (const std::string& event)
        {
            const std::lock_guard<std::mutex> guard (lock);
            return std::find (events.begin(), events.end(), event) != events.end();
        }

        std::mutex lock;
        std::atomic<int> entries { 0 };
        Log events;
    };

    // With the lock B cannot enter until A has left, so the one permitted order is A in, A out, B
    // in, B out.
    TEST_F (GroupFuncExecutorTest, TheGroupLockSerialisesCallsFromTwoThreads)
    {
        TwoCallers callers (*group);
        EXPECT_EQ (callers.run(), (Log { "A in", "A out", "B in", "B out" }));
    }

    TEST_F (GroupFuncExecutorTest, WithoutALockServiceCallsFromTwoThreadsOverlap)
    {
        // Starts again without InstallLockService. Reset also deletes the group made by SetUp, so
        // the maker and the group have to be set up anew before the pointer is used.
        EntryTestFactory::Reset();
        EntryTestFactory::Set ([this] { return group = new CHookedGroup(); });
        ASSERT_EQ (NewPlugInGroup(), 0);

        TwoCallers callers (*group);
        const auto events = callers.run();
        const auto position = [&events] (const char* event) { return std::find (events.begin(), events.end(), event) - events.begin(); };
        // Only this pair is compared, since the two may leave in either order. If B never entered,
        // its position would be the end of the list and the check would fail.
        EXPECT_LT (position ("B in"), position ("A out"));
    }
}
