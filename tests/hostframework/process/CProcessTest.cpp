/*
 * Exercises a single process: its control values and texts, its change count, the window requests
 * it hands to its view, and its latency. Tests based on the fixture use its ready `process` and
 * look at what reaches the simulated engine; the view tests build their own process around a
 * logging view and compare the order of the entries. A view test must reset the host and allow a
 * user interface before Initialize, because the view is made there. The last test watches a group
 * instead, and the resource file it holds.
 */
#include "ProcessTestFixture.h"
#include "ThrownStatus.h"

#include <climits>
#include <cstring>
#include <functional>

namespace
{
    class CProcessTest : public ProcessTestFixture {};

    TEST_F (CProcessTest, DeltasHoldAtTheEndsOfTheRange)
    {
        struct Case { int32_t start; int32_t delta; int32_t result; };
        // Sums past an end stop at that end: INT32_MAX + 1 stays INT32_MAX. Sums that just fit
        // must come out exact, so INT32_MIN + INT32_MAX gives -1. The last row's result is also
        // the starting value for the posted delta after the loop, so a row added behind it changes
        // that check.
        const Case cases[] =
        {
            { INT32_MAX, 1, INT32_MAX }, { INT32_MIN, -1, INT32_MIN }, { INT32_MAX, -1, INT32_MAX - 1 },
            { 0, INT32_MIN, INT32_MIN }, { -5, 7, 2 }, { INT32_MIN, INT32_MAX, -1 },
        };

        for (const auto& c : cases)
        {
            int32_t value = 0;
            process->SetControlValue (kMode, c.start);
            EXPECT_EQ (process->SetControlValueDelta (kMode, c.delta), 0);
            process->GetControlValue (kMode, &value);
            EXPECT_EQ (value, c.result) << c.start << " + " << c.delta;
        }

        // Called for its effect, so that the tokens of the loop do not count among the four looked
        // at below.
        sent();
        EXPECT_EQ (process->PostControlValueDelta (kMode, 1), 0);
        const auto tokens = HostEngineSimulation::GetDispatchedTokens();
        ASSERT_EQ (tokens.size(), 4u);
        // The token carries the resulting value, not the delta.
        EXPECT_EQ (SdsControlToken::Word32At (tokens[2].data(), SdsControlToken::kPayloadAt), 0);   // -1 + 1
    }

    TEST_F (CProcessTest, BadControlIndicesSendNothingAndWriteNothing)
    {
        // 0 and 3 are the nearest misses around the valid indices 1 and 2; the extremes would
        // expose arithmetic done on an index before it is checked.
        for (const int32_t index : { 0, 3, -1, INT32_MAX, INT32_MIN })
        {
            EXPECT_EQ (process->SetControlValue (index, 5), 0);
            EXPECT_EQ (process->PostControlValue (index, 5), 0);
            EXPECT_EQ (process->TouchControl (index), 0);
            EXPECT_EQ (process->ReleaseControl (index), 0);
            EXPECT_EQ (process->GetControlSdsIdOf (index), 0);

            int32_t place = 0;
            // Points somewhere at first, so that the null found afterwards must have been written.
            // A bad index still answers 0 here; GetControlKey below is the one request in this
            // loop that reports failure.
            void* sdsId = &place;
            EXPECT_EQ (process->GetControlSdsId (index, &sdsId), 0);
            EXPECT_EQ (sdsId, nullptr);

            int32_t key = 0;
            EXPECT_EQ (process->GetControlKey (index, &key), -7300);
            EXPECT_EQ (key, FourCC ("NONE"));
        }

        EXPECT_EQ (sent(), Log {});

        // A negative maximum length from the host writes nothing.
        char text[8] = "keep";
        // The word comes back as 0, although the text keeps its "keep".
        int16_t word = 9;
        EXPECT_EQ (process->GetControlNameOfLength (kMode, text, -1, 0, &word), 0);
        EXPECT_EQ (process->GetControlNameOfLength (7, text, -1, 0, &word), 0);
        EXPECT_EQ (process->GetControlValueStringOfLength (kMode, 0, text, -3), 0);
        EXPECT_EQ (process->GetControlValueStringOfLength (7, 0, text, -3), 0);
        EXPECT_EQ (std::string (text), "keep");
        EXPECT_EQ (word, 0);
    }

    /** Four requests that an instance answers without writing their out-argument,
        where the group's own defaults clear it.
    */
    TEST_F (CProcessTest, SomeRequestsLeaveTheirAnswerAsTheHostGaveIt)
    {
        // std::function gives the four requests, whose parameter lists differ, one shape, so that
        // a single loop can check them. A null answer pointer is accepted and gives the same
        // status.
        struct Case { const char* what; std::function<int32_t (int32_t*)> ask; int32_t status; };
        const Case cases[] =
        {
            { "152", [this] (int32_t* answer) { return process->ReservedInstanceQueryA (1, answer); },      0 },
            { "153", [this] (int32_t* answer) { return process->ReservedInstanceWord (answer); },           0 },
            { "155", [this] (int32_t* answer) { return process->ReservedInstanceQueryB (1, answer); },      0 },
            { "156", [this] (int32_t* answer) { return process->ReservedInstanceTriple (1, 2, 3, answer); }, -7304 },
        };

        for (const auto& c : cases)
        {
            int32_t answer = 77;
            EXPECT_EQ (c.ask (&answer), c.status) << c.what;
            EXPECT_EQ (answer, 77) << c.what;
            EXPECT_EQ (c.ask (nullptr), c.status) << c.what;
        }
    }

    TEST_F (CProcessTest, EveryValueSetCountsAsAChangeAndTheCountNeverTurnsNegative)
    {
        int32_t count = -1;
        process->SetControlValue (kMode, 1);
        process->SetControlValue (99, 1);
        EXPECT_EQ (process->GetChangeCount (&count), 0);
        // The call with index 99 changes no control and is counted all the same, hence 2.
        EXPECT_EQ (count, 2);

        EXPECT_EQ (CProcess::NextChangeCount (INT32_MAX - 1), INT32_MAX);
        // After the largest value the count starts again at 0, where a plain increment would
        // overflow.
        EXPECT_EQ (CProcess::NextChangeCount (INT32_MAX), 0);
    }

    TEST_F (CProcessTest, ADefaultTheInstanceSetsIsTheOneTheHostReads)
    {
        int32_t value = 0;
        EXPECT_EQ (process->SetControlDefaultValue (kMode, INT32_MAX), 0);
        EXPECT_EQ (process->GetControlDefaultValue (kMode, &value), 0);
        EXPECT_EQ (value, INT32_MAX);

        // A bad index answers 0 like a good one, so only reading the default back shows that
        // INT32_MIN went nowhere.
        for (const int32_t index : { 0, 3, -1 })
            EXPECT_EQ (process->SetControlDefaultValue (index, INT32_MIN), 0) << index;

        EXPECT_EQ (process->GetControlDefaultValue (kMode, &value), 0);
        EXPECT_EQ (value, INT32_MAX) << "a bad index changes no control";
    }

    TEST_F (CProcessTest, TextsOfTheControls)
    {
        char text[40] {};
        EXPECT_EQ (process->GetControlValueStringOfLength (kBypass, INT32_MAX, text, 131), 0);
        EXPECT_EQ (std::string (text), "On");
        // With room for one character the text is not cut to "O" but replaced by the short form
        // "1". The limit does not count the terminator.
        EXPECT_EQ (process->GetControlValueStringOfLength (kBypass, INT32_MAX, text, 1), 0);
        EXPECT_EQ (std::string (text), "1");

        int32_t value = 0;
        EXPECT_EQ (process->ConvertStringToControlValue (kMode, &value, "4"), 0);
        EXPECT_EQ (value, INT32_MAX);
        EXPECT_EQ (process->ConvertStringToControlValue (9, &value, "4"), 0);
        EXPECT_EQ (value, 0);

        unsigned char pstring[32] {};
        EXPECT_EQ (process->GetControlValueString (kMode, 0, pstring, 31), 0);
        EXPECT_EQ (std::string (reinterpret_cast<char*> (pstring + 1), pstring[0]), "2");
    }

    //==============================================================================
    using Log = std::vector<std::string>;

    /** A view that logs what the instance passes on to it. */
    class CLoggingView : public IProcessView
    {
    public:
        // Holds the log by reference, since the entry made by the destructor must outlast the
        // view.
        CLoggingView (Log& logIn, bool failsToInitialize) : log (logIn), fails (failsToInitialize) {}
        ~CLoggingView() override                  { log.push_back ("deleted"); }

        int32_t Initialize() override
        {
            log.push_back ("initialize");

            if (fails)
                throw CEngineError (-7400);

            return 0;
        }

        void SetPort (HostExt::GrafPtr port) override    { log.push_back (port != nullptr ? "port" : "no port"); }
        void GetBounds (HostExt::Rect* bounds) override  { *bounds = { 1, 2, 3, 4 }; }
        void Activate() override                         { log.push_back ("activate"); }
        void Deactivate() override                       { log.push_back ("deactivate"); }
        void Invalidate (const HostExt::Rect* area) override { log.push_back (area != nullptr ? "invalidate area" : "invalidate"); }
        void MoveTo (int16_t h, int16_t v) override      { log.push_back ("move " + std::to_string (h) + " " + std::to_string (v)); }
        void HandleMouseDownAt (const HostExt::EventRecord* e) override { log.push_back ("mouse " + std::to_string (e->where.h)); }

        void HandleKeyDown (const HostExt::EventRecord* e, bool* handled) override
        {
            log.push_back ("key " + std::to_string (e->message));
            *handled = e->message == 'y';
        }

        Log& log;
        bool fails;
    };

    class CViewedProcess : public CProcess
    {
    public:
        CViewedProcess (Log& logIn, bool viewFails) : log (logIn), fails (viewFails) {}
        // The caller takes over the view: the process deletes it in Uninitialize, or at once if
        // the view's own Initialize throws.
        IProcessView* CreateView() override   { return new CLoggingView (log, fails); }

        Log& log;
        bool fails;
    };

    TEST (CProcessViewTest, TheInstancePassesTheHostsWindowRequestsToItsView)
    {
        ResetHostForProcesses();
        SetUserInterfaceSuppressed (false);
        Log log;
        CViewedProcess process (log, false);
        process.Initialize();

        HostExt::Rect area { 0, 0, 5, 5 }, bounds {};
        // A point lists the vertical coordinate first: { 7, 9 } is logged as "mouse 9", and
        // MoveView with { 20, 30 } as "move 30 20".
        HostExt::EventRecord click { 1, 0, 0, { 7, 9 }, 0 }, yes { 3, 'y', 0, {}, 0 }, no { 3, 'n', 0, {}, 0 };
        // Both start at the opposite of what is expected, so each has to be written.
        uint8_t handledYes = 0, handledNo = 1;
        int dummy = 0;

        EXPECT_EQ (process.InvalidateView (&area), 0);
        EXPECT_EQ (process.HandleMouseDown (&click), 0);
        EXPECT_EQ (process.HandleKeyDown (&yes, &handledYes), 0);
        EXPECT_EQ (process.HandleKeyDown (&no, &handledNo), 0);
        EXPECT_EQ (process.GetViewRect (&bounds), 0);
        EXPECT_EQ (process.ActivateView(), 0);
        EXPECT_EQ (process.DeactivateView(), 0);
        EXPECT_EQ (process.SetViewPort (reinterpret_cast<HostExt::GrafPtr> (&dummy)), 0);
        EXPECT_EQ (process.MoveView ({ 20, 30 }), 0);
        EXPECT_EQ (process.SetViewPort (nullptr), 0);
        process.Uninitialize();

        // GetViewRect leaves no entry; it shows in `bounds`, whose right edge is the fourth number
        // of the view's rectangle. The keys appear as character codes, 121 for y and 110 for n.
        EXPECT_EQ (log, (Log { "initialize", "invalidate area", "mouse 9", "key 121", "key 110", "activate", "deactivate",
                               "port", "move 30 20", "no port", "deleted" }));
        EXPECT_EQ (handledYes, 1);
        EXPECT_EQ (handledNo, 0);
        EXPECT_EQ (bounds.right, 4);
        EXPECT_EQ (process.GetView(), nullptr);
    }

    TEST (CProcessViewTest, AViewThatFailsToInitialiseIsDeletedAndTheFailurePassedOn)
    {
        ResetHostForProcesses();
        SetUserInterfaceSuppressed (false);
        Log log;
        CViewedProcess process (log, true);
        EXPECT_EQ (ThrownStatus ([&] { process.Initialize(); }), -7400);
        EXPECT_EQ (log, (Log { "initialize", "deleted" }));
        EXPECT_EQ (process.GetView(), nullptr);

        // A module opened through WinPlugInOpen, or whose user interface is
        // suppressed, shows no window: no view is made.
        for (const auto& headlessWay : { SetOpenedByWinPlugInOpen, SetUserInterfaceSuppressed })
        {
            headlessWay (true);
            EXPECT_TRUE (IsUserInterfaceSuppressed());
            CViewedProcess headless (log, false);
            headless.Initialize();
            // Put back before the next round, so that each switch is tried alone. The view is
            // decided on during Initialize, so this comes too late to bring one up.
            headlessWay (false);
            EXPECT_EQ (headless.GetView(), nullptr);
            // The entries are still those of the failed view above; a new view would have added
            // its own.
            EXPECT_EQ (log, (Log { "initialize", "deleted" }));
        }

        EXPECT_FALSE (IsUserInterfaceSuppressed());

        // Without a view every window request answers as before and touches nothing.
        HostExt::Rect bounds { 9, 9, 9, 9 };
        uint8_t handled = 1;
        HostExt::EventRecord key { 3, 'y', 0, {}, 0 };
        // `process` is the one whose view failed. It leaves `bounds` as it was but does clear
        // `handled`, so the host sees the key as not taken.
        EXPECT_EQ (process.GetViewRect (&bounds), 0);
        EXPECT_EQ (process.HandleKeyDown (&key, &handled), 0);
        EXPECT_EQ (bounds.top, 9);
        EXPECT_EQ (handled, 0);
    }

    /** The 32-bit latency (selector 145) is the 16-bit one (selector 80) widened,
        so that a layer that knows its latency answers both by answering one.
    */
    TEST (CProcessLatency, The32BitLatencyIsThe16BitOneWidened)
    {
        struct CDelayingProcess : CProcess
        {
            // Answers a status other than 0 and a negative latency, to show that both pass
            // through: widening keeps the sign, so -3 stays -3 and does not become 65533.
            int32_t GetLatency16 (int16_t* latency) override
            {
                *latency = -3;
                return 5;
            }
        };

        CProcess plain;
        int16_t narrow = 0x5A5A;
        int32_t wide = 0x5A5A;
        EXPECT_EQ (plain.GetLatency16 (&narrow), 0);
        EXPECT_EQ (narrow, 0);
        EXPECT_EQ (plain.GetLatency (&wide), 0);
        EXPECT_EQ (wide, 0);
        EXPECT_EQ (plain.GetLatency (nullptr), 0);

        CDelayingProcess delaying;
        EXPECT_EQ (delaying.GetLatency (&wide), 5);
        EXPECT_EQ (wide, -3);
    }

    /** The group holds the plug-in's resource file open while it has instances;
        going away with instances left, it lets the file go all the same, so that
        the next lookup opens the file anew.
    */
    TEST (CProcessGroupLifetime, AGroupGoneWithInstancesLeftLetsThePlugInsResourceFileGo)
    {
        ResetHostForProcesses();
        std::vector<std::string> log;
        {
            // The group lives in a block of its own, so its destructor runs before the last check,
            // with the instance from Create still there.
            CRecordingGroup group { log };
            group.Initialize();
            ASSERT_EQ (group.Create(), 1);
            EXPECT_EQ (HostExtensionSimulation::GetOpenResourceFiles(), std::vector<std::string> ({ "TestPlugIn.rsr" }));
        }

        EXPECT_TRUE (HostExtensionSimulation::GetOpenResourceFiles().empty());
    }
}
