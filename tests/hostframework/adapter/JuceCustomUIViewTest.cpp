// The adapter's view driven in this process through the group, as the routine
// table drives it, with the editor within reach so that it can change its size.

#include "adapter/EditorCompWrapper.h"
#include "adapter/JuceCustomUIView.h"
#include "adapter/JucePlugInGroup.h"
#include "adapter/JucePlugInProcess.h"
#include "AdapterTestHost.h"
#include "SentTokens.h"
#include "TemporaryHome.h"
#include "WindowResizeToken.h"

#include "process/CProcessType.h"

#include "TestWindowSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
    using Log = std::vector<std::string>;

    constexpr uint32_t kType = static_cast<uint32_t> (JucePlugInGroup::kTypeId);
    constexpr uint32_t kHostStyle = 0x10CF0000;   // an overlapped, visible window

    /** A processor that has no editor to give. */
    class CNoEditorProcessor : public juce::AudioProcessor
    {
    public:
        const juce::String getName() const override                 { return "none"; }
        void prepareToPlay (double, int) override                   {}
        void releaseResources() override                            {}
        void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
        double getTailLengthSeconds() const override                { return 0.0; }
        bool acceptsMidi() const override                           { return false; }
        bool producesMidi() const override                          { return false; }
        juce::AudioProcessorEditor* createEditor() override         { return nullptr; }
        bool hasEditor() const override                             { return false; }
        int getNumPrograms() override                               { return 1; }
        int getCurrentProgram() override                            { return 0; }
        void setCurrentProgram (int) override                       {}
        const juce::String getProgramName (int) override            { return {}; }
        void changeProgramName (int, const juce::String&) override  {}
        void getStateInformation (juce::MemoryBlock&) override      {}
        void setStateInformation (const void*, int) override        {}
    };

    // Gives each test a group with one instance and that instance's view, with no port set yet.
    // The simulations are shared by all tests of the program, so SetUp resets them before the
    // group is made.
    class JuceCustomUIViewTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetAdapterHost (true);
            group = std::make_unique<JucePlugInGroup>();
            // The editor's window on a bare X server meets errors a host forgives.
            TestWindowSystem::forgiveErrors();
            // A fatal failure here skips the test's body but not TearDown, which then still
            // deletes the instance and the group.
            ASSERT_EQ (group->Initialize(), 0);
            ASSERT_EQ (group->NewProcessInstance (kType, &id), 0);
            // The group hands out its general types. The casts give null if the instance or its
            // view is of another class, and the assertions stop the test before anything uses
            // them.
            process = dynamic_cast<JucePlugInProcess*> (group->FindTypeById (kType)->FindInstanceById (id));
            ASSERT_NE (process, nullptr);
            view = dynamic_cast<JuceCustomUIView*> (process->GetView());
            ASSERT_NE (view, nullptr);
        }

        void TearDown() override
        {
            // The instance goes while its group still exists. From here on process and view point
            // at nothing valid.
            EXPECT_EQ (group->DeleteProcessInstance (kType, id), 0);
            group.reset();
        }

        /** A port in a host window whose client area is `clientWidth` x `clientHeight`. */
        HostExt::GrafPtr makePort (int clientWidth, int clientHeight, const std::string& name = "host")
        {
            // The window is larger than the client area by its borders, 4 + 4 across and 30 + 4
            // down. A client area of 392 x 320 gives the window 100 100 500 454, which is 400 x
            // 354.
            hostWindow = Win32WindowSimulation::NewWindow (name, { 100, 100, 108 + clientWidth, 134 + clientHeight }, { 4, 30, 4, 4 },
                                                           kHostStyle);
            // The port reaches the native window through this drawing window, so a view given the
            // port can find the window it has to attach to and resize.
            auto* window = HostDrawingSimulation::NewWindow (name, { 0, 0, 0, 0 }, hostWindow);
            return HostDrawingSimulation::NewPort (name, {}, window);
        }

        // Moves the simulated clock to the given time and then makes one idle call. The view's
        // delayed announcements are sent from such calls, so a test decides at which millisecond
        // one can fall due.
        void idleAt (uint32_t milliseconds)
        {
            HostDrawingSimulation::SetElapsedMilliseconds (milliseconds);
            HostExt::EventRecord event {};
            EXPECT_EQ (group->Idle (kType, id, &event), 0);
        }

        // Declared before the group, so it is set up earlier and taken down later than everything
        // the group makes.
        TemporaryHome home;
        std::unique_ptr<JucePlugInGroup> group;
        int32_t id = 0;
        // Found through the group and not owned here; valid until TearDown deletes the instance.
        JucePlugInProcess* process = nullptr;
        JuceCustomUIView* view = nullptr;
        // The window of the latest makePort() call; a further call replaces it.
        Win32Window::HWND hostWindow = nullptr;
    };

    //==============================================================================
    TEST_F (JuceCustomUIViewTest, TheEditorIsPutAtTheBottomOfTheHostsClientAreaAndNeverAboveIt)
    {
        // The editor is 240 high. In a client area of 320 its top lies at 320 - 240 = 80, and at
        // 240 it fits exactly. At 200 the difference would be -40, which has to become 0 so that
        // the editor's top stays visible.
        const struct { int clientHeight; int editorTop; } cases[] = { { 320, 80 }, { 240, 0 }, { 200, 0 } };

        for (const auto& c : cases)
        {
            Win32WindowSimulation::Reset();
            EXPECT_EQ (group->SetViewPort (kType, id, makePort (392, c.clientHeight)), 0);
            ASSERT_NE (view->getWrapper(), nullptr);
            EXPECT_EQ (view->getWrapper()->getEditorTop(), c.editorTop) << c.clientHeight;
            EXPECT_EQ (view->getWrapper()->getHostClientWidth(), 392);
            // The wrapper's own position has to agree with the offset it reports, since the
            // position is what moves the editor on the screen.
            EXPECT_EQ (view->getWrapper()->getY(), c.editorTop);
        }
    }

    // Follows one size change from the editor through the host window's resize, which happens at
    // once, to the token, which waits for idle calls. The times are counted from the change at 100
    // ms, and the checks expect a period of 50 ms.
    TEST_F (JuceCustomUIViewTest, AnEditorResizeResizesTheHostWindowAndIsAnnouncedOnceNoButtonIsDown)
    {
        HostExt::Rect rect {};
        EXPECT_EQ (group->GetViewRect (kType, id, &rect), 0);
        EXPECT_EQ (group->SetViewPort (kType, id, makePort (392, 320)), 0);
        idleAt (50);
        // Drops the tokens and window calls that opening the view caused, so that the logs read
        // below hold the resize alone.
        TakeSentTokens();
        Win32WindowSimulation::TakeCalls();

        // Wider than the host's client area and taller: the window grows by the editor's growth.
        HostDrawingSimulation::SetElapsedMilliseconds (100);
        view->getEditor()->setSize (400, 260);
        // The new size is the old window's plus the growth: 400 + (400 - 392) = 408 wide and 354 +
        // (260 - 240) = 374 high. The borders are thereby kept without being worked out.
        EXPECT_EQ (Win32WindowSimulation::TakeCalls(), (Log {
            "GetClientRect host -> 0 0 392 320", "GetWindowRect host -> 100 100 500 454",
            "SetWindowPos host null 0 0 408 374 0x00000216" }));

        HostExt::Rect frame {};
        EXPECT_EQ (group->GetViewRect (kType, id, &frame), 0);
        EXPECT_EQ (frame.bottom, 260);
        EXPECT_EQ (frame.right, 400);

        // 49 ms after the change, one short of the period.
        idleAt (149);
        EXPECT_TRUE (HostEngineSimulation::GetDispatchedTokens().empty());

        // A button held when the time comes holds the token back a period.
        HostDrawingSimulation::ScriptMouse ({ { true, { 5, 5 } } });
        idleAt (150);
        EXPECT_TRUE (HostEngineSimulation::GetDispatchedTokens().empty());
        HostDrawingSimulation::ScriptMouse ({});
        // The button was found down at 150, so a whole new period runs from there to 200. Its
        // release alone does not send the token early.
        idleAt (199);
        EXPECT_TRUE (HostEngineSimulation::GetDispatchedTokens().empty());
        idleAt (200);

        const auto tokens = HostEngineSimulation::GetDispatchedTokens();
        ASSERT_EQ (tokens.size(), 1u);
        ExpectWindowResizeToken (tokens.front());

        // One token per change.
        HostEngineSimulation::ClearDispatchedTokens();
        // Long after the period, a further idle call must find nothing left to announce.
        idleAt (400);
        EXPECT_TRUE (HostEngineSimulation::GetDispatchedTokens().empty());
    }

    /** The view's frame follows the editor as soon as its size changes, without
        waiting for the host to ask for the rect, and every change of either side is
        announced.
    */
    TEST_F (JuceCustomUIViewTest, TheFrameFollowsEachSizeOfTheEditorAtOnce)
    {
        EXPECT_EQ (group->SetViewPort (kType, id, makePort (392, 320)), 0);
        // The clock has to go on from case to case, as a time that stood still would never
        // complete the delay.
        uint32_t now = 100;
        idleAt (now);
        HostEngineSimulation::ClearDispatchedTokens();

        struct Case { const char* name; int width, height; };
        // The cases build on each other: 400 x 260 to 300 x 260 changes only the width, and 300 x
        // 260 to 300 x 250 only the height. In another order a case would no longer test the side
        // it names.
        const Case cases[] = { { "both sides", 400, 260 }, { "the width only", 300, 260 }, { "the height only", 300, 250 } };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            view->getEditor()->setSize (c.width, c.height);
            // The text gives top, left, bottom and right, so the height comes before the width:
            // 400 x 260 reads "0 0 260 400".
            EXPECT_EQ (HostDrawingSimulation::RectText (view->GetFrameRect()), "0 0 " + std::to_string (c.height) + " " + std::to_string (c.width));
            // The running timer shows that the announcement is pending; the idle call below then
            // sends it.
            EXPECT_TRUE (view->isTimerRunning());

            // Two periods are past the due time whatever the delay's value, so one idle call is
            // enough.
            idleAt (now += 2 * JuceCustomUIView::kResizeDelayMs);
            EXPECT_EQ (HostEngineSimulation::GetDispatchedTokens().size(), 1u);
            HostEngineSimulation::ClearDispatchedTokens();
        }
    }

    /** An editor with no width or no height (which only an editor outside a window
        can have) leaves the frame as it was and announces nothing.
    */
    TEST_F (JuceCustomUIViewTest, AnEditorWithNoWidthOrNoHeightLeavesTheFrameAsItWas)
    {
        HostExt::Rect frame {};
        // No port is set in this test, so the editor stays outside a window and can be given a
        // side of 0.
        EXPECT_EQ (group->GetViewRect (kType, id, &frame), 0);
        // Lets an announcement still pending from the opening go out first; otherwise a timer
        // found running below might belong to that older change.
        idleAt (100);
        HostEngineSimulation::ClearDispatchedTokens();
        const auto before = HostDrawingSimulation::RectText (frame);

        struct Case { const char* name; int width, height; };
        // Only one side is 0 in each case, so either of them alone has to be enough to refuse the
        // size.
        const Case cases[] = { { "no width", 0, 270 }, { "no height", 320, 0 } };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            view->getEditor()->setSize (c.width, c.height);
            EXPECT_EQ (group->GetViewRect (kType, id, &frame), 0);
            EXPECT_EQ (HostDrawingSimulation::RectText (frame), before);
            EXPECT_FALSE (view->isTimerRunning());
        }
    }

    TEST_F (JuceCustomUIViewTest, ANullPortDeletesEditorAndWrapperAndANewPortMakesNewOnes)
    {
        EXPECT_EQ (group->SetViewPort (kType, id, makePort (280, 240)), 0);
        ASSERT_NE (view->getWrapper(), nullptr);
        // Fetched before the port is taken away. The instance keeps its processor when the view
        // closes, so the pointer serves to the end of the test.
        auto* processor = process->getProcessor();
        EXPECT_EQ (processor->getActiveEditor(), view->getEditor());

        EXPECT_EQ (group->SetViewPort (kType, id, nullptr), 0);
        EXPECT_EQ (view->getEditor(), nullptr);
        EXPECT_EQ (view->getWrapper(), nullptr);
        // JUCE's processor remembers its active editor. If the entry outlived the deleted editor,
        // the next opening could be handed a dangling pointer.
        EXPECT_EQ (processor->getActiveEditor(), nullptr);

        Win32WindowSimulation::TakeCalls();
        EXPECT_EQ (group->SetViewPort (kType, id, makePort (280, 240, "second")), 0);
        ASSERT_NE (view->getEditor(), nullptr);
        ASSERT_NE (view->getWrapper(), nullptr);
        EXPECT_EQ (processor->getActiveEditor(), view->getEditor());
        // The plug-in's window has to go into the new host window and not into the first one. The
        // call is the second in the log, and at() throws if fewer were made.
        EXPECT_EQ (Win32WindowSimulation::TakeCalls().at (1), "SetParent foreign2 second");
    }

    TEST_F (JuceCustomUIViewTest, WithoutAnEditorTheFrameStaysAndNothingIsShown)
    {
        // The processor is declared before the view that points at it and so outlives it. Both
        // views use the fixture's process, which TearDown deletes only after they are gone.
        CNoEditorProcessor processor;
        JuceCustomUIView bare (&processor, *process);
        JuceCustomUIView without (nullptr, *process);

        for (auto* v : { &bare, &without })
        {
            // In the order top, left, bottom, right. No editor would give this odd rectangle, so a
            // frame that was touched shows in the checks of 3 and 4.
            v->SetFrameRect ({ 1, 2, 3, 4 });
            v->resizeToEditor();
            v->attachToHostWindow (makePort (280, 240));

            EXPECT_EQ (v->GetFrameRect().bottom, 3);
            EXPECT_EQ (v->GetFrameRect().right, 4);
            EXPECT_FALSE (v->isTimerRunning());
            EXPECT_EQ (v->getWrapper(), nullptr);
            // makePort() has just made a window for the view, yet the view may not have made a
            // single window call on it.
            EXPECT_TRUE (Win32WindowSimulation::TakeCalls().empty());
        }
    }
}

namespace
{
    /** A component of JUCE's that records the keys it is given. */
    struct CKeyRecorder : juce::Component
    {
        // JUCE gives the keyboard focus only to a component that wants it and is showing. The
        // recorder therefore gets a desktop window of its own instead of a place in the editor.
        CKeyRecorder()
        {
            setBounds (0, 0, 40, 40);
            setWantsKeyboardFocus (true);
            addToDesktop (0);
            setVisible (true);
        }

        bool keyPressed (const juce::KeyPress& key) override
        {
            keys.push_back (key.getKeyCode());
            // Marks the key as used, so JUCE does not offer it to any other component.
            return true;
        }

        std::vector<int> keys;
    };

    /** A key the view did not take goes to JUCE's modal component that has the
        keyboard focus: 3 and 13 as return, 27 as escape, and every key is then
        consumed; without a modal component the key stays the host's. The
        character is the low byte of the event's message, the key's code above it.
    */
    TEST_F (JuceCustomUIViewTest, KeysTheViewLeavesGoToJucesFocusedModalComponent)
    {
        struct Case { bool modal; uint32_t character; uint8_t handled; std::vector<int> keys; };
        // 0x240D has the low byte 0x0D, which is 13 and so return, below the key code 0x24. 0x351B
        // has 0x1B, which is 27 and so escape. An 'a' is consumed under a modal component but
        // reaches no one, so its list of keys is empty.
        const Case cases[] = { { false, 13, 0, {} },
                               { true, 0x240D, 1, { juce::KeyPress::returnKey } },
                               { true, 3, 1, { juce::KeyPress::returnKey } },
                               { true, 0x351B, 1, { juce::KeyPress::escapeKey } },
                               { true, 'a', 1, {} } };
        EXPECT_EQ (group->SetViewPort (kType, id, makePort (392, 320)), 0);

        for (const auto& c : cases)
        {
            // A new recorder for each case starts with an empty list of keys.
            CKeyRecorder recorder;
            recorder.grabKeyboardFocus();
            // Without the focus the modal cases would fail for a reason that has nothing to do
            // with the view. The argument asks for the recorder's own focus, not that of a child.
            ASSERT_TRUE (recorder.hasKeyboardFocus (false));

            // The recorder already has the focus, so the modal state is entered without taking it
            // again.
            if (c.modal)
                recorder.enterModalState (false);

            HostExt::EventRecord key { 3, c.character, 0, {}, 0 };
            // Neither 0 nor 1, so a call that leaves the flag unwritten fails the check.
            uint8_t handled = 9;
            EXPECT_EQ (group->HandleKeyDown (kType, id, &key, &handled), 0);
            EXPECT_EQ (handled, c.handled) << c.character;
            EXPECT_EQ (recorder.keys, c.keys) << c.character;
            // Ends the modal state before the recorder is destroyed, so that the next case starts
            // without a modal component. For the case that was not modal there is nothing to end.
            recorder.exitModalState (0);
        }
    }
}
