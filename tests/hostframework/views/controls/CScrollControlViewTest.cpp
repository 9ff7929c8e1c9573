/*
 * Checks the link between an item list and the two scroll controls it finds by id. Each test
 * builds a small window tree, and initialising the root connects the views: the list's size and
 * its content's size give a control its step count, and the content's position gives its value.
 * After that, setting a value moves the content. Further tests break the link from either side,
 * offer views with the right id but the wrong type, and feed altered resources to the whole
 * arrangement.
 */
#include "views/controls/CItemListView.h"
#include "views/controls/CProcessControlView.h"
#include "views/controls/CScrollControlView.h"

#include "MutationFuzzer.h"
#include "ResourceTestSupport.h"
#include "ThrownStatus.h"
#include "ViewTestSupport.h"
#include "host_extension/DialogItemListBuilder.h"

#include "util/ControlValueConversions.h"

#include <climits>
#include <string>

namespace
{
    using Rect = HostExt::Rect;
    constexpr uint16_t kHorizontal = CScrollControlView::kHorizontal;
    constexpr uint16_t kVertical = CScrollControlView::kVertical;

    /** A window's tree: an item list at `frame` with one child at `content`, and the
        two scroll controls it names as its siblings.
    */
    class CScrollControlViewTest : public ViewTest
    {
    protected:
        // Expects a root without views, and connects nothing: callers initialise the root
        // afterwards, when the list and both controls are in the tree.
        void Build (Rect frame, Rect content)
        {
            auto described = Describe ("!ItemList(('list') (-1 'hscr' 'vscr'))", frame);
            list = dynamic_cast<CItemListView*> (described.get());
            ASSERT_NE (list, nullptr);
            // The root takes over the list next. Releasing it after the check means that a view of
            // the wrong type is still freed by its holder.
            described.release();
            root.AddSubView (list, false);

            item = new CPlugInView();
            item->SetFrameRect (content);
            list->AddSubView (item, false);

            horizontal = AddScrollControl ("hscr");
            vertical = AddScrollControl ("vscr");
        }

        // Hands the control to the root only if it has the right type; otherwise the holder frees
        // it, the test is marked as failed and the caller gets null.
        CScrollControlView* AddScrollControl (const std::string& id)
        {
            auto described = Describe ("!ScrollControl(('" + id + "') (\"\", 1, 0))");
            auto* control = dynamic_cast<CScrollControlView*> (described.get());
            EXPECT_NE (control, nullptr);

            if (control != nullptr)
                root.AddSubView (described.release(), false);

            return control;
        }

        CScrollControlView& Control (uint16_t orientation)   { return orientation == kHorizontal ? *horizontal : *vertical; }

        /** How far the content has moved back past the list's leading edge. */
        int32_t Offset (uint16_t orientation) const
        {
            // Grows as the content moves up or left: a list at top 10 with its content at top -65
            // gives 75.
            const auto& frame = list->GetFrameRect();
            const auto& content = item->GetFrameRect();
            return orientation == kHorizontal ? frame.left - content.left : frame.top - content.top;
        }

        // Owns the views below it. The pointers that follow do not, and are stale after
        // DeleteSubViews until Build sets them again.
        CPlugInView root;
        CItemListView* list = nullptr;
        CPlugInView* item = nullptr;
        CScrollControlView* horizontal = nullptr;
        CScrollControlView* vertical = nullptr;
    };

    /** The list is 100 high and 200 wide. */
    constexpr Rect kFrame { 10, 20, 110, 220 };

    //==============================================================================
    TEST_F (CScrollControlViewTest, StepsAndValueFollowTheContentAsTheViewsConnect)
    {
        struct Case { uint16_t orientation; Rect content; int32_t steps; int32_t value; };
        // Steps are the content size divided by the list size, rounded up: 250 / 100 gives 3, 101
        // / 100 gives 2, and an exact fit gives 1. The value spreads the offset over the full
        // 32-bit range: content of 250 can move by 150, so an offset of 75 is the middle, 0, and
        // 150 is INT32_MAX. Content that cannot move stays at INT32_MIN.
        const Case cases[] =
        {
            { kVertical, { 10, 20, 260, 220 }, 3, INT32_MIN },     // 250 high, at its start
            { kVertical, { -65, 20, 185, 220 }, 3, 0 },            // half way
            { kVertical, { -140, 20, 110, 220 }, 3, INT32_MAX },   // at its end
            { kVertical, { 10, 20, 111, 220 }, 2, INT32_MIN },
            { kVertical, { 10, 20, 110, 220 }, 1, INT32_MIN },     // fits exactly
            { kVertical, { 10, 20, 50, 220 }, 1, INT32_MIN },
            { kHorizontal, { 10, 20, 110, 620 }, 3, INT32_MIN },   // 600 wide
            { kHorizontal, { 10, -180, 110, 420 }, 3, 0 },
            { kHorizontal, { 10, 20, 110, 100 }, 1, INT32_MIN },
        };

        for (const auto& c : cases)
        {
            // Clears the previous case first, or the new list could find an old scroll control
            // with the same id.
            root.DeleteSubViews();
            Build (kFrame, c.content);
            ASSERT_EQ (root.Initialize(), 0);
            auto& control = Control (c.orientation);
            EXPECT_EQ (control.GetScrolledView(), list);
            EXPECT_EQ (control.GetOrientation(), c.orientation);
            EXPECT_EQ (control.GetNumSteps(), c.steps) << c.content.top << " " << c.content.left;
            EXPECT_EQ (control.GetValue(), c.value) << c.content.top << " " << c.content.left;
        }
    }

    TEST_F (CScrollControlViewTest, AValueScrollsTheContentToAnOffsetWithinRange)
    {
        for (const uint16_t orientation : { kVertical, kHorizontal })
        {
            root.DeleteSubViews();
            Build (kFrame, orientation == kVertical ? Rect { 10, 20, 260, 220 } : Rect { 10, 20, 110, 620 });
            root.Initialize();
            auto& control = Control (orientation);
            // How far the content can move is its size less that of the list: 250 - 100 and 600 -
            // 200.
            const int32_t maxOffset = orientation == kVertical ? 150 : 400;

            // Jumps between the ends on purpose: the offset must follow from the value alone and
            // not from where the content stood before. The values next to the limits would expose
            // an overflow.
            for (const int32_t value : { INT32_MAX, INT32_MIN, 0, -1, 1, INT32_MAX - 1, INT32_MIN + 1, 123456789, -987654321 })
            {
                control.SetValue (value);
                // The exact value is kept even though many values share one pixel offset; it is
                // not recomputed from the rounded position.
                EXPECT_EQ (control.GetValue(), value);
                EXPECT_EQ (Offset (orientation), ControlValueToLong (value, 0, maxOffset)) << value;
                EXPECT_GE (Offset (orientation), 0);
                EXPECT_LE (Offset (orientation), maxOffset);
            }

            // The middle of three pages is the middle of the content; the other axis stays.
            control.SetStep (1);
            // Steps run from 0 to 2, so step 1 is the value 0 and half the way: 75 down or 200
            // across.
            EXPECT_EQ (Offset (orientation), maxOffset / 2);
            EXPECT_EQ (Offset (orientation == kVertical ? kHorizontal : kVertical), 0);
        }
    }

    TEST_F (CScrollControlViewTest, ContentThatFitsOrAListOfNoSizeScrollsNothing)
    {
        struct Case { Rect frame; Rect content; };
        // In the cases without height or width the content is larger than the list, yet the answer
        // is one step: a division by the list's size has to be avoided there.
        const Case cases[] =
        {
            { kFrame, { 10, 20, 60, 120 } },
            { { 10, 20, 10, 220 }, { 10, 20, 260, 120 } },   // no height, content 250 high
            { { 10, 20, 110, 20 }, { 10, 20, 60, 620 } },    // no width, content 600 wide
            { { 10, 20, 10, 20 }, { 10, 20, 10, 20 } },      // nothing at all
        };

        for (const auto& c : cases)
        {
            root.DeleteSubViews();
            Build (c.frame, c.content);
            ASSERT_EQ (root.Initialize(), 0);

            for (auto* control : { horizontal, vertical })
            {
                EXPECT_EQ (control->GetNumSteps(), 1);
                EXPECT_EQ (control->GetValue(), INT32_MIN);
                // The control accepts and keeps the value; the content's position, checked after
                // the loop, must not change.
                control->SetValue (INT32_MAX);
                EXPECT_EQ (control->GetValue(), INT32_MAX);
            }

            EXPECT_EQ (item->GetFrameRect().top, c.content.top);
            EXPECT_EQ (item->GetFrameRect().left, c.content.left);
        }
    }

    /** A first item 20 pixels inside the list, as most dialogs have it: the margin
        scrolls with the content, which opens unscrolled and scrolls from its own
        start to its end.
    */
    TEST_F (CScrollControlViewTest, AMarginBeforeTheFirstItemOpensAndScrollsWithTheContent)
    {
        // The list starts at 10 and the item at 30, a margin of 20. Counted from the list's edge
        // the content is 300 - 10 = 290 high, which makes 3 steps. Measured from the item alone
        // the offset would be 10 - 30 = -20, outside the range.
        Build (kFrame, { 30, 20, 300, 220 });
        ASSERT_NO_THROW (root.Initialize());
        EXPECT_EQ (vertical->GetNumSteps(), 3) << "290 of content with its margin in a view of 100";
        EXPECT_EQ (vertical->GetValue(), INT32_MIN);

        // The way to go is 290 - 100 = 190, which takes the item's bottom from 300 to 110, the
        // bottom of the list.
        vertical->SetValue (INT32_MAX);
        EXPECT_EQ (item->GetFrameRect().bottom, kFrame.bottom) << "the content's end in view";
        vertical->SetValue (INT32_MIN);
        EXPECT_EQ (item->GetFrameRect().top, 30) << "back at the start, margin and all";

        // Connecting again where the content stands keeps the margin it had.
        root.DisconnectViews();
        root.ConnectViews();
        // The item is back at 30, so the second connection must again count the 20 in front of it
        // as content.
        EXPECT_EQ (vertical->GetNumSteps(), 3);
        EXPECT_EQ (vertical->GetValue(), INT32_MIN);
    }

    /** The list and its scroll controls point at each other: whichever goes first
        unlinks itself, so the other never reaches it (ASan sees any read).
    */
    TEST_F (CScrollControlViewTest, AListThatGoesFirstIsForgottenByItsScrollControls)
    {
        // Content of 250 by 600 is larger than the list both ways, so both controls have something
        // to scroll.
        Build (kFrame, { 10, 20, 260, 620 });
        root.Initialize();
        // Taken out of the tree before it is deleted, since the root would otherwise delete it
        // again.
        root.RemoveSubView (list);
        delete list;
        EXPECT_EQ (vertical->GetScrolledView(), nullptr);
        EXPECT_EQ (horizontal->GetScrolledView(), nullptr);
        // Setting a value now must do nothing to the content, as the item was deleted along with
        // the list.
        vertical->SetValue (INT32_MAX);
    }

    TEST_F (CScrollControlViewTest, AScrollControlThatGoesFirstIsForgottenByItsList)
    {
        Build (kFrame, { 10, 20, 260, 620 });
        root.Initialize();
        root.RemoveSubView (vertical);
        delete vertical;
        // Losing one control leaves the list's link to the other in place.
        EXPECT_EQ (horizontal->GetScrolledView(), list);
        // Here the list lets go of its controls, and must touch the remaining one and not the
        // deleted one.
        root.DisconnectViews();
        EXPECT_EQ (horizontal->GetScrolledView(), nullptr);
    }

    TEST_F (CScrollControlViewTest, ContentOfNegativeSizeIsRefused)
    {
        // The top is 300 and the bottom 30, so the height is -270. The status comes as an
        // exception from connecting the views, not as a return value.
        Build (kFrame, { 300, 20, 30, 220 });
        EXPECT_EQ (ThrownStatus ([this] { root.Initialize(); }), -7400);
    }

    TEST_F (CScrollControlViewTest, DisconnectedControlsKeepTheirValueAndScrollNothing)
    {
        Build (kFrame, { 10, 20, 260, 620 });
        root.Initialize();
        root.DisconnectViews();

        for (auto* control : { horizontal, vertical })
        {
            EXPECT_EQ (control->GetScrolledView(), nullptr);
            control->SetValue (INT32_MAX);
            EXPECT_EQ (control->GetValue(), INT32_MAX);
            // The last step count stays as well: 250 / 100 and 600 / 200 both gave 3.
            EXPECT_EQ (control->GetNumSteps(), 3);
        }

        EXPECT_EQ (Offset (kVertical), 0);
        EXPECT_EQ (Offset (kHorizontal), 0);
    }

    TEST_F (CScrollControlViewTest, TheNearestViewWithTheIdScrollsOnlyWhenItIsAScrollControl)
    {
        // The list sits in a group; the group holds a value view named 'vscr' and a
        // plain view named 'hscr', and the window real scroll controls of both names.
        auto* group = new CPlugInView();
        // The group stands between list and window, so its views are met before the window's in a
        // search that goes outwards.
        root.AddSubView (group, false);
        auto described = Describe ("!ItemList(('list') (-1 'hscr' 'vscr'))", kFrame);
        list = dynamic_cast<CItemListView*> (described.release());
        ASSERT_NE (list, nullptr);
        group->AddSubView (list, false);
        item = new CPlugInView();
        item->SetFrameRect ({ 10, 20, 260, 620 });
        list->AddSubView (item, false);

        auto* notScroll = new CProcessControlView();
        notScroll->SetId (0x76736372);   // 'vscr'
        // A value that connecting would overwrite if this view were taken for a scroll control; it
        // is checked again after disconnecting.
        notScroll->SetValue (5);
        auto* plain = new CPlugInView();
        plain->SetId (0x68736372);       // 'hscr'
        group->AddSubView (notScroll, false);
        group->AddSubView (plain, false);
        horizontal = AddScrollControl ("hscr");
        vertical = AddScrollControl ("vscr");

        // Connecting succeeds without any link. The search ends at the nearest view with the id,
        // whatever its type, and does not go on to the real controls in the window.
        ASSERT_EQ (root.Initialize(), 0);
        EXPECT_EQ (horizontal->GetScrolledView(), nullptr);
        EXPECT_EQ (vertical->GetScrolledView(), nullptr);
        EXPECT_EQ (notScroll->GetValue(), 5);
        EXPECT_EQ (notScroll->GetProcessControlIndex(), 0);
        EXPECT_EQ (notScroll->GetNumSteps(), 1);
        root.DisconnectViews();
        EXPECT_EQ (notScroll->GetValue(), 5);

        // With the pretenders gone, the window's controls are found.
        group->RemoveSubView (notScroll);
        group->RemoveSubView (plain);
        delete notScroll;
        delete plain;
        // Connecting repeats the search by id, and with no match left in the group it reaches the
        // window.
        root.ConnectViews();
        EXPECT_EQ (horizontal->GetScrolledView(), list);
        EXPECT_EQ (vertical->GetScrolledView(), list);
    }

    //==============================================================================
    /** A window's item list holding a scrolled item list, its scroll controls and a
        value view, built from mutated resources: each builds or is refused with a
        status, and the sanitizers see any fault of the connection.
    */
    TEST_F (CScrollControlViewTest, MutatedListsOfScrolledContentBuildOrAreRefused)
    {
        using Builder = HostExtensionSimulation::DialogItemListBuilder;
        // Two nested lists: the outer resource gets altered, while the inner one stays as built
        // and is named by id 301 in the outer one's text.
        constexpr int16_t kOuterId = 300, kInnerId = 301;
        constexpr uint32_t kPatternType = 0x70706174;   // 'ppat': the plates' patterns, found at once
        // The first item alone, 250 by 600, exceeds the 100 by 200 frame of the list that shows
        // it, so the unaltered input scrolls both ways.
        const auto inner = Builder().Add (Builder::kPlain, { 0, 0, 250, 600 }).Add (Builder::kPlain, { 40, 40, 60, 60 }).Build (kInnerId);
        const auto outer = Builder().Add (Builder::kStaticText, { 10, 20, 110, 220 }, "!ItemList(('list') (301 'hscr' 'vscr'))")
                                    .Add (Builder::kStaticText, { 120, 20, 130, 220 }, "!ScrollControl(('hscr') (\"\", 1, 0))")
                                    .Add (Builder::kStaticText, { 10, 230, 110, 240 }, "!ScrollControl(('vscr') (\"v\", 4, -5, 9))")
                                    .Add (Builder::kStaticText, { 0, 0, 5, 5 }, "!ProcessControl(('gain') (\"Gain\", 5, 0, 7))");
        const auto bytes = outer.GetBytes();
        const std::vector<std::string> corpus = { std::string (bytes.begin(), bytes.end()) };

        MutationFuzzer::Options options;
        options.inputs = MutationFuzzer::inputsForThisBuild (100000);
        options.maxSize = 512;
        // Pieces of the description text let altered inputs get past the parser more often. The
        // two-byte strings are given a length because the last contains a zero byte, which would
        // otherwise end it.
        options.dictionary = { "!", "(", ")", "'hscr'", "'vscr'", "\"", "ScrollControl", "ProcessControl", std::string ("\xff\x7f", 2),
                               std::string ("\x80\x00", 2) };

        // Counted so that the test cannot pass by having every input refused, or by building trees
        // in which nothing connects.
        long built = 0, connected = 0;
        const auto result = MutationFuzzer::run (corpus, [&] (std::string_view input)
        {
            // The resources are set anew for each input, so one altered list does not carry over
            // to the next run.
            UsePlugInResources ({ { 0x4449544C, kOuterId, std::vector<uint8_t> (input.begin(), input.end()) }, inner,
                                  { kPatternType, 1001, { 1 } }, { kPatternType, 1002, { 2 } } });
            // Local to the run: it owns the outer list once that is added, so the tree is also
            // freed when building throws halfway.
            CPlugInView window;
            auto* outerList = new CItemListView();
            outerList->SetDitlId (kOuterId);
            window.AddSubView (outerList, false);

            try
            {
                outerList->Initialize();
                window.Initialize();
                // Reached when neither call threw, so it counts complete trees only.
                ++built;

                // Every scroll control scrolls within its content, whatever the geometry.
                for (auto* view = outerList->GetFirstSubView(); view != nullptr; view = view->GetNextSibling())
                    if (auto* control = dynamic_cast<CScrollControlView*> (view))
                    {
                        // An altered id or type may leave a control without a list. That is
                        // allowed, and the values below are set on it all the same.
                        connected += control->GetScrolledView() != nullptr ? 1 : 0;

                        for (const int32_t value : { INT32_MAX, INT32_MIN, 0 })
                            control->SetValue (value);
                    }

                // Unlinks the views while all of them still exist; destroying the window
                // afterwards covers the other order of events for inputs that threw.
                window.DisconnectViews();
            }
            catch (const CEngineError& error)
            {
                // A refusal must carry one of these two statuses. An exception of another type is
                // not caught here and leaves the run.
                ASSERT_TRUE (error.GetStatus() == -7400 || error.GetStatus() == -7053) << error.GetStatus();
            }
        }, options);

        EXPECT_EQ (result.inputsRun, options.inputs);
        EXPECT_GT (built, 0);
        EXPECT_GT (connected, 0);
    }
}
