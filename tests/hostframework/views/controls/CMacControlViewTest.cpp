/*
 * Checks views that wrap a native control of the host, whose simulation records the controls alive
 * and the calls made. A view keeps its title, range and value itself; attaching a port creates the
 * control from them, and detaching, changing the port or destroying the view disposes of it. The
 * tests set up a view, attach a port and read the one live control through Only. Creation that
 * fails has to throw and leave no control behind.
 */
#include "views/controls/CButtonView.h"
#include "views/controls/CCheckBoxView.h"
#include "views/controls/CRadioButtonView.h"
#include "views/controls/CResControlView.h"

#include "ResourceTestSupport.h"
#include "ThrownStatus.h"
#include "ViewTestSupport.h"

namespace
{
    using Lines = std::vector<std::string>;
    using HostControlsSimulation::ControlState;

    // Gives top, left, bottom, right, so that a failed comparison prints all four numbers at once.
    std::string Text (const HostExt::Rect& r)
    {
        return std::to_string (r.top) + " " + std::to_string (r.left) + " " + std::to_string (r.bottom) + " " + std::to_string (r.right);
    }

    // Returns a copy of the state at the time of the call, so it has to be called again after a
    // change. It uses EXPECT because ASSERT can't be used in a function that returns a value, and
    // so an empty list needs its own answer.
    ControlState Only()
    {
        const auto controls = HostControlsSimulation::GetControls();
        EXPECT_EQ (controls.size(), 1u);
        return controls.empty() ? ControlState {} : controls.front();
    }

    class CMacControlViewTest : public ViewTest {};

    TEST_F (CMacControlViewTest, ButtonCheckBoxAndRadioButtonReadATitleAndThreeNumbers)
    {
        // The value is not forced into the range: the last case keeps -32768 with a range of 0 to
        // 32767, the outer limits of 16 bits.
        const struct { const char* text; int16_t procId; const char* title; int16_t minimum, maximum, value; } made[] = {
            { "!Button(('butn') (\"OK\" 0 1 0))", 0, "OK", 0, 1, 0 },
            { "!CheckBox(('cbox') (\"Mute\" -1 1 1))", 1, "Mute", -1, 1, 1 },
            { "!RadioButton(('rbtn') (\"Set B\" 0 32767 -32768))", 2, "Set B", 0, 32767, -32768 },
        };

        for (const auto& c : made)
        {
            const auto view = Describe (c.text);
            auto* control = dynamic_cast<CMacControlView*> (view.get());
            ASSERT_NE (control, nullptr) << c.text;
            EXPECT_EQ (control->GetProcId(), c.procId);
            EXPECT_EQ (control->GetTitle(), c.title);
            EXPECT_EQ ((std::vector<int16_t> { control->GetMinimum(), control->GetMaximum(), control->GetValue() }),
                       (std::vector<int16_t> { c.minimum, c.maximum, c.value }));
        }

        // In order: a number too many, one too few, a number as the title, a string as the value,
        // 40000, which is beyond the 16-bit limit of 32767, and no settings at all.
        for (const char* faulty : { "!CheckBox(('cbox') (\"Mute\" 0 1 0 1))", "!Button(('butn') (\"OK\" 0 1))",
                                    "!Button(('butn') (5 0 1 0))", "!Button(('butn') (\"OK\" 0 1 \"0\"))",
                                    "!RadioButton(('rbtn') (\"A\" 0 40000 0))", "!Button(('butn'))" })
            EXPECT_EQ (Describe (faulty), nullptr) << faulty;
    }

    TEST_F (CMacControlViewTest, ATitleRangeAndValueSetInCodeReachTheHostsControl)
    {
        CPlugInView root;
        root.SetFrameRect ({ 0, 0, 200, 300 });
        auto* box = new CCheckBoxView();
        box->SetFrameRect ({ 10, 20, 30, 100 });
        // The octal escape \006 is the length byte for the six letters of "Bypass".
        box->SetTitleP (reinterpret_cast<const unsigned char*> ("\006Bypass"));
        box->SetMinimum (-5);
        box->SetMaximum (5);
        box->SetValue (-3);
        // No control exists yet, so the value has to come from the view itself.
        EXPECT_EQ (box->GetValue(), -3);
        // The root takes over the box and deletes it, while the test keeps using the plain
        // pointer.
        root.AddSubView (box, false);

        root.SetPort (NewWindowPort ("window"));
        const auto control = Only();
        EXPECT_EQ (control.title, "Bypass");
        EXPECT_EQ (control.minimum, -5);
        EXPECT_EQ (control.maximum, 5);
        EXPECT_EQ (control.value, -3);

        // A null length-prefixed title empties it.
        box->SetTitleP (nullptr);
        EXPECT_EQ (box->GetTitle(), "");
        root.SetPort (nullptr);
    }

    TEST_F (CMacControlViewTest, TheNativeControlLivesWhileAPortIsAttachedAndFollowsTheView)
    {
        CPlugInView root;
        root.SetFrameRect ({ 0, 0, 200, 300 });
        auto* button = new CButtonView();
        button->SetFrameRect ({ 10, 20, 30, 100 });
        button->SetTitle ("OK");
        root.AddSubView (button, false);

        auto* first = NewWindowPort ("first");
        root.SetPort (first);
        auto control = Only();
        EXPECT_EQ (control.window, "first window");
        EXPECT_EQ (Text (control.bounds), "10 20 30 100");
        EXPECT_EQ (control.title, "OK");
        // The control is created hidden, so that it doesn't appear before the view is drawn.
        EXPECT_FALSE (control.visible);
        EXPECT_EQ (control.procId, 0);
        EXPECT_EQ (control.reference, button);

        HostDrawingSimulation::TakeCalls();
        root.Invalidate (nullptr);
        root.Invalidate (nullptr);
        // The first drawing shows the control, which also draws it, and the second has to draw it
        // explicitly because it is visible already.
        EXPECT_EQ (TakeCalls ({ "ShowControl", "DrawOneControl" }), (Lines { "ShowControl OK", "DrawOneControl OK" }));
        EXPECT_TRUE (Only().visible);

        root.MoveBy (5, 7);
        // The move is 5 across and 7 down, so top 10 becomes 17 and left 20 becomes 25. The native
        // control has to move with the view.
        EXPECT_EQ (Text (Only().bounds), "17 25 37 105");

        auto* second = NewWindowPort ("second");
        // The port is changed without detaching first, so the view has to dispose of the old
        // control itself.
        root.SetPort (second);
        EXPECT_EQ (Only().window, "second window") << "the first window's control is disposed of";
        EXPECT_FALSE (Only().visible);
        HostDrawingSimulation::TakeCalls();
        root.Invalidate (nullptr);
        // The new control is hidden again, so the view has to show it again rather than remember
        // that the old one was shown.
        EXPECT_EQ (TakeCalls ({ "ShowControl", "DrawOneControl" }), Lines { "ShowControl OK" });

        // The point is stored as vertical 20, horizontal 30, which lies inside the moved bounds 17
        // 25 37 105. The recorded call gives the horizontal part first, hence "30 20".
        const HostExt::EventRecord click { 1, 0, 0, { 20, 30 }, 0 };
        HostDrawingSimulation::TakeCalls();
        button->HandleMouseDown (&click);
        EXPECT_EQ (TakeCalls ({ "TrackControl" }), Lines { "TrackControl 30 20 OK" });

        root.SetPort (nullptr);
        EXPECT_EQ (HostControlsSimulation::GetLiveControlCount(), 0u);
        EXPECT_EQ (button->GetControl(), nullptr);

        // The port stays attached while the views are deleted, so the control is disposed of by
        // the destructor and not by a detach. The button pointer is dangling afterwards.
        root.SetPort (first);
        root.DeleteSubViews();
        EXPECT_EQ (HostControlsSimulation::GetLiveControlCount(), 0u) << "destroying the view disposes of its control";
    }

    TEST_F (CMacControlViewTest, AControlTheHostCannotMakeIsRefused)
    {
        auto* port = NewWindowPort ("port");
        CButtonView button;
        HostControlsSimulation::SetCreationFails (true);
        EXPECT_EQ (ThrownStatus ([&] { button.SetPort (port); }), -7053);
        EXPECT_EQ (button.GetControl(), nullptr);

        // The host can create controls again, so the next refusal comes from the view and not from
        // the host.
        HostControlsSimulation::SetCreationFails (false);
        CMacControlView plain;
        EXPECT_EQ (ThrownStatus ([&] { plain.SetPort (port); }), -7400) << "the base class names no control";
        EXPECT_EQ (HostControlsSimulation::GetLiveControlCount(), 0u);
    }

    TEST_F (CMacControlViewTest, AResourceControlSitsAtTheViewsCornerWithTheResourcesSize)
    {
        UsePlugInResources ({ HostControlsSimulation::ControlResource (500, { 0, 0, 20, 60 }, 8, "Mode") });
        auto* port = NewWindowPort ("port");

        CResControlView view;
        // The frame of 5 by 5 is deliberately unlike the resource's 20 by 60, to show which of the
        // two sets the size.
        view.SetFrameRect ({ 30, 40, 35, 45 });
        EXPECT_EQ (ThrownStatus ([&] { view.SetPort (port); }), -7400) << "no resource id";

        view.SetResourceId (501);
        EXPECT_EQ (ThrownStatus ([&] { view.SetPort (port); }), -7053) << "no such resource";
        EXPECT_TRUE (ResourceLookupsRestored());

        view.SetResourceId (500);
        // Two attaches to this same port have failed before, and a failed one must not count as
        // attached, or no control would be made now.
        view.SetPort (port);
        EXPECT_TRUE (ResourceLookupsRestored());
        EXPECT_EQ (Only().title, "Mode");
        EXPECT_EQ (Only().procId, 8);
        // The corner 30, 40 comes from the view and the size from the resource: 30 + 20 = 50 and
        // 40 + 60 = 100. The view's own frame grows to match.
        EXPECT_EQ (Text (Only().bounds), "30 40 50 100");
        EXPECT_EQ (Text (view.GetFrameRect()), "30 40 50 100");
        view.SetPort (nullptr);
    }
}
