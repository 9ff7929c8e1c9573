/*
 * Tests how a pop-up menu is placed on a screen, scrolled and given its arrows. PlaceList and
 * PlaceView set the layout's items, frame and arrows from a wished rectangle; GetScrollStep turns
 * a mouse position into a step, ScrollItems applies a step and reports whether the strips changed,
 * and DrawArrows paints them. The placement tests run tables of cases that compare rectangles as
 * text, while the tests of ScrollItems and DrawArrows also read the recorded drawing calls, so
 * they empty that record after their set-up.
 */
#include "views/editors/PopupMenuLayout.h"

#include "host_extension/HostDrawingSimulation.h"
#include "host_extension/HostMenusSimulation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
    using Rect = HostExt::Rect;
    using Point = HostExt::Point;

    std::string text (const Rect& r)
    {
        return std::to_string (r.top) + " " + std::to_string (r.left) + " " + std::to_string (r.bottom) + " " + std::to_string (r.right);
    }

    constexpr Rect kScreen { 0, 0, 768, 1024 };

    class PopupMenuLayoutTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            HostDrawingSimulation::Reset();
            HostMenusSimulation::Reset();
        }
    };

    // A list's wished rectangle and click, and where it must end up: the whole list, the frame the
    // menu takes on the screen, and the frame less its arrow strips.
    struct ListCase
    {
        const char* name;
        Rect items;
        Point where;
        const char* placedItems;
        const char* frame;
        const char* visible;
        // One bit for a side: in the table 1 goes with a strip at the bottom, 3 with strips at the
        // top and bottom, and 4 with one on the right.
        uint16_t arrows;
    };

    // The screen less its margin runs from (5, 5) to (763, 1019).
    TEST_F (PopupMenuLayoutTest, AListIsPlacedOnTheScreenWithArrowsWhereItRunsBeyond)
    {
        // A short list is pushed back whole: past the right edge, 1060 goes to 1019, so 1000
        // becomes 959. The one from -90 to 870 keeps its place, and its frame gives 12 pixels to a
        // strip on each side where rows are hidden: 5 to 763 leaves 17 to 751. The wide list that
        // starts at 600 hides nothing on the left, so it has a right strip alone.
        const ListCase cases[] = {
            { "short, mid-screen",     { 300, 410, 348, 470 }, { 310, 400 }, "300 410 348 470", "300 410 348 470", "300 410 348 470", 0 },
            { "past the right edge",   { 300, 1000, 348, 1060 }, { 310, 990 }, "300 959 348 1019", "300 959 348 1019", "300 959 348 1019", 0 },
            { "past the left edge",    { 300, -20, 348, 40 }, { 310, 1 }, "300 5 348 65", "300 5 348 65", "300 5 348 65", 0 },
            { "past the top",          { -10, 400, 38, 460 }, { 1, 390 }, "5 400 53 460", "5 400 53 460", "5 400 53 460", 0 },
            { "past the bottom",       { 740, 400, 788, 460 }, { 750, 390 }, "715 400 763 460", "715 400 763 460", "715 400 763 460", 0 },
            { "taller than the screen", { -90, 410, 870, 470 }, { 400, 400 }, "-90 410 870 470", "5 410 763 470", "17 410 751 470", 3 },
            { "tall, opened near the bottom", { 730, 410, 1690, 470 }, { 740, 400 }, "541 410 1501 470", "541 410 763 470", "541 410 751 470", 1 },
            { "clicked in the bottom margin", { 756, 410, 804, 470 }, { 766, 400 }, "700 410 748 470", "700 410 748 470", "700 410 748 470", 0 },
            { "wider than the screen", { 300, 600, 348, 1700 }, { 310, 590 }, "300 600 348 1700", "300 5 348 1019", "300 5 348 1007", 4 },
            { "wider and off the screen", { 300, 1100, 348, 2200 }, { 310, 1010 }, "300 5 348 1105", "300 5 348 1019", "300 5 348 1007", 4 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            PopupMenuLayout layout;
            layout.PlaceList (c.items, kScreen, c.where);
            EXPECT_EQ (text (layout.items), c.placedItems);
            EXPECT_EQ (text (layout.frame), c.frame);
            EXPECT_EQ (text (layout.visible), c.visible);
            EXPECT_EQ (layout.arrows, c.arrows);
        }
    }

    /** The bottom quarter is the screen's own, also on a screen above the main one,
        whose coordinates are all negative: there a tall list opens upwards just as
        it does on the main screen, 768 pixels lower.
    */
    TEST_F (PopupMenuLayoutTest, ATallListOpensUpwardsNearTheBottomOfAnyScreen)
    {
        // shift moves the main screen's numbers to the other screen: the list's top 730 becomes
        // -38 and its expected top 541 becomes -227.
        const struct { const char* name; Rect screen; int16_t shift; } screens[] = {
            { "main screen", kScreen, 0 },
            { "screen above", { -768, 0, 0, 1024 }, -768 },
        };

        for (const auto& s : screens)
        {
            SCOPED_TRACE (s.name);
            const auto by = [&s] (int16_t v) { return static_cast<int16_t> (v + s.shift); };
            const auto shifted = [&s] (int top, int left, int bottom, int right)
            {
                return std::to_string (top + s.shift) + " " + std::to_string (left) + " " + std::to_string (bottom + s.shift) + " " + std::to_string (right);
            };

            PopupMenuLayout layout;
            layout.PlaceList ({ by (730), 410, by (1690), 470 }, s.screen, { by (740), 400 });
            EXPECT_EQ (text (layout.items), shifted (541, 410, 1501, 470));
            EXPECT_EQ (text (layout.frame), shifted (541, 410, 763, 470));
            EXPECT_EQ (layout.arrows, 1);
        }
    }

    struct QuarterCase
    {
        const char* name;
        Rect screen;
        Rect items;
        Point where;
        const char* placedItems;
        const char* frame;
    };

    /** A list opens upwards when the room below its frame's top, 4 times over, is
        less than the screen's height less its bottom margin (763 on the main
        screen), and only when its rows run on below the screen. A list wider than
        the screen is not moved onto it, so that its height alone decides.
    */
    TEST_F (PopupMenuLayoutTest, AListOpensUpwardsOnlyFromTheBottomQuarterAndOnlyWhenItRunsOnBelow)
    {
        // From 573 to 763 there is room for 190, and 4 * 190 = 760 is less than 763, so the list
        // moves up; from 572 it is 4 * 191 = 764, so it stays. On the screen 769 high the limit is
        // 764, and 764 is not less than 764. The last two cases share a top in the quarter and
        // differ by one pixel below the margin.
        const QuarterCase cases[] = {
            { "190 below: in the quarter",  kScreen, { 573, 410, 1533, 470 }, { 580, 400 }, "384 410 1344 470", "384 410 763 470" },
            { "191 below: above it",        kScreen, { 572, 410, 1532, 470 }, { 580, 400 }, "572 410 1532 470", "572 410 763 470" },
            { "on the quarter's edge",      { 0, 0, 769, 1024 }, { 573, 410, 1533, 470 }, { 580, 400 }, "573 410 1533 470", "573 410 764 470" },
            { "rows that end at the margin", kScreen, { 573, 10, 763, 1110 }, { 580, 1 }, "573 10 763 1110", "573 5 763 1019" },
            { "rows one beyond it",         kScreen, { 573, 10, 764, 1110 }, { 580, 1 }, "384 10 575 1110", "384 5 763 1019" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            PopupMenuLayout layout;
            layout.PlaceList (c.items, c.screen, c.where);
            EXPECT_EQ (text (layout.items), c.placedItems);
            EXPECT_EQ (text (layout.frame), c.frame);
        }
    }

    struct ViewCase
    {
        const char* name;
        Rect items;
        const char* placedItems;
        const char* frame;
        uint16_t arrows;
    };

    TEST_F (PopupMenuLayoutTest, ADialogIsShownWhereItMeetsTheScreenAndItsFrameGrowsToItsSize)
    {
        // A dialog that meets the screen keeps its place and the frame makes up the size: from -50
        // to 150 the screen shows 5 to 150, so the frame runs on to 205 to be 200 high, and an
        // arrow tells of the hidden top. The one wholly beside the screen is moved onto it
        // instead, from 1100 to 719, and needs no arrows.
        const ViewCase cases[] = {
            { "on the screen",          { 100, 100, 300, 400 }, "100 100 300 400", "100 100 300 400", 0 },
            { "partly above",           { -50, 100, 150, 400 }, "-50 100 150 400", "5 100 205 400", PopupMenuLayout::kArrowUp },
            { "partly left",            { 100, -50, 300, 250 }, "100 -50 300 250", "100 5 300 305", PopupMenuLayout::kArrowLeft },
            { "partly below and right", { 700, 900, 900, 1200 }, "700 900 900 1200", "563 719 763 1019",
              PopupMenuLayout::kArrowDown | PopupMenuLayout::kArrowRight },
            { "taller than the screen", { -100, 100, 900, 400 }, "-100 100 900 400", "5 100 763 400",
              PopupMenuLayout::kArrowUp | PopupMenuLayout::kArrowDown },
            { "beside the screen",      { 100, 1100, 300, 1400 }, "100 719 300 1019", "100 719 300 1019", 0 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            PopupMenuLayout layout;
            layout.PlaceView (c.items, kScreen);
            EXPECT_EQ (text (layout.items), c.placedItems);
            EXPECT_EQ (text (layout.frame), c.frame);
            EXPECT_EQ (layout.arrows, c.arrows);
        }
    }

    TEST_F (PopupMenuLayoutTest, TheScreenIsTheOneUnderThePoint)
    {
        HostMenusSimulation::SetScreens ({ kScreen, { 0, 1024, 900, 2304 } });
        Rect screen {};

        ASSERT_TRUE (PopupMenuLayout::FindScreen ({ 850, 1500 }, &screen));
        EXPECT_EQ (text (screen), "0 1024 900 2304");
        ASSERT_TRUE (PopupMenuLayout::FindScreen ({ 100, 100 }, &screen));
        EXPECT_EQ (text (screen), "0 0 768 1024");
        // A point names v first: 800 is below the first screen, and h 100 is left of the second,
        // though 800 would be within its height.
        EXPECT_FALSE (PopupMenuLayout::FindScreen ({ 800, 100 }, &screen));
        EXPECT_FALSE (PopupMenuLayout::FindScreen ({ -1, 100 }, &screen));
    }

    // itemsBottom sets how much of the list, whose top is -90, is hidden below; a positive dv
    // moves the items down and uncovers rows above.
    struct ScrollCase
    {
        const char* name;
        int16_t itemsBottom;
        Point where;
        bool scrolls;
        int16_t dv;
        bool pause;
    };

    TEST_F (PopupMenuLayoutTest, TheScrollStepIsAtMost16PixelsAndPausesOnlyOnTheStrip)
    {
        // The strips lie at 5 to 17 and 751 to 763. Beyond the frame but still in the zone the
        // list scrolls by the same step without a pause. With the bottom at 770 just 7 pixels are
        // hidden, so the step is -7 and not -16.
        const ScrollCase cases[] = {
            { "inside the visible area",  870, { 400, 440 }, false, 0, true },
            { "on the upper strip",       870, { 10, 440 }, true, 16, true },
            { "above the menu",           870, { 2, 440 }, true, 16, false },
            { "on the lower strip",       870, { 755, 440 }, true, -16, true },
            { "below the menu",           870, { 765, 440 }, true, -16, false },
            { "the last few pixels",      770, { 755, 440 }, true, -7, true },
            { "outside the zone",         870, { 400, 600 }, false, 0, true },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            PopupMenuLayout layout;
            layout.PlaceList ({ -90, 410, c.itemsBottom, 470 }, kScreen, { 400, 400 });
            const Rect zone { 0, 410, 768, 470 };
            // 99 and false are values the call must overwrite: dh is expected to be 0, and pause
            // to be true even where nothing scrolls.
            int16_t dh = 99, dv = 99;
            bool pause = false;

            EXPECT_EQ (layout.GetScrollStep (c.where, zone, &dh, &dv, &pause), c.scrolls);
            EXPECT_EQ (dh, 0);
            EXPECT_EQ (dv, c.dv);
            EXPECT_EQ (pause, c.pause);
        }
    }

    TEST_F (PopupMenuLayoutTest, ScrollingMovesTheItemsAndTheirPixelsAndReportsAChangeOfStrips)
    {
        auto* port = HostDrawingSimulation::NewPort ("menu");
        HostExt::SetPort (port);
        auto* region = HostExt::NewRgn();
        PopupMenuLayout layout;
        layout.PlaceList ({ -90, 410, 870, 470 }, kScreen, { 400, 400 });
        HostDrawingSimulation::TakeCalls();
        Rect exposed {};

        // The rows move down 16, so the gap opens at the top of the visible part, 17 to 33. Rows
        // are still hidden above and below, hence no change of strips.
        EXPECT_FALSE (layout.ScrollItems (0, 16, region, &exposed));
        EXPECT_EQ (text (layout.items), "-74 410 886 470");
        EXPECT_EQ (text (exposed), "17 410 33 470");
        EXPECT_EQ (HostDrawingSimulation::TakeCalls(), std::vector<std::string> ({ "ScrollRect 17 410 751 470 by 0 16", "GetRegionBounds" }));

        // 79 more brings the top from -74 to 5, the frame's own top. Nothing is hidden above now,
        // so the upper strip goes and its 12 pixels join the visible part.
        EXPECT_TRUE (layout.ScrollItems (0, 79, region, &exposed));
        EXPECT_EQ (layout.arrows, PopupMenuLayout::kArrowDown);
        EXPECT_EQ (text (layout.visible), "5 410 751 470");
        HostExt::DisposeRgn (region);
    }

    TEST_F (PopupMenuLayoutTest, OnlyTheStripsInTheUpdateAreaAreErasedAndGetTheirArrowPointingOutwards)
    {
        HostExt::SetPort (HostDrawingSimulation::NewPort ("menu"));
        PopupMenuLayout layout;
        layout.PlaceList ({ -90, 410, 870, 470 }, kScreen, { 400, 400 });
        HostDrawingSimulation::TakeCalls();

        // The area from 700 to 768 meets the lower strip alone. Its arrow starts at the tip, 3
        // pixels above the frame's end at 763 and midway between 410 and 470; the base lies 6
        // pixels higher, so it points down.
        layout.DrawArrows ({ 700, 0, 768, 1024 });

        EXPECT_EQ (HostDrawingSimulation::TakeCalls(), std::vector<std::string> ({
            "EraseRect 751 410 763 470 colour ffff ffff ffff pattern 0", "OpenPoly", "MoveTo 440 760", "Line 6 -6", "Line -12 0",
            "Line 6 6", "ClosePoly", "FillPoly black", "KillPoly" }));

        layout.DrawArrows (layout.frame);
        const auto calls = HostDrawingSimulation::TakeCalls();
        // Nine calls for each strip, the upper one first. Its tip is at 8 and its base 6 pixels
        // lower, so it points up.
        ASSERT_EQ (calls.size(), 18u);
        EXPECT_EQ (calls[0], "EraseRect 5 410 17 470 colour ffff ffff ffff pattern 0");
        EXPECT_EQ (calls[2], "MoveTo 440 8");
        EXPECT_EQ (calls[3], "Line 6 6");
    }
}
