/*
 * Checks how a control view bound to an instance reads and sets that instance's control, and how
 * the instance finds the view for a control. The instance builds its controls and a small view
 * tree; setting a view port binds the views whose ids match control keys, and a null port unbinds
 * them. Values then travel from view to control and back to the editors, whose entries in a shared
 * log show what was redrawn and in which order. Later tests follow a value to the host as tokens,
 * and look up keys for indices that are no control.
 */
#include "ProbeEditor.h"
#include "ProcessTestFixture.h"

#include "views/controls/CProcessControlView.h"

#include "controls/CPluginControl_Discrete.h"
#include "controls/CPluginControl_OnOff.h"
#include "host_extension/HostDrawingSimulation.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace
{
    using Log = std::vector<std::string>;

    // The first byte holds the length and the text has no terminator, so the string is built from
    // pointer and count.
    std::string textOf (const unsigned char* pstring)
    {
        return std::string (reinterpret_cast<const char*> (pstring + 1), pstring[0]);
    }

    // Control indices start at 1 and follow the order of the AddControl calls below; 0 stands for
    // no control.
    constexpr int32_t kMode = 1, kBypass = 2, kExtra = 3;

    /** A clickable view that stands for the editor of control 3. */
    class CIndexedView : public CPlugInView
    {
    public:
        // A point finds this view's control because the view is clickable; the plain views around
        // and inside it are passed over.
        CIndexedView()   { SetClickable (true); }
        // Answers 3 without being bound to anything, so the search by point can be tested without
        // a port.
        void GetControlIndex (int32_t* index) override   { *index = 3; }
    };

    /** An instance with three controls whose view holds a process control view for
        the first (inside a group view), a control view that keeps its own value
        for the second and a view of no control value for the third.
    */
    class CViewedInstance : public CProcess
    {
    public:
        CViewedInstance()
        {
            // The range 0 to 4 gives the five steps that a bound view reports.
            AddControl (new CPluginControl_Discrete (FourCC ("Mode"), "Mode", 0, 4, 2, true));
            AddControl (new CPluginControl_OnOff (FourCC ("Byps"), "Bypass", 0, true, nullptr, nullptr));
            AddControl (new CPluginControl_Discrete (FourCC ("Extr"), "Extra", 0, 9, 0, true));
        }

        // The ids given here equal the control keys, which is how a view is matched to its
        // control. The first view sits inside a group, so a search that stopped at the root's own
        // children would miss it.
        IProcessView* CreateView() override
        {
            auto* root = new CPlugInView();
            auto* group = new CPlugInView();
            mode = new CProcessControlView();
            own = new CControlView();
            other = new CCustomView();
            mode->SetId (FourCC ("Mode"));
            own->SetId (FourCC ("Byps"));
            other->SetId (FourCC ("Extr"));
            group->AddSubView (mode, false);
            root->AddSubView (other, false);
            root->AddSubView (group, false);
            root->AddSubView (own, false);

            // An editor with a plain view inside it, in the group.
            auto* editor = new CIndexedView();
            auto* inside = new CPlugInView();
            // Rectangles are top, left, bottom, right, in one coordinate system for the whole tree
            // and not relative to the parent: 25 to 30 lies in 20 to 40, which lies in 10 to 50.
            root->SetFrameRect ({ 0, 0, 100, 200 });
            group->SetFrameRect ({ 10, 10, 50, 50 });
            editor->SetFrameRect ({ 20, 20, 40, 40 });
            inside->SetFrameRect ({ 25, 25, 30, 30 });
            group->AddSubView (editor, false);
            editor->AddSubView (inside, false);
            return root;
        }

        // Reads the instance and not the view, so a test can tell whether a value got through.
        int32_t ValueOf (int32_t index)
        {
            int32_t value = 0;
            GetControlValue (index, &value);
            return value;
        }

        // Set by CreateView and null before it; they point into the tree and do not own the views.
        CProcessControlView* mode = nullptr;
        CControlView* own = nullptr;
        CCustomView* other = nullptr;
    };

    class CProcessControlViewTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetHostForProcesses (false);
            // Has to come before Initialize, because the fixture needs the view that is built
            // there.
            SetUserInterfaceSuppressed (false);
            HostDrawingSimulation::Reset();
            port = HostDrawingSimulation::NewPort ("window");
            // Builds the view through CreateView, so the view pointers can be used from the next
            // line on.
            instance.Initialize();
            instance.mode->AddEditor (&editor);
            log.clear();
        }

        // Runs before the fixture's members are destroyed, so the editors are still there while
        // the instance shuts down.
        void TearDown() override
        {
            instance.Uninitialize();
        }

        // Declared first and so destroyed last: the editors write to this log and must not outlive
        // it.
        Log log;
        CViewedInstance instance;
        ProbeEditor editor { "e", log };
        ProbeEditor ownEditor { "own", log };
        HostExt::GrafPtr port = nullptr;
    };

    //==============================================================================
    TEST_F (CProcessControlViewTest, AnUnboundViewAnswersItsOwnNumbers)
    {
        auto& view = *instance.mode;
        // No port has been set, so these values stay in the view itself.
        view.SetNumSteps (3);
        view.SetDefaultValue (11);
        // The text shows the high 16 bits: 0x00070000 / 65536 is 7.
        view.SetValue (0x00070000);
        unsigned char text[32] {};
        // At most 31 characters, as the first of the 32 bytes is taken by the length.
        view.GetValueString (view.GetValue(), text, 31);
        // Starts at 5 so that the 0 expected below proves the call wrote it; the flag starts true
        // for the same reason.
        int32_t converted = 5;
        bool valid = true;

        EXPECT_EQ (view.GetNumSteps(), 3);
        EXPECT_EQ (view.GetDefaultValue(), 11);
        EXPECT_EQ (view.GetValue(), 0x00070000);
        EXPECT_EQ (textOf (text), "7");
        EXPECT_EQ (view.ConvertStringToValue ("3", &converted), 0);
        EXPECT_EQ (converted, 0);
        view.IsKeyValid ('3', &valid);
        EXPECT_FALSE (valid);
        EXPECT_TRUE (view.IsProcessControlView());
        EXPECT_EQ (view.GetProcessControlIndex(), 0);
        EXPECT_NE (instance.ValueOf (kMode), 0x00070000);   // nothing reached the instance
    }

    TEST_F (CProcessControlViewTest, ABoundViewAsksAndTellsTheInstancesControl)
    {
        auto& view = *instance.mode;
        // Binding takes the control's value into the view and updates the editor once, even if
        // nobody changes a value.
        ASSERT_EQ (instance.SetViewPort (port), 0);
        const auto current = instance.ValueOf (kMode);
        EXPECT_EQ (view.GetProcessControlIndex(), kMode);
        EXPECT_EQ (log, (Log { "update e " + std::to_string (current) }));

        // These answers come straight from the instance and serve as the reference for what the
        // bound view says.
        int32_t defaultValue = 0, converted = 0, three = 0;
        instance.GetControlDefaultValue (kMode, &defaultValue);
        instance.ConvertStringToControlValue (kMode, &three, "3");
        unsigned char text[32] {};
        view.GetValueString (three, text, 31);
        // Both flags start at the opposite of the expected answer, so a call that writes nothing
        // fails the test.
        bool digit = false, letter = true;
        view.IsKeyValid ('5', &digit);
        view.IsKeyValid ('x', &letter);

        EXPECT_EQ (view.GetNumSteps(), 5);
        EXPECT_EQ (view.GetDefaultValue(), defaultValue);
        EXPECT_EQ (view.ConvertStringToValue ("3", &converted), 0);
        EXPECT_EQ (converted, three);
        EXPECT_EQ (textOf (text), "3");
        EXPECT_TRUE (digit);
        EXPECT_FALSE (letter);

        // A value set through the view reaches the control, and the editors show it.
        log.clear();
        // Steps count from 0, so 4 is the last of five and stands for the top of the value range.
        // The editor is updated once, although the value goes to the control and is shown by the
        // view as well.
        view.SetStep (4);
        EXPECT_EQ (instance.ValueOf (kMode), INT32_MAX);
        EXPECT_EQ (view.GetStep(), 4);
        EXPECT_EQ (log, (Log { "update e " + std::to_string (INT32_MAX) }));

        // So does a value the host posts.
        log.clear();
        instance.PostControlValue (kMode, three);
        EXPECT_EQ (log, (Log { "update e " + std::to_string (three) }));

        // With the port gone the view lets go and keeps the last value it saw.
        ASSERT_EQ (instance.SetViewPort (nullptr), 0);
        // Index 0 marks an unbound view. From here a new value stays in the view, and the control
        // keeps the one the host posted.
        EXPECT_EQ (view.GetProcessControlIndex(), 0);
        view.SetValue (INT32_MIN);
        EXPECT_EQ (instance.ValueOf (kMode), three);
        // The view is back to its own step count, 1, and no longer gives the control's 5.
        EXPECT_EQ (view.GetNumSteps(), 1);
    }

    TEST_F (CProcessControlViewTest, ABoundViewKeepsTheControlsValueWhenItLetsGo)
    {
        // The control has its value before the view is bound, and keeps it throughout.
        instance.SetControlValue (kMode, INT32_MAX);
        auto& view = *instance.mode;
        // Drops anything logged while the control was being set, so that what remains comes from
        // binding and unbinding.
        log.clear();

        ASSERT_EQ (instance.SetViewPort (port), 0);
        // Letting go updates the editors a second time. The value must be the control's, or they
        // would jump to whatever the view held before it was bound.
        ASSERT_EQ (instance.SetViewPort (nullptr), 0);

        EXPECT_EQ (view.GetProcessControlIndex(), 0);
        EXPECT_EQ (view.GetValue(), INT32_MAX);
        EXPECT_EQ (log, (Log { "update e " + std::to_string (INT32_MAX), "update e " + std::to_string (INT32_MAX) }))
            << "the editors show the control's value while bound and after";
    }

    TEST_F (CProcessControlViewTest, OnlyProcessControlViewsAreBoundToTheInstance)
    {
        // The control's key names a view that keeps its own value, or one that
        // shows no value at all: neither takes the instance's control.
        instance.own->SetValue (123);
        ASSERT_EQ (instance.SetViewPort (port), 0);
        EXPECT_EQ (instance.own->GetValue(), 123);
        EXPECT_EQ (instance.own->GetProcessControlIndex(), 0);
        EXPECT_FALSE (instance.own->IsProcessControlView());

        // The view with this control's id shows no control value; the post and the highlight must
        // pass it by without failing.
        instance.PostControlValue (kExtra, 0);
        instance.SetControlHighlight (kExtra, 1, 1, 1, nullptr);
        EXPECT_FALSE (instance.other->IsHighlighted());

        // Bad indices reach no view.
        for (const int32_t index : { 0, 4, -1, INT32_MIN })
        {
            // Valid indices run from 1 to 3, so 0 and 4 are the nearest bad ones on either side.
            instance.RefreshControlView (index, 0);
            instance.SetControlHighlight (index, 1, 1, 1, nullptr);
        }

        // The one update comes from binding the first view; nothing else in this test may reach an
        // editor.
        EXPECT_EQ (log, (Log { "update e " + std::to_string (instance.ValueOf (kMode)) }));
    }

    TEST_F (CProcessControlViewTest, TheInstanceHighlightsTheViewOfAControl)
    {
        // Lives on the stack of this test, so the view must let go of it before the end.
        ProbeEditor second ("f", log);
        instance.mode->AddEditor (&second);
        instance.own->AddEditor (&ownEditor);
        log.clear();

        // A plain zero-terminated string, unlike the value strings above, which start with their
        // length.
        const unsigned char text[] = "track 3";
        // No port is set, so the view is unbound and is still found for its control. The flag goes
        // from 0 to 1 and the numbers from 0, 0 to 2, 5: two changes, hence two redraws for each
        // of the two editors.
        instance.SetControlHighlight (kMode, 1, 2, 5, text);
        // The numbers stay 0, 0 and just the flag changes, so this view's editor redraws once.
        instance.SetControlHighlight (kBypass, 1, 0, 0, text);

        int16_t first = 0, other = 0;
        unsigned char shown[256] {};
        instance.mode->GetHighlightInfo (&first, &other, shown);
        EXPECT_TRUE (instance.mode->IsHighlighted());
        EXPECT_EQ (first, 2);
        EXPECT_EQ (other, 5);
        EXPECT_EQ (std::string (reinterpret_cast<char*> (shown)), "track 3");
        EXPECT_TRUE (instance.own->IsHighlighted());

        // The flag and the numbers each redraw the editors once; the text alone does not.
        EXPECT_EQ (log, (Log { "redraw e", "redraw f", "redraw e", "redraw f", "redraw own" }));
        log.clear();
        // Same flag and numbers, and no text: nothing to redraw. The next call clears the flag and
        // redraws each editor once.
        instance.SetControlHighlight (kMode, 1, 2, 5, nullptr);
        instance.SetControlHighlight (kMode, 0, 2, 5, text);
        EXPECT_EQ (log, (Log { "redraw e", "redraw f" }));

        // The host asks for and sets the flag and the colour, the first number.
        int16_t flag = -1, colour = -1;
        EXPECT_EQ (instance.GetControlHighlight (kMode, &flag, &colour), 0);
        EXPECT_EQ (flag, 0);
        EXPECT_EQ (colour, 2);
        // Sets the flag and the first number, 3, and has to leave the second number and the text
        // as they were.
        EXPECT_EQ (instance.SetControlHighlightState (kMode, 1, 3), 0);
        instance.mode->GetHighlightInfo (&first, &other, shown);
        EXPECT_TRUE (instance.mode->IsHighlighted());
        EXPECT_EQ (first, 3);
        EXPECT_EQ (other, 5);
        EXPECT_EQ (std::string (reinterpret_cast<char*> (shown)), "track 3");

        // One control whose view takes no highlight and two indices that are no control: the calls
        // still return 0, and the answers are written as 0.
        for (const int32_t index : { kExtra, 0, 9 })
        {
            flag = colour = -1;
            EXPECT_EQ (instance.SetControlHighlightState (index, 1, 1), 0);
            EXPECT_EQ (instance.GetControlHighlight (index, &flag, &colour), 0);
            EXPECT_EQ (flag, 0);
            EXPECT_EQ (colour, 0);
        }

        // The second editor goes out of scope here while the view lives on until the instance
        // shuts down, so the view must not keep its address.
        instance.mode->RemoveAllEditors();
        instance.own->RemoveAllEditors();
    }

    TEST_F (CProcessControlViewTest, ThePointFindsTheControlOfTheClickableViewAboveIt)
    {
        struct Case { HostExt::Point where; int32_t index; };
        // 27, 27 hits the plain view inside the editor and is answered by the editor around it.
        // 35, 35 hits the editor itself, 15, 15 the group alone, and 500, 500 no view.
        const Case cases[] = { { { 27, 27 }, 3 }, { { 35, 35 }, 3 }, { { 15, 15 }, 0 }, { { 500, 500 }, 0 } };

        for (const auto& c : cases)
        {
            // Starts at -1 so that the 0 for a miss is seen to be written.
            int32_t index = -1;
            EXPECT_EQ (instance.GetControlIndexAtPoint (c.where, &index), 0);
            EXPECT_EQ (index, c.index) << c.where.v << ", " << c.where.h;
        }

        EXPECT_EQ (instance.GetControlIndexAtPoint ({ 27, 27 }, nullptr), 0);
    }

    //==============================================================================
    class CProcessControlViewPostingTest : public ProcessTestFixture
    {
    protected:
        // Static, as the host takes a plain function, and therefore its record of messages is
        // static as well.
        static int16_t hostCallback (int16_t message, ComponentRecord* component, HostExt::Handle record)
        {
            messages.push_back (std::to_string (message) + (component == nullptr && record == nullptr ? " empty" : " with data"));
            return 0;
        }

        // The callback goes first so that nothing more is recorded; the messages are cleared
        // because a static member outlasts the test.
        void TearDown() override
        {
            group.SetHostCallback (nullptr);
            messages.clear();
        }

        static inline Log messages;
    };

    TEST_F (CProcessControlViewPostingTest, ValuesGoToTheHostAsTokensAndIdleDrainsItsAnswers)
    {
        CProcessControlView view;
        view.SetProcessControl (process, kMode, false);
        // Takes away the tokens sent by binding, so that the next call returns just those of the
        // new value.
        sent();

        view.SetValue (77);
        // The order counts: the value's token has to lie between the touch going on and the touch
        // going off.
        EXPECT_EQ (sent(), (Log { "SETVCTCH on", "SETVGIAC", "SETVCAVL", "SETVCTCH off" }));

        // The host answers on the instance's idle, which the view gives it.
        auto current = incoming (process->GetControlSdsIdOf (kMode), "CURV", "CAVL");
        // The 77 put into the token here is the value that the refresh entry reports after the
        // idle.
        current[38] = 77;
        HostEngineSimulation::QueueIncomingToken (current);
        HostExtensionSimulation::SetTicks (100, 0);
        group.SetHostCallback (hostCallback);
        // A single idle of the view does two things: the bound instance takes in the queued token,
        // and the host callback gets its message.
        view.Idle (0);
        EXPECT_EQ (log, (Log { "refresh 2 77" }));
        EXPECT_EQ (messages, (Log { "16 empty" }));

        // Unbound, the view idles without the instance.
        view.SetProcessControl (nullptr, 0, false);
        // The same token again, but it stays in the queue, since an unbound view has no instance
        // to pass its idle to. The callback is still called, so that message does not depend on
        // the binding.
        HostEngineSimulation::QueueIncomingToken (current);
        view.Idle (0);
        EXPECT_EQ (HostEngineSimulation::GetQueuedTokenCount(), 1);
        EXPECT_EQ (messages, (Log { "16 empty", "16 empty" }));
    }

    //==============================================================================
    /** The instance above with two more process control views right under the root. */
    class CSpareViewsInstance : public CViewedInstance
    {
    public:
        // Lets the base build its tree and then adds to the root. The ids match no control key,
        // and the order of the two decides which is found first.
        IProcessView* CreateView() override
        {
            auto* root = dynamic_cast<CPlugInView*> (CViewedInstance::CreateView());
            first = new CProcessControlView();
            second = new CProcessControlView();
            first->SetId (FourCC ("SprA"));
            second->SetId (FourCC ("SprB"));
            root->AddSubView (first, false);
            root->AddSubView (second, false);
            return root;
        }

        CProcessControlView* first = nullptr;
        CProcessControlView* second = nullptr;
    };

    /** An index that is none of the instance's controls takes its key from the first
        view right under the root that shows it; deeper views, views showing no
        control and a window-less instance give none.
    */
    TEST (CProcessControlKeyTest, AnIndexThatIsNoControlTakesTheKeyOfARootViewShowingIt)
    {
        ResetHostForProcesses (false);
        SetUserInterfaceSuppressed (false);
        CSpareViewsInstance instance;
        instance.Initialize();

        // The key starts at 0, so the checks also show that a failed call writes its answer for no
        // key.
        const auto keyOf = [&instance] (int32_t index, int32_t expectedStatus)
        {
            int32_t key = 0;
            EXPECT_EQ (instance.GetControlKey (index, &key), expectedStatus) << index;
            return key;
        };

        // Controls end at 3, so 7 and 8 can be answered by a view alone. This binds the second
        // spare view and leaves the first unbound.
        instance.second->SetProcessControl (&instance, 7, false);
        instance.mode->SetProcessControl (&instance, 8, false);
        EXPECT_EQ (keyOf (7, 0), FourCC ("SprB"));
        EXPECT_EQ (keyOf (8, -7300), FourCC ("NONE")) << "the view in the group is not under the root";
        // The first spare view is unbound and reports index 0, so comparing indices alone would
        // give its key here.
        EXPECT_EQ (keyOf (0, -7300), FourCC ("NONE")) << "an unbound view shows no control";
        EXPECT_EQ (keyOf (kMode, 0), FourCC ("Mode")) << "a control keeps its own key";

        // Now both spare views show 7, and the one added to the root earlier wins.
        instance.first->SetProcessControl (&instance, 7, false);
        EXPECT_EQ (keyOf (7, 0), FourCC ("SprA"));

        // The view found stands for the index wherever the instance looks for one.
        instance.first->SetHighlighted (true);
        int16_t highlighted = 0, colour = 0;
        EXPECT_EQ (instance.GetControlHighlight (7, &highlighted, &colour), 0);
        EXPECT_EQ (highlighted, 1);

        // Asked at the time of the call: the view tree still exists, yet its keys are no longer
        // given.
        SetUserInterfaceSuppressed (true);
        EXPECT_EQ (keyOf (7, -7300), FourCC ("NONE")) << "headless";
        // The setting is not part of the instance, so it is put back before shutting down and for
        // the tests that follow.
        SetUserInterfaceSuppressed (false);
        instance.Uninitialize();
    }
}
