/*
 * Checks a popup editor that draws its own menu, both by sending messages straight to its menu
 * procedure and by scripted clicks that let the simulated host send them. Build sets up a window
 * with a control, the editor and a view under the menu; a click in the window then inserts the
 * menu, tracks the mouse on the screen and removes the menu again. The simulations record drawing
 * and menu calls as text lines, so many checks compare lines and their order. Taking the record
 * empties it, which is why tests take it just before the step they examine.
 */
#include "views/editors/CTextPopupControlEditor.h"

#include "PopupTestViews.h"
#include "ThrownStatus.h"

#include "host_extension/HostDrawingSimulation.h"
#include "host_extension/HostExtensionSimulation.h"
#include "host_extension/HostMenusSimulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
    using namespace PopupTest;
    using Rect = HostExt::Rect;
    using Point = HostExt::Point;
    using Record = std::vector<std::string>;
    using MouseSteps = std::vector<HostDrawingSimulation::MouseStep>;

    // The window's port lies at (100, 200) on the screen; a click at (30, 50) in it
    // is at (130, 250) on the screen.
    constexpr Point kWindowOnScreen { 100, 200 };
    constexpr Point kClick { 30, 50 };
    constexpr Point kClickOnScreen { 130, 250 };

    class CTextPopupControlEditorTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Screens, scripted mouse steps and failure switches live in the simulations, not in
            // the fixture, so without these resets one test's settings would reach the next.
            HostDrawingSimulation::Reset();
            HostMenusSimulation::Reset();
            HostExtensionSimulation::Reset();
        }

        void TearDown() override
        {
            root.reset();
            // The covered rectangle belongs to the view class, not to a view, and outlives the
            // root. The message test leaves it set, and it would hold back drawing in the tests
            // that follow.
            CPlugInView::SetCoveredRect (nullptr, nullptr);
        }

        /** A window with the control view, the editor and a view the menu will cover. */
        void Build (std::vector<std::string> names, bool bound = true, Point windowOnScreen = kWindowOnScreen)
        {
            root = std::make_unique<CPlugInView>();
            root->SetFrameRect ({ 0, 0, 300, 400 });
            control = new CStepNamesView (std::move (names));
            root->AddSubView (control, false);
            editor = new CTextPopupControlEditor();
            editor->SetFrameRect ({ 20, 20, 40, 120 });
            editor->SetClickable (true);
            // Without an id the editor has no control to ask for a text or a step.
            editor->SetControlViewId (bound ? code ("ctrl") : CPlugInView::kNoId);
            root->AddSubView (editor, false);
            // In window coordinates the menu lies at 4 60 52 118 (104 260 152 318 on the screen
            // less 100 and 200), so this view contains it entirely.
            covered = new CRecordedView ("covered", { 0, 50, 60, 130 });
            root->AddSubView (covered, false);
            root->Initialize();
            // The editor makes its region and its menu here, so GetMenu gives nothing useful
            // before this call.
            editor->Initialize();
            window = HostDrawingSimulation::NewPort ("window", windowOnScreen);
            root->SetPort (window);
            // Setting up asks for texts and draws too; both records are emptied so that a test
            // sees just its own actions.
            control->askedLengths.clear();
            HostDrawingSimulation::TakeCalls();
        }

        void Click (MouseSteps steps)
        {
            HostDrawingSimulation::ScriptMouse (std::move (steps));
            const HostExt::EventRecord event { 1, 0, 0, kClick, 0 };
            root->HandleMouseDownAt (&event);
        }

        /** Presses at the click, moves to `to` (on the screen) and lets go there. */
        void ClickAndReleaseAt (Point to)
        {
            // The middle step holds the button at the target, so the tracking sees the mouse there
            // before it is let go.
            Click ({ { true, kClickOnScreen }, { true, to }, { false, to } });
        }

        // The pointers below lead into this tree and to its port. Build replaces them all, so a
        // pointer kept from before a second Build must not be used.
        std::unique_ptr<CPlugInView> root;
        CStepNamesView* control = nullptr;
        CTextPopupControlEditor* editor = nullptr;
        CRecordedView* covered = nullptr;
        HostExt::GrafPtr window = nullptr;
    };

    const std::vector<std::string> kDitherTypes { "Off", "TPDF", "HP TPDF" };

    /** "Step 0", "Step 1" and so on. */
    std::vector<std::string> stepNames (int count)
    {
        std::vector<std::string> names;

        for (int i = 0; i < count; ++i)
            names.push_back ("Step " + std::to_string (i));

        return names;
    }

    // Three entries 16 high; the widest is 7 characters (42 + 14). The current
    // step, 1, lies under the click: the list's top is 130 - (16 + 10).
    constexpr Point kOnThirdEntry { 140, 270 };
    // The entries span v 104 to 120, 120 to 136 and 136 to 152, so 110, 125 and 140 each hit a
    // different one. The h of 270 lies inside the list's 260 to 318, while the click's own 250
    // lies to its left.
    constexpr Point kOnSecondEntry { 125, 270 };
    constexpr Point kOnFirstEntry { 110, 270 };

    TEST_F (CTextPopupControlEditorTest, EachMessageOfTheDrawingProcedure)
    {
        Build (kDitherTypes);
        control->NotifyEditors();
        auto* menu = editor->GetMenu();
        HostExt::SetPort (HostDrawingSimulation::NewPort ("screen"));
        // The rectangle is carried from message to message: the placement fills it in, and
        // drawing, choosing and finding work from it. The messages therefore have to keep this
        // order.
        Rect rect {};
        HostExt::MenuTrackingData result {};

        CTextPopupControlEditor::MenuProc (HostExt::kMenuStyleQueryMsg, menu, &rect, {}, &result);
        EXPECT_EQ (result.itemSelected, HostExt::kMenuStyleAware);

        CTextPopupControlEditor::MenuProc (HostExt::kMenuSizeMsg, menu, &rect, {}, &result);
        EXPECT_EQ (HostMenusSimulation::GetMenuSize (menu).h, 56);
        EXPECT_EQ (HostMenusSimulation::GetMenuSize (menu).v, 48);

        // The placement's point comes with h and v swapped.
        CTextPopupControlEditor::MenuProc (HostExt::kMenuPopUpMsg, menu, &rect, { kClickOnScreen.h, kClickOnScreen.v }, &result);
        // The left edge is the click's h of 250 plus 10. The frame is 58 wide, two more than the
        // menu size of 56, and as high as the three entries.
        EXPECT_EQ (text (rect), "104 260 152 318");
        HostDrawingSimulation::TakeCalls();

        CTextPopupControlEditor::MenuProc (HostExt::kMenuDrawMsg, menu, &rect, {}, &result);
        auto record = HostDrawingSimulation::TakeCalls();
        EXPECT_EQ (Lines (record, "ClipRect"), Record ({ "ClipRect 104 260 152 318" }));
        // The entries are erased one by one, in strips 16 high over the full width, and together
        // they fill the frame without a gap.
        EXPECT_EQ (Lines (record, "EraseRect"), Record ({ "EraseRect 104 260 120 318 colour f5f5 f7f7 fbfb pattern 0",
                                                           "EraseRect 120 260 136 318 colour f5f5 f7f7 fbfb pattern 0",
                                                           "EraseRect 136 260 152 318 colour f5f5 f7f7 fbfb pattern 0" }));
        EXPECT_EQ (Lines (record, "DrawString"), Record ({ "DrawString Off", "DrawString TPDF", "DrawString HP TPDF" }));
        const auto bold = "SetTextSettings font 3 size 9 face 1 mode 1";
        EXPECT_EQ (Lines (record, bold).size(), 1u);
        // Position in the record shows which entry the setting applies to: it comes after "Off"
        // and before "TPDF", so it belongs to the second entry, step 1.
        EXPECT_GT (IndexOf (record, bold), IndexOf (record, "DrawString Off")) << "the current entry is bold";
        EXPECT_LT (IndexOf (record, bold), IndexOf (record, "DrawString TPDF"));

        // While the menu is up, the window does not draw over it.
        covered->Invalidate (nullptr);
        EXPECT_EQ (CPlugInView::GetPendingRedrawCount(), 1);
        HostDrawingSimulation::TakeCalls();

        // The entry highlighted so far goes in and the one under the mouse comes back. Just these
        // two are redrawn, the old one first, and the others are left as they are.
        result = { 2, 0 };
        CTextPopupControlEditor::MenuProc (HostExt::kMenuChooseMsg, menu, &rect, kOnThirdEntry, &result);
        EXPECT_EQ (result.itemSelected, 3);
        record = HostDrawingSimulation::TakeCalls();
        EXPECT_EQ (Lines (record, "DrawString"), Record ({ "DrawString TPDF", "DrawString HP TPDF" }));
        EXPECT_GT (IndexOf (record, "SetForeColour f5f5 f7f7 fbfb"), IndexOf (record, "DrawString TPDF")) << "the new entry is highlighted";

        // Finding reports the entry but draws nothing; the highlight message that follows does the
        // drawing.
        result = { 3, 0 };
        CTextPopupControlEditor::MenuProc (HostExt::kMenuFindItemMsg, menu, &rect, kOnFirstEntry, &result);
        EXPECT_EQ (result.itemSelected, 1);
        EXPECT_EQ (result.itemUnderMouse, 1);
        EXPECT_TRUE (Lines (HostDrawingSimulation::TakeCalls(), "DrawString").empty());

        // For highlighting, the first number is the entry to restore and the second the one to
        // highlight, so entry 3 is redrawn before entry 1.
        result = { 3, 1 };
        CTextPopupControlEditor::MenuProc (HostExt::kMenuHiliteItemMsg, menu, &rect, {}, &result);
        EXPECT_EQ (Lines (HostDrawingSimulation::TakeCalls(), "DrawString"), Record ({ "DrawString HP TPDF", "DrawString Off" }));

        CTextPopupControlEditor::MenuProc (5, menu, &rect, {}, &result);
        EXPECT_TRUE (HostDrawingSimulation::TakeCalls().empty());

        // A menu that names no editor is left alone.
        HostExt::MenuHandle stranger = nullptr;
        HostExt::CreateCustomMenu (&CTextPopupControlEditor::MenuProc, 7, &stranger);
        HostDrawingSimulation::TakeCalls();
        CTextPopupControlEditor::MenuProc (HostExt::kMenuDrawMsg, stranger, &rect, {}, &result);
        EXPECT_TRUE (HostDrawingSimulation::TakeCalls().empty());
        // This menu was created by the test and belongs to no editor, so nothing else would
        // dispose of it.
        HostExt::DisposeMenu (stranger);
    }

    struct ChoiceCase
    {
        const char* name;
        Point release;
        // Counts the settings of the value, so choosing the current entry must give 0; setting the
        // same step again would show here though the step stays 1.
        int valuesSet;
        int32_t step;
    };

    TEST_F (CTextPopupControlEditorTest, OnlyAnotherEntryChosenChangesTheValueAndTheMenuGoesWithItsFont)
    {
        const ChoiceCase cases[] = {
            { "another entry",     kOnThirdEntry,  1, 2 },
            { "the current entry", kOnSecondEntry, 0, 1 },
            { "outside the menu",  { 300, 600 },   0, 1 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            Build (kDitherTypes);
            ClickAndReleaseAt (c.release);

            EXPECT_EQ (control->valuesSet, c.valuesSet);
            EXPECT_EQ (editor->GetStep(), c.step);
            EXPECT_FALSE (editor->IsPressed());
            EXPECT_TRUE (HostMenusSimulation::GetInsertedMenuIds().empty());
            EXPECT_EQ (HostMenusSimulation::GetAppliedMenuFont(), 0);
            EXPECT_EQ (HostMenusSimulation::GetAppliedMenuFontSize(), 12);

            const auto record = HostDrawingSimulation::TakeCalls();
            // The menu's font and size are applied first and the former ones, 0 and 12, are put
            // back, also when nothing was chosen.
            EXPECT_EQ (Lines (record, "SetMenuFont"), Record ({ "SetMenuFont 3", "SetMenuFontSize 9", "SetMenuFont 0", "SetMenuFontSize 12" }));
            // The menu has to be inserted before it pops up and deleted afterwards. The last
            // number of the call is the current entry counted from 1, so step 1 appears as 2.
            EXPECT_LT (IndexOf (record, "InsertMenu 1000 -1"), IndexOf (record, "PopUpMenuSelect 1000 130 250 2"));
            EXPECT_LT (IndexOf (record, "PopUpMenuSelect 1000 130 250 2"), IndexOf (record, "DeleteMenu 1000"));
        }
    }

    struct TrackingCase
    {
        const char* name;
        bool findsByMessage;
        Record messages;
    };

    // The click itself lies left of the list: only the move onto the third entry
    // finds an entry to highlight.
    TEST_F (CTextPopupControlEditorTest, TheHostDrivesTheMenuMessageByMessage)
    {
        // The mouse is followed at two places, the click and the third entry. Choosing sends
        // message 1 for both; the other way sends message 10 for both, but 11 just once, as the
        // first place holds no entry to highlight.
        const TrackingCase cases[] = {
            { "choosing", false, { "menu message 2", "menu message 7", "menu message 3", "menu message 0", "menu message 1", "menu message 1" } },
            { "finding and highlighting", true, { "menu message 2", "menu message 7", "menu message 3", "menu message 0",
                                                  "menu message 10", "menu message 10", "menu message 11" } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            Build (kDitherTypes);
            HostMenusSimulation::SetFindsItemsByMessage (c.findsByMessage);
            ClickAndReleaseAt (kOnThirdEntry);

            EXPECT_EQ (Lines (HostDrawingSimulation::TakeCalls(), "menu message"), c.messages);
            EXPECT_EQ (editor->GetStep(), 2);
        }
    }

    TEST_F (CTextPopupControlEditorTest, ViewsThatTheMenuCoveredAreRedrawnWhenItGoes)
    {
        Build (kDitherTypes);
        int pendingWhileUp = -1;
        // Idle calls arrive while the menu is being tracked, which gives the test a way to act
        // with the menu up. The guard lets it invalidate the view in the first one alone, since
        // further paints would upset the count below.
        control->onIdle = [this, &pendingWhileUp]
        {
            if (pendingWhileUp < 0)
            {
                covered->Invalidate (nullptr);
                pendingWhileUp = CPlugInView::GetPendingRedrawCount();
            }
        };

        ClickAndReleaseAt (kOnSecondEntry);

        const auto record = HostDrawingSimulation::TakeCalls();
        const auto paints = Lines (record, "paint covered");
        ASSERT_EQ (paints.size(), 2u);
        EXPECT_EQ (pendingWhileUp, 1) << "the first paint leaves out the menu and is remembered";
        // Searches from the end, because both paints may leave the same line and a search from the
        // front would find the first. With ten lines and the match at index 7, the distance to the
        // reversed end is 8, less one is 7.
        const auto lastPaint = record.rend() - std::find (record.rbegin(), record.rend(), paints[1]) - 1;
        EXPECT_GT (lastPaint, IndexOf (record, "DeleteMenu 1000")) << "the second paint comes when the menu has gone";
        EXPECT_EQ (CPlugInView::GetPendingRedrawCount(), 0);
    }

    TEST_F (CTextPopupControlEditorTest, ALongListScrollsUnderItsArrowStripAndAPartlyHiddenEntryCannotBeChosen)
    {
        Build (stepNames (100));
        // Makes the first entry current so that it opens under the click, with its top at 130 - 10
        // = 120.
        control->SetStep (0);
        // Setting the step above is not part of what is tested, so the count starts again from
        // zero.
        control->valuesSet = 0;

        // The list runs from 120 (the first entry under the click) far below the
        // screen: the frame ends at 763, its lower strip starts at 751.
        const Point onLowerStrip { 755, 270 };
        const Point belowTheMenu { 765, 270 };
        // After five scrolls of 16 the list's top is at 120 - 80 = 40, which puts one entry at 744
        // to 760. The strip cuts it off at 751, so 748 is on its visible part and still must not
        // choose it.
        const Point onHalfHiddenEntry { 748, 270 };
        Click ({ { true, kClickOnScreen }, { true, onLowerStrip }, { true, onLowerStrip }, { true, onLowerStrip },
                 { true, belowTheMenu }, { true, belowTheMenu }, { true, onHalfHiddenEntry }, { false, onHalfHiddenEntry } });

        const auto record = HostDrawingSimulation::TakeCalls();
        // Three steps on the strip and two below the menu scroll by one entry each.
        EXPECT_EQ (Lines (record, "ScrollRect").size(), 5u);
        EXPECT_EQ (Lines (record, "ScrollRect").front(), "ScrollRect 120 260 751 318 by 0 -16");
        EXPECT_EQ (Lines (record, "Delay"), Record (3, "Delay 10")) << "a pause only on the strip";
        EXPECT_EQ (editor->GetLayout().items.top, 40);
        // Both arrows show, as entries are now hidden above the frame as well as below it.
        EXPECT_EQ (editor->GetLayout().arrows, PopupMenuLayout::kArrowUp | PopupMenuLayout::kArrowDown);
        EXPECT_EQ (control->valuesSet, 0);
    }

    struct TopZoneCase
    {
        const char* name;
        int16_t screenBottom;
        bool scrolls;
    };

    // A screen whose top lies 30 above the click: the list of 100 entries, 58 wide,
    // runs far beyond it both ways, and its frame fills the screen less the margin.
    // The mouse goes into the margin above the frame: that counts as the upper
    // strip only while the frame is at least as tall as it is wide.
    TEST_F (CTextPopupControlEditorTest, AboveATallFrameTheMenuScrollsAsOnItsUpperStrip)
    {
        // The frame leaves 5 free at the top and the bottom of a screen that starts at 100. A
        // bottom of 168 gives a height of 58, equal to the width; 167 gives 57, just too little.
        const TopZoneCase cases[] = {
            { "as tall as wide", 168, true },
            { "less tall than wide", 167, false },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            HostMenusSimulation::SetScreens ({ { 100, 0, c.screenBottom, 1024 } });
            Build (stepNames (100));
            // With 50 entries of 16 above the current one, the list reaches far past the top of
            // the screen, so there is something to scroll to.
            control->SetStep (50);
            control->valuesSet = 0;

            // Lies between the screen's top at 100 and the frame's top at 105.
            const Point inTheMarginAbove { 102, 280 };
            Click ({ { true, kClickOnScreen }, { true, inTheMarginAbove }, { false, inTheMarginAbove } });

            const auto& frame = editor->GetLayout().frame;
            EXPECT_EQ (frame.bottom - frame.top, c.screenBottom - 110);
            EXPECT_EQ (frame.right - frame.left, 58);
            EXPECT_EQ (editor->GetLayout().arrows, PopupMenuLayout::kArrowUp | PopupMenuLayout::kArrowDown);
            EXPECT_EQ (Lines (HostDrawingSimulation::TakeCalls(), "ScrollRect").empty(), ! c.scrolls);
            EXPECT_EQ (control->valuesSet, 0);
        }
    }

    struct BoxCase
    {
        const char* name;
        bool bound;
        // The lengths the editor asks the control for, in order; empty when there is no control to
        // ask.
        std::vector<int32_t> askedLengths;
        const char* drawn;
        const char* pen;
    };

    TEST_F (CTextPopupControlEditorTest, TheBoxShowsTheCurrentTextShortenedACharacterAtATimeUntilItFits)
    {
        // The box's text area is 98 - 6 wide: 15 characters fit, centred.
        const BoxCase cases[] = {
            { "bound", true, { 255, 22, 21, 20, 19, 18, 17, 16, 15 }, "DrawString A rather long s", "MoveTo 25 34" },
            { "unbound", false, {}, "DrawString ", "MoveTo 70 34" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            Build ({ "Off", "A rather long step name", "On" }, c.bound);

            editor->Invalidate (nullptr);

            const auto record = HostDrawingSimulation::TakeCalls();
            EXPECT_EQ (control->askedLengths, c.askedLengths);
            EXPECT_EQ (Lines (record, "DrawString"), Record ({ c.drawn }));
            // Looks at the call directly before the string, so the pen position is the one this
            // text is drawn from.
            EXPECT_EQ (record[static_cast<std::size_t> (IndexOf (record, c.drawn) - 1)], c.pen);
        }
    }

    TEST_F (CTextPopupControlEditorTest, AClickOnNoScreenOpensNothing)
    {
        Build (kDitherTypes);
        // The click is at v 130, h 250 on the screen, beyond this screen's 100 by 100.
        HostMenusSimulation::SetScreens ({ { 0, 0, 100, 100 } });

        ClickAndReleaseAt (kOnThirdEntry);
        // Painting the view shows whether a cover was left behind: if so, the redraw would be
        // remembered as pending.
        covered->Invalidate (nullptr);

        const auto record = HostDrawingSimulation::TakeCalls();
        EXPECT_TRUE (Lines (record, "InsertMenu").empty());
        EXPECT_TRUE (Lines (record, "PopUpMenuSelect").empty());
        EXPECT_EQ (CPlugInView::GetPendingRedrawCount(), 0) << "no cover";
        EXPECT_EQ (control->valuesSet, 0);
    }

    TEST_F (CTextPopupControlEditorTest, AFailureWhileTheMenuIsUpStaysInsideTheDrawingProcedure)
    {
        Build (kDitherTypes);
        // The control fails inside a call that the host makes to the menu procedure. The failure
        // must not pass through the host, and the click still has to release the editor and remove
        // the menu without setting a value.
        control->failsWhileMenuIsUp = true;

        EXPECT_NO_THROW (ClickAndReleaseAt (kOnThirdEntry));

        EXPECT_FALSE (editor->IsPressed());
        EXPECT_TRUE (HostMenusSimulation::GetInsertedMenuIds().empty());
        EXPECT_EQ (control->valuesSet, 0);
    }

    TEST_F (CTextPopupControlEditorTest, TheMenuOpensOnTheScreenThatHoldsTheClick)
    {
        HostMenusSimulation::SetScreens ({ { 0, 0, 768, 1024 }, { 0, 1024, 768, 2048 } });
        Build (kDitherTypes);
        ClickAndReleaseAt (kOnSecondEntry);
        EXPECT_EQ (text (editor->GetLayout().frame), "104 260 152 318");

        // The window moves to the second screen, close to its left edge.
        root->SetPort (nullptr);
        root->SetPort (HostDrawingSimulation::NewPort ("moved", { 100, 990 }));
        // The click keeps its place in the window, at h 50, and only the window has moved: 990 +
        // 50 = 1040 on the screen, which is past the first screen's edge at 1024.
        HostDrawingSimulation::ScriptMouse ({ { true, { 130, 1040 } }, { false, { 130, 1040 } } });
        const HostExt::EventRecord event { 1, 0, 0, kClick, 0 };
        root->HandleMouseDownAt (&event);

        // Again 10 to the right of the click, at 1050, and entirely on the second screen.
        EXPECT_EQ (text (editor->GetLayout().frame), "104 1050 152 1108");
    }

    TEST_F (CTextPopupControlEditorTest, WithoutMemoryForItsRegionOrMenuTheEditorIsRefused)
    {
        // One allocation fails in each pass while the other succeeds, so both halves of a partly
        // initialized editor are covered, and both failures give the same status.
        for (const bool regionFails : { true, false })
        {
            SCOPED_TRACE (regionFails ? "region" : "menu");
            HostDrawingSimulation::SetRegionAllocationFails (regionFails);
            HostMenusSimulation::SetMenuCreationFails (! regionFails);
            // Declared inside the loop so that it is destroyed after its failed Initialize, which
            // must cope with a missing region or menu.
            CTextPopupControlEditor failing;

            EXPECT_EQ (ThrownStatus ([&failing] { failing.Initialize(); }), -7053);
            EXPECT_EQ (failing.GetMenu(), nullptr);
        }

        HostDrawingSimulation::SetRegionAllocationFails (false);
        HostMenusSimulation::SetMenuCreationFails (false);
        // Build is not called in this test, so a menu still alive here could only come from one of
        // the failed editors.
        EXPECT_EQ (HostMenusSimulation::GetLiveMenuCount(), 0u);
    }
}
