// The test module as the host engine sees it: loaded from its file by the
// module host, reached only through its exports and routine selectors.

#include "PlugInModuleHost.h"
#include "SelectorCalls.h"

#include "abi/FourCharCode.h"

#include "dsp_interface/DSPInterfaceSimulation.h"
#include "host_engine/HostEngineSimulation.h"
#include "host_extension/HostExtensionSimulation.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace
{
    using Log = std::vector<std::string>;
    using Way = PlugInModuleHost::EOpenWay;
    using Bytes = std::vector<uint8_t>;

    // The parameter binds only to an array of five chars, so a literal that is not four characters
    // and its terminator does not compile. "tsta" passes, "tst" does not.
    constexpr uint32_t code (const char (&text)[5])
    {
        return static_cast<uint32_t> (FourCC (text));
    }

    // The status routines that need a group give while there is none: before the first open, after
    // a failed one and after the last close.
    constexpr int32_t kNoGroup = -7026;
    // The lock log of a call that entered the group lock once and left it again, compared whole,
    // so a second acquire or a missing release fails.
    const Log lockedOnce { "acquire", "release" };

    // Sets the way of opening and leaves the other fields at their defaults. A test that needs
    // more changes the returned setup before load(), since the host takes its copy there.
    PlugInModuleHost::Setup setupFor (Way way)
    {
        PlugInModuleHost::Setup setup;
        setup.way = way;
        return setup;
    }

    // Holds one module host at a time and offers calls by selector number. It has no TearDown, so
    // a test that opens the module also closes or unloads it.
    class PlugInModuleTest : public ::testing::Test
    {
    protected:
        // Replaces the host of an earlier call: the new one is constructed first, then the
        // assignment destroys the old one, and only then is the module loaded. The function
        // returns void because ASSERT_TRUE needs that.
        void load (PlugInModuleHost::Setup setup, const std::string& path = TENVARO_TEST_MODULE)
        {
            host = std::make_unique<PlugInModuleHost> (std::move (setup));
            std::string error;
            ASSERT_TRUE (host->Load (path, error)) << error;
        }

        /** The name the routine of selector 5 gives for `typeId`, or its status. */
        std::string nameOf (uint32_t typeId, int32_t maxLength = 63)
        {
            // The routine writes a length byte followed by the text, so the text starts at name +
            // 1: "Test Stereo" arrives as 11 and eleven characters. 256 bytes hold the longest
            // such string. A failure comes back as its number in text, such as "-7125", so one
            // comparison covers both outcomes.
            unsigned char name[256] {};
            const auto status = host->Call<5> (typeId, maxLength, reinterpret_cast<char*> (name));
            return status == 0 ? std::string (reinterpret_cast<char*> (name + 1), name[0]) : std::to_string (status);
        }

        // Fetches the routine as the host does, then lets the caller at the same index pass it
        // default arguments. The selector must be a served one: for another, GetRoutine gives a
        // status other than 0 and no routine to call.
        int32_t callWithDefaults (uint32_t selector)
        {
            RoutinePtr routine = nullptr;
            EXPECT_EQ (host->GetRoutine (selector, routine), 0);
            return SelectorCalls::kCallers[selector] (routine);
        }

        /** The resource-file calls to the host (by ordinal, in order) while `action` runs. */
        static std::vector<int32_t> resourceCallsDuring (const std::function<void()>& action)
        {
            const std::set<int32_t> resourceCalls { HostExt::kOrdinalCurResFile, HostExt::kOrdinalMakeFileSpec,
                                                    HostExt::kOrdinalOpenResFile, HostExt::kOrdinalUseResFile,
                                                    HostExt::kOrdinalCloseResFile };
            // The log is cut by position: entries from this count onward belong to the action. The
            // action must therefore not clear the call log, or the offset would point past its
            // end.
            const auto before = HostExtensionSimulation::GetCallLog().size();
            action();
            const auto log = HostExtensionSimulation::GetCallLog();
            std::vector<int32_t> calls;
            std::copy_if (log.begin() + static_cast<std::ptrdiff_t> (before), log.end(), std::back_inserter (calls),
                          [&resourceCalls] (int32_t ordinal) { return resourceCalls.count (ordinal) != 0; });
            return calls;
        }

        // Indexes the table directly, so the selector must be below kRoutineSelectorCount.
        static bool isServed (uint32_t selector)
        {
            return kRoutineSelectorTable[selector].kind != ERoutineKind::kUnserved;
        }

        std::unique_ptr<PlugInModuleHost> host;
    };

    //==============================================================================
    TEST_F (PlugInModuleTest, WinPlugInOpenOpensOnlyWithItsKey)
    {
        load (setupFor (Way::kWinPlugInOpen));
        const auto& exports = host->GetExports();

        EXPECT_EQ (exports.winPlugInOpen (72), -1);
        EXPECT_EQ (nameOf (code ("????")), std::to_string (kNoGroup));

        EXPECT_EQ (exports.winPlugInOpen (73), 0);
        EXPECT_EQ (nameOf (code ("????")), "Tenvaro Test Group");

        EXPECT_EQ (exports.winPlugInClose(), 0);
        EXPECT_EQ (nameOf (code ("????")), std::to_string (kNoGroup));
        EXPECT_EQ (HostEngineSimulation::GetLiveLockCount(), 0);
    }

    TEST_F (PlugInModuleTest, OnlyTheCloseThatEndsTheLastOpenDestroysTheGroup)
    {
        load (setupFor (Way::kHostEngine));

        EXPECT_EQ (host->Open(), 0);
        EXPECT_EQ (host->Open(), 0);
        // Two opens leave a single entry: the second open finds the group made by the first and
        // creates no second lock.
        EXPECT_EQ (HostEngineSimulation::GetLockLog(), (Log { "new CProcessGroup<Tenvaro Test Group>" }));

        // One of two opens is still outstanding after this close, so the group, and the one live
        // lock with it, must remain.
        EXPECT_EQ (host->Close(), 0);
        EXPECT_EQ (nameOf (code ("????")), "Tenvaro Test Group");
        EXPECT_EQ (HostEngineSimulation::GetLiveLockCount(), 1);

        EXPECT_EQ (host->Close(), 0);
        EXPECT_EQ (nameOf (code ("????")), std::to_string (kNoGroup));
        EXPECT_EQ (HostEngineSimulation::GetLiveLockCount(), 0);
        EXPECT_FALSE (HostExtensionSimulation::IsResourceFileAttached (host->GetResourcePath()));

        // A close too many changes nothing: the next open is a first open again.
        EXPECT_EQ (host->Close(), 0);
        // Were the surplus close counted, this open would only bring the count back to zero and
        // make no group, and the name below would be -7026.
        EXPECT_EQ (host->Open(), 0);
        EXPECT_EQ (nameOf (code ("????")), "Tenvaro Test Group");
        EXPECT_EQ (host->Close(), 0);
        EXPECT_EQ (HostEngineSimulation::GetLiveLockCount(), 0);
    }

    TEST_F (PlugInModuleTest, AFailedFirstOpenLeavesTheModuleClosed)
    {
        load (setupFor (Way::kHostEngine));
        // The driver status is set after loading because this way of opening touches the driver
        // only in Open(), which hands the failure on unchanged as its own result.
        DSPInterfaceSimulation::SetInitSADriverStatus (-7777);

        EXPECT_EQ (host->Open(), -7777);
        EXPECT_EQ (nameOf (code ("????")), std::to_string (kNoGroup));
        // The failed open has to undo its earlier steps too, so no resource file may stay
        // attached.
        EXPECT_FALSE (HostExtensionSimulation::IsResourceFileAttached (host->GetResourcePath()));

        DSPInterfaceSimulation::SetInitSADriverStatus (0);
        EXPECT_EQ (host->Open(), 0);
        EXPECT_EQ (nameOf (code ("????")), "Tenvaro Test Group");
        // One close is enough to end the group, which shows that the failed open was not counted
        // along with the good one.
        EXPECT_EQ (host->Close(), 0);
        EXPECT_EQ (nameOf (code ("????")), std::to_string (kNoGroup));
    }

    TEST_F (PlugInModuleTest, WithAnOlderHostEngineTheModuleOpensOnAttachAndClosesOnDetach)
    {
        auto setup = setupFor (Way::kHostEngineWithoutRegistry);
        load (setup);
        // No Open() comes before this: loading alone has made the group.
        EXPECT_EQ (nameOf (code ("????")), "Tenvaro Test Group");

        host->Unload();
        EXPECT_EQ (HostEngineSimulation::GetLiveLockCount(), 0);

        // An open that fails refuses the load; the detach that follows closes nothing.
        setup.dspDriverStatus = -7777;
        // Built directly and not through load(), which asserts that loading succeeds. The status
        // goes into the setup because the open already runs during Load(), too early for a call
        // made afterwards.
        host = std::make_unique<PlugInModuleHost> (setup);
        std::string error;
        EXPECT_FALSE (host->Load (TENVARO_TEST_MODULE, error));
        EXPECT_NE (error.find ("refused"), std::string::npos) << error;
        EXPECT_EQ (GetLastError(), kErrorDllInitFailed);
    }

    //==============================================================================
    TEST_F (PlugInModuleTest, EverySelectorBelow174HasItsRoutineOrAnswers9007)
    {
        load (setupFor (Way::kWinPlugInOpen));

        // 174 is the first number past the table and 0xFFFFFFFF the largest possible, so a bounds
        // check that is off by one or treats the selector as signed would show here.
        for (uint32_t selector : { 174u, 175u, 256u, 0xFFFFFFFFu })
        {
            RoutinePtr routine = nullptr;
            EXPECT_EQ (host->GetRoutine (selector, routine), -9007);
            EXPECT_EQ (routine, nullptr);
        }

        for (uint32_t selector = 0; selector < kRoutineSelectorCount; ++selector)
        {
            RoutinePtr routine = nullptr;
            // Status and pointer are checked separately: an unserved selector inside the table
            // must give -9007 and also leave the routine null.
            EXPECT_EQ (host->GetRoutine (selector, routine), isServed (selector) ? 0 : -9007) << selector;
            EXPECT_EQ (routine != nullptr, isServed (selector)) << selector;
        }
    }

    TEST_F (PlugInModuleTest, RoutinesWithoutAGroupAnswerAStatus)
    {
        load (setupFor (Way::kWinPlugInOpen));
        const auto callAll = [this]
        {
            for (uint32_t selector = 0; selector < kRoutineSelectorCount; ++selector)
            {
                if (isServed (selector))
                {
                    // Routines of kind kConstant answer 0 without looking for a group; the others
                    // must notice that there is none and return -7026 before they use their
                    // arguments.
                    EXPECT_EQ (callWithDefaults (selector),
                               kRoutineSelectorTable[selector].kind == ERoutineKind::kConstant ? 0 : kNoGroup) << selector;
                }
            }
        };

        // Runs once before any group has existed and once after one was made and destroyed, so a
        // pointer left behind by the close would be noticed in the second round.
        callAll();
        ASSERT_EQ (host->GetExports().winPlugInOpen (73), 0);
        ASSERT_EQ (host->GetExports().winPlugInClose(), 0);
        callAll();

        // Selector 98 is answered at once, yet it still writes its result. The start value 0xAA
        // makes sure that the 0 read afterwards was put there by the routine.
        uint8_t byte = 0xAA;
        EXPECT_EQ (host->Call<98> (intptr_t { 0 }, intptr_t { 0 }, intptr_t { 0 }, &byte), 0);
        EXPECT_EQ (byte, 0);
    }

    TEST_F (PlugInModuleTest, TheGroupLockBracketsExactlyTheSelectorsLockedAtLevel99)
    {
        load (setupFor (Way::kHostEngine));
        ASSERT_EQ (host->Open(), 0);

        // Most of these calls throw inside the module (no type 0, null records); the
        // lock is left all the same.
        for (uint32_t selector = 0; selector < kRoutineSelectorCount; ++selector)
        {
            if (! isServed (selector))
                continue;

            // Clearing before each call drops the entry made by Open() and those of the previous
            // selector, so the log holds this one call.
            HostEngineSimulation::ClearLockLog();
            callWithDefaults (selector);
            // Resolving first gives an alias the lock rule of the selector it stands for: 37 is
            // judged by the entry of 36.
            const auto lock = ResolveRoutineSelector (selector).lock;
            // At level 99 the rule kLockFrom99 already locks (selectors 0 and 47) while
            // kLockFrom100 does not yet (75, 105 and 144), so those three must leave the log
            // empty.
            const bool locks = lock == kLockAlways || lock == kLockFrom99;
            EXPECT_EQ (HostEngineSimulation::GetLockLog(), locks ? lockedOnce : Log {}) << "selector " << selector;
        }

        EXPECT_EQ (host->Close(), 0);
    }

    TEST_F (PlugInModuleTest, TheGroupLockComesFromTheHostsLockService)
    {
        // A lock service version, or none at all, with the lock log expected after Open(): version
        // 2 makes a lock with the group's name, version 1 one without a name, and the rest make
        // none.
        struct Case { std::optional<int32_t> version; Log made; };
        const Case cases[] =
        {
            { 2,            { "new CProcessGroup<Tenvaro Test Group>" } },
            { 1,            { "new" } },
            { 0,            {} },
            { std::nullopt, {} },
        };

        for (const auto& c : cases)
        {
            auto setup = setupFor (Way::kHostEngine);
            setup.lockServiceVersion = c.version;
            load (setup);
            ASSERT_EQ (host->Open(), 0);

            EXPECT_EQ (HostEngineSimulation::GetLockLog(), c.made);
            // The group must answer in all four cases, so a host without a usable lock service
            // does not keep the module from opening.
            EXPECT_EQ (nameOf (code ("????")), "Tenvaro Test Group");
            EXPECT_EQ (host->Close(), 0);
        }
    }

    //==============================================================================
    TEST_F (PlugInModuleTest, RequestsReachTheTypeAndInstanceTheyName)
    {
        load (setupFor (Way::kHostEngine));
        ASSERT_EQ (host->Open(), 0);

        EXPECT_EQ (nameOf (code ("tsta")), "Test Stereo");
        // "Test Stereo" has 11 characters and does not fit into 8, so the type gives its shorter
        // name of 6. With the default limit of 63 the long one is given.
        EXPECT_EQ (nameOf (code ("tsta"), 8), "Stereo");
        EXPECT_EQ (nameOf (code ("zzzz")), "-7125");

        int16_t channels = 0;
        EXPECT_EQ (host->Call<10> (code ("tstm"), 0, &channels), 0);
        EXPECT_EQ (channels, 1);

        // Instance ids are counted from 1 within a type, which is why later tests can delete
        // instance 1 of tsta and instance 1 of tstm.
        int32_t first = 0;
        int32_t second = 0;
        EXPECT_EQ (host->Call<19> (code ("tsta"), &first), 0);
        EXPECT_EQ (host->Call<19> (code ("tsta"), &second), 0);
        EXPECT_EQ (std::vector<int32_t> ({ first, second }), std::vector<int32_t> ({ 1, 2 }));

        int16_t controls = 0;
        EXPECT_EQ (host->Call<40> (code ("tsta"), 2, &controls), 0);
        EXPECT_EQ (controls, 6);
        // The type is looked up before the instance: tsta has no instance 3 and tstm has none yet,
        // so both give -7126, while the unknown type zzzz gives -7125 whatever the instance.
        EXPECT_EQ (host->Call<40> (code ("tsta"), 3, &controls), -7126);
        EXPECT_EQ (host->Call<40> (code ("tstm"), 1, &controls), -7126);
        EXPECT_EQ (host->Call<40> (code ("zzzz"), 1, &controls), -7125);

        // The words tell which instance answered: 100 and 200 plus its id, so instance 2 gives 102
        // and 202. The second request uses selector 37, the alias of 36, and must reach the same
        // routine.
        int32_t words[2] {};
        EXPECT_EQ (host->Call<36> (&words[0], &words[1], code ("tsta"), 1, 0), 0);
        EXPECT_EQ (std::vector<int32_t> (words, words + 2), std::vector<int32_t> ({ 101, 201 }));
        EXPECT_EQ (host->Call<37> (&words[0], &words[1], code ("tsta"), 2, 0), 0);
        EXPECT_EQ (std::vector<int32_t> (words, words + 2), std::vector<int32_t> ({ 102, 202 }));

        EXPECT_EQ (host->Call<20> (code ("tsta"), 1), 0);
        // A deleted id is unknown from then on, and deleting it again must not disturb instance 2,
        // which is deleted normally on the next line.
        EXPECT_EQ (host->Call<20> (code ("tsta"), 1), -7126);
        EXPECT_EQ (host->Call<20> (code ("tsta"), 2), 0);
        EXPECT_EQ (host->Close(), 0);
    }

    TEST_F (PlugInModuleTest, AHeldBackTypeAppearsWhenItsRequirementIsEnabled)
    {
        load (setupFor (Way::kHostEngine));
        ASSERT_EQ (host->Open(), 0);

        uint32_t ids[3] {};
        EXPECT_EQ (nameOf (code ("tstc")), "-7125");
        EXPECT_EQ (host->Call<6> (6, &ids[0], &ids[1], &ids[2]), -77);   // the effect group's answer past the last type

        // Selector 91 goes to every type. Enabling requirement 7 releases tstc, which can then be
        // found by name and is listed at index 3, its type id being the third of the three ids.
        EXPECT_EQ (host->Call<91> (7), 0);
        EXPECT_EQ (nameOf (code ("tstc")), "Test Card");
        EXPECT_EQ (host->Call<6> (3, &ids[0], &ids[1], &ids[2]), 0);
        EXPECT_EQ (ids[2], code ("tstc"));
        EXPECT_EQ (host->Close(), 0);
    }

    TEST_F (PlugInModuleTest, InstancesHoldTheSharedDataServerAndTheResourceFile)
    {
        auto setup = setupFor (Way::kHostEngine);
        setup.hasSharedDataService = true;
        load (setup);
        ASSERT_EQ (host->Open(), 0);
        const std::vector<std::string> moduleFile { host->GetModulePath() };

        // A failed first instance gives back what it took.
        int32_t id = 0;
        // The request fails on the unknown type, after which neither shared data objects nor an
        // open resource file may be left over.
        EXPECT_EQ (host->Call<19> (code ("zzzz"), &id), -7125);
        EXPECT_EQ (HostEngineSimulation::GetLiveSharedDataObjectCount(), 0);
        EXPECT_TRUE (HostExtensionSimulation::GetOpenResourceFiles().empty());

        ASSERT_EQ (host->Call<19> (code ("tsta"), &id), 0);
        ASSERT_EQ (host->Call<19> (code ("tstm"), &id), 0);
        // There are two objects with two instances, but they do not belong to one instance each:
        // after the first delete below there are still two, and both go with the last instance.
        // The resource file is likewise open once for both.
        EXPECT_EQ (HostEngineSimulation::GetLiveSharedDataObjectCount(), 2);
        EXPECT_EQ (HostExtensionSimulation::GetOpenResourceFiles(), moduleFile);
        EXPECT_EQ (HostExt::CurResFile(), HostExt::kHostResourceFile);

        EXPECT_EQ (host->Call<20> (code ("tsta"), 1), 0);
        EXPECT_EQ (HostEngineSimulation::GetLiveSharedDataObjectCount(), 2);
        EXPECT_EQ (host->Call<20> (code ("tstm"), 1), 0);
        EXPECT_EQ (HostEngineSimulation::GetLiveSharedDataObjectCount(), 0);
        EXPECT_TRUE (HostExtensionSimulation::GetOpenResourceFiles().empty());
        EXPECT_EQ (host->Close(), 0);
    }

    TEST_F (PlugInModuleTest, OpenedByWinPlugInOpenInstancesLeaveTheResourceFilesAlone)
    {
        load (setupFor (Way::kWinPlugInOpen));
        ASSERT_EQ (host->Open(), 0);
        // Comes after the open and before the first instance, so the call log read below starts
        // with the instance's own calls.
        HostExtensionSimulation::Reset();

        int32_t id = 0;
        ASSERT_EQ (host->Call<19> (code ("tsta"), &id), 0);
        ASSERT_EQ (host->Call<20> (code ("tsta"), id), 0);

        for (const auto ordinal : HostExtensionSimulation::GetCallLog())
        {
            EXPECT_NE (ordinal, HostExt::kOrdinalCloseResFile);
            EXPECT_NE (ordinal, HostExt::kOrdinalUseResFile);
        }

        EXPECT_EQ (HostExt::CurResFile(), HostExt::kHostResourceFile);
        EXPECT_EQ (host->Close(), 0);
    }

    TEST_F (PlugInModuleTest, TheFirstInstanceAndTheLastDeleteCallTheResourceFileInTheHostsOrder)
    {
        load (setupFor (Way::kHostEngine));
        ASSERT_EQ (host->Open(), 0);
        int32_t first = 0;
        int32_t second = 0;

        // The plug-in's file is opened and made current, then the host's own file is
        // made current again; the last delete closes it and the host's file is current.
        // The first instance of each type reads the ten controller page tables, each
        // lookup with the plug-in's file current.
        using namespace HostExt;
        std::vector<int32_t> pageTables;

        // Three calls per controller: ask for the current file, switch to the plug-in's, switch
        // back. Ten controllers make 30 calls, so the first instance is expected to make 5 + 30 =
        // 35.
        for (int controller = 0; controller < 10; ++controller)
            pageTables.insert (pageTables.end(), { kOrdinalCurResFile, kOrdinalUseResFile, kOrdinalUseResFile });

        auto firstCalls = std::vector<int32_t> { kOrdinalCurResFile, kOrdinalMakeFileSpec, kOrdinalOpenResFile,
                                                 kOrdinalUseResFile, kOrdinalUseResFile };
        firstCalls.insert (firstCalls.end(), pageTables.begin(), pageTables.end());

        // The steps build on one another and must keep their order: the ids stored by the first
        // two are deleted by the next two, and the last one finds the file closed again.
        const struct { const char* what; std::function<void()> action; std::vector<int32_t> calls; } steps[] =
        {
            { "first instance", [&] { host->Call<19> (code ("tsta"), &first); }, firstCalls },
            { "second instance", [&] { host->Call<19> (code ("tstm"), &second); }, pageTables },
            { "first delete",    [&] { host->Call<20> (code ("tsta"), first); }, {} },
            { "last delete",     [&] { host->Call<20> (code ("tstm"), second); },
              { kOrdinalCloseResFile, kOrdinalUseResFile } },
            { "first instance again, the file record kept", [&] { host->Call<19> (code ("tsta"), &first); },
              { kOrdinalCurResFile, kOrdinalOpenResFile, kOrdinalUseResFile, kOrdinalUseResFile } },
        };

        // The last step expects only 4 calls: the file specification is kept from the first time,
        // so kOrdinalMakeFileSpec is absent, and tsta has already read its page tables.
        for (const auto& step : steps)
            EXPECT_EQ (resourceCallsDuring (step.action), step.calls) << step.what;

        host->Call<20> (code ("tsta"), first);
        EXPECT_EQ (host->Close(), 0);
    }

    TEST_F (PlugInModuleTest, OnlyAModuleOpenedThroughWinPlugInOpenNowLeavesTheResourceFileAlone)
    {
        // A way of opening the module and whether the first instance then opens the resource file.
        // The latest WinPlugInOpen or host open decides: a wrong key after a good open is refused
        // with -1 but still turns the resource file on again, with the group left alive.
        struct Case { const char* how; std::function<void (PlugInModuleHost&)> open; bool usesResourceFile; };
        const auto winOpen = [] (PlugInModuleHost& h, int32_t key) { return h.GetExports().winPlugInOpen (key); };
        const auto winClose = [] (PlugInModuleHost& h) { return h.GetExports().winPlugInClose(); };

        const Case cases[] =
        {
            { "the host engine",           [] (PlugInModuleHost& h) { EXPECT_EQ (h.Open(), 0); },               true },
            { "WinPlugInOpen",             [&] (PlugInModuleHost& h) { EXPECT_EQ (winOpen (h, 73), 0); },       false },
            { "WinPlugInOpen, closed, then the host engine",
              [&] (PlugInModuleHost& h) { winOpen (h, 73); winClose (h); EXPECT_EQ (h.Open(), 0); },          true },
            { "WinPlugInOpen, then one with a wrong key",
              [&] (PlugInModuleHost& h) { winOpen (h, 73); EXPECT_EQ (winOpen (h, 72), -1); },                true },
            { "a wrong key, then WinPlugInOpen",
              [&] (PlugInModuleHost& h) { winOpen (h, 72); EXPECT_EQ (winOpen (h, 73), 0); },                  false },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.how);
            load (setupFor (Way::kHostEngine));
            c.open (*host);

            int32_t id = 0;
            const auto calls = resourceCallsDuring ([&] { ASSERT_EQ (host->Call<19> (code ("tsta"), &id), 0); });
            EXPECT_EQ (std::count (calls.begin(), calls.end(), HostExt::kOrdinalOpenResFile), c.usesResourceFile ? 1 : 0);
            EXPECT_EQ (host->Call<20> (code ("tsta"), id), 0);
            // A single close ends each case, since refused opens are not counted and the third
            // case has already closed its first open.
            EXPECT_EQ (winClose (*host), 0);
            host->Unload();
        }
    }

    //==============================================================================
    TEST_F (PlugInModuleTest, NewPlugInMakesOneGroupAndNoHalfBuiltOne)
    {
        load (setupFor (Way::kWinPlugInOpen));
        const auto& exports = host->GetExports();

        EXPECT_EQ (exports.newPlugIn (0), 0);
        EXPECT_EQ (exports.newPlugIn (0), 0);
        // The second NewPlugIn succeeds without making another group, so there is still one lock.
        EXPECT_EQ (HostEngineSimulation::GetLiveLockCount(), 1);

        // The host's open and close adopt the group and destroy it.
        EXPECT_EQ (exports.winPlugInOpen (73), 0);
        // NewPlugIn itself does not count as an open: after two of them and one WinPlugInOpen, one
        // close destroys the group.
        EXPECT_EQ (exports.winPlugInClose(), 0);
        EXPECT_EQ (HostEngineSimulation::GetLiveLockCount(), 0);

        DSPInterfaceSimulation::SetInitSADriverStatus (-7777);
        EXPECT_EQ (exports.newPlugIn (0), -7777);
        EXPECT_EQ (nameOf (code ("????")), std::to_string (kNoGroup));
    }

    TEST_F (PlugInModuleTest, TheResourceFileIsPutIntoTheHostsByteOrder)
    {
        // Each byte holds its own index, so the expected values below show directly where a byte
        // came from.
        const auto counting = [] (size_t size)
        {
            Bytes bytes (size);

            for (size_t i = 0; i < size; ++i)
                bytes[i] = static_cast<uint8_t> (i);

            return bytes;
        };

        auto setup = setupFor (Way::kHostEngine);
        setup.resources = { { code ("thng"), 128, counting (44) }, { code ("cfrg"), 0, counting (40) },
                            { code ("STR "), 1, counting (8) },    { code ("thng"), 129, counting (10) } };
        load (setup);
        ASSERT_EQ (host->Open(), 0);
        const auto path = host->GetResourcePath();

        // The 44 bytes are six 4-byte fields, then 2, 4, 2, 4, 2, 4 and 2 bytes, each reversed in
        // place. Bytes 26 to 29, for example, become 29, 28, 27, 26.
        EXPECT_EQ (HostExtensionSimulation::GetResourceBytes (path, code ("thng"), 128),
                   (Bytes { 3, 2, 1, 0,  7, 6, 5, 4,  11, 10, 9, 8,  15, 14, 13, 12,  19, 18, 17, 16,
                            23, 22, 21, 20, 25, 24,  29, 28, 27, 26, 31, 30,
                            35, 34, 33, 32, 37, 36,  41, 40, 39, 38, 43, 42 }));

        auto cfrg = counting (40);
        // In cfrg only the 4-byte field at offset 32 is reversed: 32 changes places with 35, and
        // 33 with 34.
        std::swap (cfrg[32], cfrg[35]);
        std::swap (cfrg[33], cfrg[34]);
        EXPECT_EQ (HostExtensionSimulation::GetResourceBytes (path, code ("cfrg"), 0), cfrg);

        EXPECT_EQ (HostExtensionSimulation::GetResourceBytes (path, code ("STR "), 1), counting (8));
        // This thng has 10 bytes, fewer than the 44 of the full record, and has to come through
        // unchanged.
        EXPECT_EQ (HostExtensionSimulation::GetResourceBytes (path, code ("thng"), 129), counting (10));
        EXPECT_EQ (host->Close(), 0);
    }

    //==============================================================================
    /** A copy of the test module at a path of exactly the given length. */
    class ModuleCopy
    {
    public:
        explicit ModuleCopy (size_t pathLength)
        {
            namespace fs = std::filesystem;
            const std::string fileName = "/TenvaroTestModule.dpm";
            root = fs::temp_directory_path() / ("tenvaro-module-" + std::to_string (getpid()));
            // The directory name fills what the other parts leave, less 1 for the separator after
            // root. With a root of 24 characters and the file name's 22, a path of 255 needs 255 -
            // 22 - 24 - 1 = 208. The arithmetic is unsigned, so pathLength must exceed the fixed
            // parts.
            const auto directoryLength = pathLength - fileName.size() - root.string().size() - 1;
            const auto directory = root / std::string (directoryLength, 'd');
            fs::create_directories (directory);
            path = directory.string() + fileName;
            fs::copy_file (TENVARO_TEST_MODULE, path, fs::copy_options::overwrite_existing);
        }

        // Copies made by one process share the same root, so the first destructor removes them
        // all; for the next, remove_all finds nothing and returns 0.
        ~ModuleCopy() { std::filesystem::remove_all (root); }

        std::filesystem::path root;
        std::string path;
    };

    TEST_F (PlugInModuleTest, AModulePathTooLongForTheHostsFormFailsTheOpen)
    {
        const ModuleCopy fits (255);
        ASSERT_EQ (fits.path.size(), 255u);
        load (setupFor (Way::kHostEngine), fits.path);
        EXPECT_EQ (host->Open(), 0);
        // The resource path is four characters longer than the module path, and only the module
        // path is held to the limit of 255.
        EXPECT_EQ (host->GetResourcePath().size(), 259u);
        EXPECT_TRUE (HostExtensionSimulation::IsResourceFileAttached (host->GetResourcePath()));
        EXPECT_EQ (host->Close(), 0);
        // The host is a fixture member and would outlive the local copies, so it is reset by hand
        // before their destructors delete the module's file.
        host.reset();

        const ModuleCopy tooLong (256);
        load (setupFor (Way::kHostEngine), tooLong.path);
        // The module still loads from a path of 256 characters; it is the open that fails, and it
        // leaves no group behind.
        EXPECT_EQ (host->Open(), -7400);
        EXPECT_EQ (nameOf (code ("????")), std::to_string (kNoGroup));
        host.reset();
    }

    TEST_F (PlugInModuleTest, AFileThatIsNoModuleIsRefusedWithAReason)
    {
        PlugInModuleHost standIn;
        std::string error;

        EXPECT_FALSE (standIn.Load ("/nonexistent/TenvaroTestModule.dpm", error));
        EXPECT_NE (error.find ("No such file"), std::string::npos) << error;

        // Windows would load a program as a library: a file of text is no module anywhere.
        const auto text = std::filesystem::temp_directory_path() / ("tenvaro-text-" + std::to_string (getpid()) + ".dpm");
        // The unnamed stream is destroyed at the end of this statement, so the text is written and
        // the file closed before Load() reads it.
        std::ofstream (text) << "no module but a text file of some length";
        EXPECT_FALSE (standIn.Load (text.string(), error));
        EXPECT_NE (error.find ("cannot be loaded"), std::string::npos) << error;
        std::filesystem::remove (text);

        // This library does load, but lacks the module's exports, so the refusal has to name the
        // missing one.
        EXPECT_FALSE (standIn.Load (TENVARO_STANDINS_LIBRARY, error));
        EXPECT_NE (error.find ("no export NewPlugIn"), std::string::npos) << error;
    }
}
