/*
 * Checks how the plug-in's group is created, kept, queried and locked through the entry functions.
 * EntryTestFactory supplies the group that NewPlugInGroup() takes and counts how often it was
 * asked; the outcome is read from the status and from GetPlugInGroup(). Factory and group are
 * shared by the whole process, so the fixture resets the factory around each test. The last test
 * adds a second thread in the host's place, to see a DSP routine wait for the group lock.
 */
#include "EntryTestSupport.h"
#include "TestProcessGroup.h"

#include "dsp/CDSP.h"
#include "dsp/DSPRoutines.h"
#include "dsp/GroupForDSP.h"
#include "entry/PlugInEntry.h"
#include "entry/PlugInGroup.h"
#include "process/CProcessGroupInterface.h"
#include "util/CEngineError.h"
#include "util/PlugInModule.h"

#include "dsp_interface/DSPInterfaceSimulation.h"
#include "host_engine/HostEngineSimulation.h"

#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <stdexcept>
#include <thread>

namespace
{
    /** A group whose initialisation throws what the test gives it, and that notes
        its destruction.
    */
    class CFailingGroup : public CTestProcessGroup
    {
    public:
        // The flag is held by reference and written in the destructor, so it must outlive the
        // group.
        CFailingGroup (std::function<void()> failIn, bool& destroyedIn) : fail (std::move (failIn)), destroyed (destroyedIn) {}
        ~CFailingGroup() override { destroyed = true; }

        int32_t Initialize() override
        {
            // The base initialises first, so the exception strikes a group that is already set up.
            // The return is reached only if `fail` does not throw.
            CTestProcessGroup::Initialize();
            fail();
            return 0;
        }

    private:
        std::function<void()> fail;
        bool& destroyed;
    };

    class NewPlugInTest : public ::testing::Test
    {
    protected:
        void SetUp() override    { EntryTestFactory::Reset(); }
        void TearDown() override { EntryTestFactory::Reset(); }
    };

    TEST_F (NewPlugInTest, NoGroupFromTheFactoryAnswers7003)
    {
        EntryTestFactory::Set ([] { return nullptr; });
        EXPECT_EQ (NewPlugInGroup(), -7003);
        EXPECT_EQ (GetPlugInGroup(), nullptr);
    }

    TEST_F (NewPlugInTest, AnInitialisationThatThrowsLeavesNoGroupBehind)
    {
        struct Case { std::function<void()> fail; int32_t status; };
        // A CEngineError hands its own code through; everything else becomes -7401, even a thrown
        // int, which no handler for std::exception would catch.
        const Case cases[] =
        {
            { [] { throw CEngineError (-7075); },          -7075 },
            { [] { throw std::runtime_error ("x"); },   -7401 },
            { [] { throw std::bad_alloc(); },           -7401 },
            { [] { throw 42; },                         -7401 },
        };

        for (const auto& c : cases)
        {
            bool destroyed = false;
            EntryTestFactory::Set ([&] { return new CFailingGroup (c.fail, destroyed); });

            EXPECT_EQ (NewPlugInGroup(), c.status);
            EXPECT_EQ (GetPlugInGroup(), nullptr);
            EXPECT_TRUE (destroyed);
        }
    }

    // The counterpart of the test above: -7075 thrown from the initialisation discards the group,
    // while the same code returned from it is not passed on and the group stays.
    TEST_F (NewPlugInTest, AnInitialisationThatReportsAFailureStillGivesTheGroup)
    {
        // Without a lock service the group's initialisation answers -7075; the group
        // works without a lock.
        EXPECT_EQ (NewPlugInGroup(), 0);
        EXPECT_NE (GetPlugInGroup(), nullptr);
    }

    TEST_F (NewPlugInTest, ASecondNewPlugInKeepsTheFirstGroup)
    {
        ASSERT_EQ (NewPlugInGroup(), 0);
        auto* first = GetPlugInGroup();

        EXPECT_EQ (NewPlugInGroup(), 0);
        EXPECT_EQ (GetPlugInGroup(), first);
        // One call in all: the second NewPlugInGroup() answers 0 without asking the factory for
        // another group.
        EXPECT_EQ (EntryTestFactory::Calls(), 1);
    }

    TEST_F (NewPlugInTest, QueryGroupForDSPNeedsAGroup)
    {
        char name[16] {};
        EXPECT_EQ (QueryGroupForDSP (1, 0, name), -7026);

        ASSERT_EQ (NewPlugInGroup(), 0);
        EXPECT_EQ (QueryGroupForDSP (1, 0, name), 0);
        // The name starts with its length byte, here 10, and the characters follow from index 1.
        // The string is built from that length, not from a terminator.
        EXPECT_EQ (std::string (name + 1, static_cast<size_t> (name[0])), "Test Group");
    }

    TEST_F (NewPlugInTest, WinPlugInOpenWithAWrongKeyOpensNothingAndForgetsAnEarlierOpen)
    {
        // The mark is set by hand to both states, so the refusal is shown to clear it and not
        // merely to leave it unset. The factory count proves that no group was asked for.
        for (const bool opened : { false, true })
        {
            SetOpenedByWinPlugInOpen (opened);
            EXPECT_EQ (OpenByWinPlugInOpen (72), -1);
            EXPECT_FALSE (IsOpenedByWinPlugInOpen());
            EXPECT_EQ (GetPlugInOpenCount(), 0);
            EXPECT_EQ (EntryTestFactory::Calls(), 0);
        }

        // Without a module file the open fails, and leaves no mark either.
        EXPECT_EQ (OpenByWinPlugInOpen (73), -7400);
        EXPECT_FALSE (IsOpenedByWinPlugInOpen());
        EXPECT_EQ (GetPlugInOpenCount(), 0);
    }

    // Both ways of closing succeed with nothing open, and neither takes the count below zero.
    TEST_F (NewPlugInTest, ACloseWithoutAnOpenLeavesTheCountAtZero)
    {
        EXPECT_EQ (PlugInCloseProc(), 0);
        EXPECT_EQ (CloseByWinPlugInClose(), 0);
        EXPECT_EQ (GetPlugInOpenCount(), 0);
    }

    TEST_F (NewPlugInTest, AHostDSPRoutineWaitsWhileTheMainThreadHoldsTheGroupLock)
    {
        // Must come before NewPlugInGroup(), because the group's initialisation is where a missing
        // lock service is noticed.
        HostEngineSimulation::InstallLockService (1);
        ASSERT_EQ (NewPlugInGroup(), 0);
        auto* group = GetPlugInGroup();

        auto* dsp = DSPInterfaceSimulation::AddDSP (DSPInterfaceSimulation::AddCard (20));
        CDSP object;
        object.AttachDSP (dsp);
        // The object knows the record and the record carries the object's address, so both links
        // stand before the host's routine is called with the record alone.
        dsp->clientValue = reinterpret_cast<intptr_t> (&object);
        using WordRoutine = int16_t (*) (DSIDSPRecord*, int32_t, int32_t*);
        auto getXWord = reinterpret_cast<WordRoutine> (GetDSPRoutine (256));
        std::atomic<bool> isDone { false };

        group->EnterGroupLock();
        std::thread host ([&]
        {
            int32_t word = 0;
            getXWord (dsp, 1, &word);
            isDone = true;
        });

        // The host's thread either comes to wait for the lock or, wrongly, runs through.
        EXPECT_TRUE (waitUntil ([&] { return HostEngineSimulation::GetLockWaiterCount() != 0 || isDone.load(); }));

        // Does not leave the test on failure: the lock must still be released and the thread
        // joined, as destroying a running std::thread ends the process.
        EXPECT_FALSE (isDone.load());
        group->LeaveGroupLock();
        host.join();
        EXPECT_TRUE (isDone.load());

        // Without the lock (level 0) the routine takes none.
        CProcessGroupInterface::SetGroupLockLevel (0);
        // The first call left its own lines in the log, so it is emptied to make any later line
        // come from the second call.
        HostEngineSimulation::ClearLockLog();
        int32_t word = 0;
        getXWord (dsp, 1, &word);
        EXPECT_TRUE (HostEngineSimulation::GetLockLog().empty());
    }
}
