/*
 * Tests the editor that opens a dialog of sliders inside a simulated pop-up menu when it is
 * clicked. The fixture builds a window view with one control and the pop-up editor; Click then
 * scripts the mouse and sends a mouse-down to the window. Click returns after the pop-up has
 * closed, so what holds while it is open is observed from the control's onIdle hook, and the rest
 * from the views and the recorded host calls. The simulations and the covered rectangle are static
 * state, which set-up and tear-down reset between tests.
 */
#include "views/editors/CViewPopupControlEditor.h"

#include "views/controls/CDialogView.h"
#include "views/editors/CSliderControlEditor.h"

#include "PopupTestViews.h"
#include "ResourceTestSupport.h"

#include "host_extension/DialogItemListBuilder.h"
#include "host_extension/SimulatedResources.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
    using namespace PopupTest;
    using Builder = HostExtensionSimulation::DialogItemListBuilder;
    using Point = HostExt::Point;
    using Record = std::vector<std::string>;
    using MouseSteps = std::vector<HostDrawingSimulation::MouseStep>;

    constexpr int16_t kDialogId = 500;

    // The window's port lies at (100, 200) on the screen; the click at (30, 50) in
    // it is at (130, 250) on the screen.
    constexpr Point kClick { 30, 50 };
    constexpr Point kClickOnScreen { 130, 250 };

    /** The dialog: a label with an id, and two sliders of one control of its own. */
    void UseDialogResources()
    {
        // Both sliders name 'ctrl', so they share a control view inside the dialog, apart from the
        // window's own control that the pop-up edits.
        UsePlugInResources ({ HostExtensionSimulation::DialogResource (kDialogId, { 0, 0, 100, 200 }, kDialogId),
                              Builder()
                                  .Add (Builder::kStaticText, { 10, 20, 30, 120 }, "!Background(('labl'))")
                                  .Add (Builder::kStaticText, { 40, 20, 60, 120 }, "!Slider(('sldr') ('ctrl') ())")
                                  .Add (Builder::kStaticText, { 70, 20, 90, 120 }, "!Slider(('sld2') ('ctrl') ())")
                                  .Build (kDialogId) });
    }

    class CViewPopupControlEditorTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            HostDrawingSimulation::Reset();
            HostMenusSimulation::Reset();
            UseDialogResources();
        }

        void TearDown() override
        {
            // The root goes first, taking the control and the editor with it; then the static
            // covered rectangle is cleared so that it cannot keep a later test's drawing back.
            root.reset();
            CPlugInView::SetCoveredRect (nullptr, nullptr);
        }

        // The ids go into the description as written: the defaults give "!ViewPopup(('popu')
        // ('ctrl') (500 'sldr'))". The control joins the root before the editor is initialized, so
        // that the editor can find it. The calls recorded while building are dropped at the end,
        // so a test's record begins with its click.
        void Build (const std::string& innerIds = "'sldr'", Point windowOnScreen = { 100, 200 })
        {
            root = std::make_unique<CPlugInView>();
            root->SetFrameRect ({ 0, 0, 300, 400 });
            control = new CStepNamesView ({ "Low", "Middle", "High" });
            root->AddSubView (control, false);
            auto described = EditorTest::describe<CViewPopupControlEditor> (
                "!ViewPopup(('popu') ('ctrl') (" + std::to_string (kDialogId) + " " + innerIds + "))", { 20, 20, 40, 120 });
            ASSERT_NE (described, nullptr);
            editor = described.release();
            root->AddSubView (editor, false);
            editor->Initialize();
            root->Initialize();
            root->SetPort (HostDrawingSimulation::NewPort ("window", windowOnScreen));
            HostDrawingSimulation::TakeCalls();
        }

        // The steps must be scripted before the event is sent, because tracking runs to its end
        // inside HandleMouseDownAt. They are screen points, while the event's point is local to
        // the window; kClickOnScreen and kClick name the same spot when the window lies at (100,
        // 200).
        void Click (MouseSteps steps)
        {
            HostDrawingSimulation::ScriptMouse (std::move (steps));
            const HostExt::EventRecord event { 1, 0, 0, kClick, 0 };
            root->HandleMouseDownAt (&event);
        }

        // A view with that id that is no slider gives null, as the cast fails.
        CSliderControlEditor* Slider (const char (&id)[5]) const
        {
            return dynamic_cast<CSliderControlEditor*> (editor->GetPopupView()->FindSubViewById (code (id)));
        }

        // Owns the control and the editor below, so those two pointers hold until TearDown resets
        // it.
        std::unique_ptr<CPlugInView> root;
        CStepNamesView* control = nullptr;
        CViewPopupControlEditor* editor = nullptr;
    };

    TEST_F (CViewPopupControlEditorTest, TheDialogIsBuiltAndOnlyItsEditorsAreTakenAndLeaveTheDialogsControlWhole)
    {
        Build ("'sldr' 'labl' 'none'");

        ASSERT_NE (editor->GetPopupView(), nullptr);
        auto* first = Slider ("sldr");
        auto* second = Slider ("sld2");
        ASSERT_NE (first, nullptr);
        ASSERT_NE (second, nullptr);
        EXPECT_EQ (editor->GetInnerEditor (0), first);
        EXPECT_EQ (editor->GetInnerEditor (1), nullptr) << "a label is no editor";
        EXPECT_EQ (editor->GetInnerEditor (2), nullptr);

        // The dialog bound both sliders to a control view of its own; the first
        // has left it, the second still shows it.
        auto* dialogControl = dynamic_cast<CControlView*> (editor->GetPopupView()->FindSubViewById (code ("ctrl")));
        ASSERT_NE (dialogControl, nullptr);
        // Taking the first slider unlinks it without cutting the chain: the dialog's control now
        // starts at the second slider, and that one has no successor.
        EXPECT_EQ (first->GetControlView(), nullptr);
        EXPECT_EQ (dialogControl->GetFirstEditor(), second);
        EXPECT_EQ (second->GetNextEditor(), nullptr);
    }

    TEST_F (CViewPopupControlEditorTest, ASimulatedDragDrivesTheSliderInsideThePopupWhileItShowsTheControl)
    {
        Build();
        auto* slider = Slider ("sldr");
        ASSERT_NE (slider, nullptr);
        bool attachedWhileOpen = false;
        // Runs while the pop-up tracks the mouse, when the slider should be attached to the
        // window's control; one sighting is enough to set the flag.
        control->onIdle = [&] { attachedWhileOpen = attachedWhileOpen || slider->GetControlView() == control; };

        // The slider's thumb (at the middle value) comes under the click; the drag
        // takes it 40 pixels to the right.
        const Point thumb = kClickOnScreen;
        const Point dragged { thumb.v, static_cast<int16_t> (thumb.h + 40) };
        Click ({ { true, thumb }, { true, dragged }, { false, dragged } });

        EXPECT_TRUE (attachedWhileOpen);
        EXPECT_GT (control->valuesSet, 0);
        // The drag goes right from the middle value, so the value must end near the top:
        // 0x70000000 is seven eighths of the largest signed 32-bit value. The exact result is left
        // open.
        EXPECT_GT (control->GetValue(), 0x70000000);
        EXPECT_EQ (slider->GetControlView(), nullptr) << "detached when the pop-up closed";
        EXPECT_EQ (control->GetFirstEditor(), editor);
        EXPECT_EQ (editor->GetNextEditor(), nullptr);
        EXPECT_EQ (editor->GetPopupView()->GetPort(), nullptr);
        EXPECT_EQ (CPlugInView::GetPendingRedrawCount(), 0);
        EXPECT_TRUE (HostMenusSimulation::GetInsertedMenuIds().empty());

        const auto record = HostDrawingSimulation::TakeCalls();
        EXPECT_EQ (Lines (record, "menu message"), Record ({ "menu message 2", "menu message 7", "menu message 3", "menu message 0",
                                                              "menu message 1" }));
        EXPECT_EQ (Lines (record, "PopUpMenuSelect"), Record ({ "PopUpMenuSelect 1000 130 250 0" }));
    }

    TEST_F (CViewPopupControlEditorTest, WhenThePopupClosesItsCoverEndsAndWhatItKeptFromDrawingIsRedrawn)
    {
        Build();
        // -1 marks that no count was taken yet, so the window is invalidated on the first idle
        // call alone, however often the hook runs.
        int pendingWhileOpen = -1;
        control->onIdle = [&]
        {
            if (pendingWhileOpen < 0)
            {
                root->Invalidate (nullptr);
                pendingWhileOpen = CPlugInView::GetPendingRedrawCount();
            }
        };

        Click ({ { true, kClickOnScreen }, { false, kClickOnScreen } });

        EXPECT_EQ (pendingWhileOpen, 1) << "the window's drawing left the pop-up out";
        EXPECT_EQ (CPlugInView::GetPendingRedrawCount(), 0);

        // The window draws whole again.
        root->Invalidate (nullptr);
        EXPECT_EQ (CPlugInView::GetPendingRedrawCount(), 0);
    }

    // With the click at (130, 250) the top is 130 - 50 = 80 and the left 250 - 69 = 181; the
    // dialog is 100 high and 200 wide, so it ends at 180 and 381. It fits on the screen, so the
    // frame equals the items and no arrows are needed.
    TEST_F (CViewPopupControlEditorTest, ThePopupPutsTheFirstInnerEditorsCentreUnderTheClick)
    {
        Build();
        Click ({ { true, kClickOnScreen }, { false, kClickOnScreen } });

        // The thumb's centre lies at (50, 69) in the dialog.
        EXPECT_EQ (text (editor->GetLayout().items), "80 181 180 381");
        EXPECT_EQ (text (editor->GetLayout().frame), "80 181 180 381");
        EXPECT_EQ (editor->GetLayout().arrows, 0);
    }

    TEST_F (CViewPopupControlEditorTest, NearTheScreensBottomTheDialogScrollsUpIntoItsFrame)
    {
        // Clicked at (730, 250): the dialog would run from 680 to 780, so its frame
        // ends at the screen's margin (763) and starts 100 above, with a lower strip.
        Build ("'sldr'", { 700, 200 });
        // The frame's last 12 pixels, 751 to 763, are the scroll strip, so v 755 lies on it.
        const Point onLowerStrip { 755, 260 };
        Click ({ { true, onLowerStrip }, { true, onLowerStrip }, { false, onLowerStrip } });

        const auto record = HostDrawingSimulation::TakeCalls();
        // The dialog's bottom, 780, lies 17 pixels below the frame's end. A step is at most 16
        // pixels, so it takes two: 16 and then the last 1.
        EXPECT_EQ (Lines (record, "ScrollRect"), Record ({ "ScrollRect 663 181 751 381 by 0 -16", "ScrollRect 663 181 751 381 by 0 -1" }));
        // Two equal entries, made by the count-and-value constructor: one delay for each scroll
        // step, as the mouse rests on the strip.
        EXPECT_EQ (Lines (record, "Delay"), Record (2, "Delay 4"));
        EXPECT_EQ (text (editor->GetLayout().frame), "663 181 763 381");
        EXPECT_EQ (text (editor->GetLayout().items), "663 181 763 381");
        EXPECT_EQ (editor->GetLayout().arrows, 0);
        EXPECT_EQ (editor->GetPopupView()->GetFrameRect().top, 663) << "the dialog moved with its items";
    }

    TEST_F (CViewPopupControlEditorTest, AClickOnNoScreenOpensNothingAndAttachesNoEditor)
    {
        Build();
        auto* slider = Slider ("sldr");
        // The click's screen point (130, 250) lies outside this one screen, so the pop-up has
        // nowhere to open and must give up before it attaches the slider.
        HostMenusSimulation::SetScreens ({ { 0, 0, 100, 100 } });
        bool attached = false;
        control->onIdle = [&] { attached = attached || slider->GetControlView() != nullptr; };

        Click ({ { true, kClickOnScreen }, { false, kClickOnScreen } });

        const auto record = HostDrawingSimulation::TakeCalls();
        EXPECT_TRUE (Lines (record, "InsertMenu").empty());
        EXPECT_TRUE (Lines (record, "PopUpMenuSelect").empty());
        EXPECT_FALSE (attached);
        EXPECT_EQ (slider->GetControlView(), nullptr);
        EXPECT_EQ (CPlugInView::GetPendingRedrawCount(), 0);
    }

    TEST_F (CViewPopupControlEditorTest, AFailureInsideThePopupStaysInsideTheDrawingProcedureAndTheEditorsAreDetached)
    {
        Build();
        auto* slider = Slider ("sldr");
        // The hook runs inside the menu's drawing procedure, which the host calls, so the
        // exception must be caught there and not unwind through the host's menu code. No
        // expectation depends on the number.
        control->onIdle = [] { throw CEngineError (-7400); };

        EXPECT_NO_THROW (Click ({ { true, kClickOnScreen }, { false, kClickOnScreen } }));

        EXPECT_EQ (slider->GetControlView(), nullptr);
        EXPECT_EQ (control->GetFirstEditor(), editor);
        EXPECT_EQ (editor->GetNextEditor(), nullptr);
        EXPECT_TRUE (HostMenusSimulation::GetInsertedMenuIds().empty());
        EXPECT_EQ (editor->GetPopupView()->GetPort(), nullptr);
    }

    // One description and its outcome; dialogId and fourthId are compared only when the
    // description is accepted, so refused cases leave them 0.
    struct DescriptionCase
    {
        const char* name;
        const char* lists;
        bool accepted;
        int16_t dialogId;
        uint32_t fourthId;
    };

    TEST_F (CViewPopupControlEditorTest, TheDescriptionTakesADialogIdAndAtMostFourEditorIds)
    {
        // 70000 is above 32767, the largest 16-bit dialog id, and is refused rather than cut down
        // to 4464.
        const DescriptionCase cases[] = {
            { "four ids",          "(500 'a111' 'b222' 'c333' 'd444')", true, 500, code ("d444") },
            { "no ids",            "(500)",                             true, 500, CPlugInView::kNoId },
            { "a fifth id",        "(500 'a111' 'b222' 'c333' 'd444' 'e555')", false, 0, 0 },
            { "no dialog id",      "('a111')",                          false, 0, 0 },
            { "an empty list",     "()",                                false, 0, 0 },
            { "no list",           "",                                  false, 0, 0 },
            { "a number as an id", "(500 7)",                           false, 0, 0 },
            { "a dialog id beyond 16 bits", "(70000)",                  false, 0, 0 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            const auto popup = EditorTest::describe<CViewPopupControlEditor> (std::string ("!ViewPopup(('popu') ('ctrl') ") + c.lists + ")",
                                                                              { 0, 0, 20, 100 });
            ASSERT_EQ (popup != nullptr, c.accepted);

            if (popup != nullptr)
            {
                EXPECT_EQ (popup->GetDialogId(), c.dialogId);
                // Index 3 is the fourth and last place; a place without an id reads as kNoId.
                EXPECT_EQ (popup->GetInnerEditorId (3), c.fourthId);
            }
        }
    }
}
