/*
 * Exercises the base view class: the tree of sub views, hit testing, the drawing bracket, colours,
 * redraws put off under a pop-up, keyboard focus and mouse tracking. Views that log what reaches
 * them form a tree under one root, and a test compares that log, or the simulated host's record of
 * drawing calls, with what it expects. The covered rect and the process group belong to the class
 * and not to a view, so the fixture resets them around each test. A tree draws only once its root
 * has a port, and clicks set the focus only once the root is active.
 */
#include "views/base/CPlugInView.h"

#include "process/CProcessGroupInterface.h"
#include "util/ErrorChecks.h"

#include "host_extension/HostDrawingSimulation.h"
#include "host_extension/HostExtensionSimulation.h"

#include "ThrownStatus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
    using Rect = HostExt::Rect;
    using Log = std::vector<std::string>;

    // Shared by all logging views, so it shows the order of calls across a whole tree. Tests clear
    // it just before the step they look at.
    Log viewLog;

    // Writes top, left, bottom, right, the order in which the Rect literals below are given too.
    std::string text (const Rect& r)
    {
        return std::to_string (r.top) + " " + std::to_string (r.left) + " " + std::to_string (r.bottom) + " " + std::to_string (r.right);
    }

    // The array of five takes only literals of four characters and their closing zero, so a wrong
    // length does not compile. Each character passes through uint8_t, as a negative char would
    // otherwise spread ones over the higher bytes. "same" gives 0x73616D65.
    uint32_t code (const char (&name)[5])
    {
        return (uint32_t (uint8_t (name[0])) << 24) | (uint32_t (uint8_t (name[1])) << 16) | (uint32_t (uint8_t (name[2])) << 8)
             | uint32_t (uint8_t (name[3]));
    }

    /** A view that logs what reaches it, under its name. */
    class CNamedView : public CPlugInView
    {
    public:
        // The view is made clickable at once; a test that needs the opposite calls SetClickable
        // (false) itself.
        CNamedView (std::string viewName, Rect frame, bool wantsFocus = false) : name (std::move (viewName)), focusable (wantsFocus)
        {
            SetFrameRect (frame);
            SetClickable (true);
        }

        void EndEditing (bool accept) override   { viewLog.push_back (name + (accept ? " accept" : " cancel")); }
        void BeginEditing() override              { viewLog.push_back (name + " begin"); }
        bool WantsFocus() override                { return focusable; }

        void HandleKey (int16_t character, bool* handled) override
        {
            viewLog.push_back (name + " key " + std::to_string (character));
            *handled = true;
        }

        void HandleMouseDown (const EventRecord* event) override
        {
            // Logged before the base class runs, since tracking happens inside that call: the
            // mouse line then stands ahead of the paint lines it causes.
            viewLog.push_back (name + " mouse");
            CPlugInView::HandleMouseDown (event);
        }

        void PaintContent (const Rect& area) override
        {
            // Does not call the base class, so these views record their area and draw nothing. The
            // line is written before the failure below, so a failed painting is still logged.
            viewLog.push_back (name + " paint " + text (area));

            if (failsToPaint)
                ThrowIfFalse (0);
        }

        std::string name;
        bool focusable;
        bool failsToPaint = false;
    };

    class CPlugInViewTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            HostDrawingSimulation::Reset();
            HostExtensionSimulation::Reset();
            // Both are static state that a test which ended early could have left pointing at
            // objects now gone.
            CPlugInView::SetCoveredRect (nullptr, nullptr);
            CPlugInView::SetGroup (nullptr);
            viewLog.clear();
            port = HostDrawingSimulation::NewPort ("port");
            // The root gets no port here. Tests that draw call SetPort themselves, and so choose
            // the state the port is in when it is attached.
            root = std::make_unique<CNamedView> ("root", Rect { 0, 0, 200, 300 });
        }

        void TearDown() override
        {
            // The views go first, while the group they may refer to is still set. The group is
            // then cleared because in the tracking tests it is a member of the fixture and dies
            // with it.
            root.reset();
            CPlugInView::SetGroup (nullptr);
        }

        // Without a parent the view goes under the root. The false keeps it directly under the
        // given parent instead of letting its frame pick a deeper one. The tree takes the view,
        // and the returned pointer is only for looking at it.
        CNamedView* add (const std::string& name, Rect frame, bool focusable = false, CPlugInView* parent = nullptr)
        {
            auto* view = new CNamedView (name, frame, focusable);
            (parent != nullptr ? parent : root.get())->AddSubView (view, false);
            return view;
        }

        static std::string nameOf (CPlugInView* view)
        {
            // The cast is unchecked, so this may be used only for trees made up of CNamedView
            // objects.
            return view != nullptr ? static_cast<CNamedView*> (view)->name : "null";
        }

        /** The drawing state a bracket must leave as it found it. */
        struct PortState
        {
            HostExt::GrafPtr current;
            int16_t originH, originV;
            std::vector<std::string> clip;
            std::size_t regions;

            // The region count is compared too, so a bracket that restores the port but forgets a
            // region it allocated does not pass as equal.
            bool operator== (const PortState& o) const
            {
                return current == o.current && originH == o.originH && originV == o.originV && clip == o.clip && regions == o.regions;
            }
        };

        PortState portState() const
        {
            std::vector<std::string> clip;

            // The clip is kept as one text per rect, so two clips are equal only with the same
            // pieces in the same order.
            for (const auto& r : HostDrawingSimulation::GetClip (port))
                clip.push_back (text (r));

            const auto origin = HostDrawingSimulation::GetOrigin (port);
            return { HostDrawingSimulation::GetCurrentPort(), origin.h, origin.v, clip, HostDrawingSimulation::GetLiveRegionCount() };
        }

        HostExt::GrafPtr port = nullptr;
        std::unique_ptr<CNamedView> root;
    };

    //==============================================================================
    TEST_F (CPlugInViewTest, NestingPutsAViewIntoTheInnermostEnclosingViewAndKeepsInsertionOrder)
    {
        // Frames are all in the root's coordinates, not relative to the parent: inner at 20 to 60
        // lies inside box at 10 to 100.
        auto* box = add ("box", { 10, 10, 100, 100 });
        auto* inner = add ("inner", { 20, 20, 60, 60 }, false, box);
        auto* other = add ("other", { 110, 10, 150, 100 });

        // With true the view sinks to the deepest view that contains its frame: 30 to 40 fits in
        // box and then in inner.
        auto* nested = new CNamedView ("nested", { 30, 30, 40, 40 });
        root->AddSubView (nested, true);
        // Overlaps box but reaches 120, past its edge at 100. Overlap is not enough, so the view
        // stays under the root.
        auto* straddling = new CNamedView ("straddling", { 50, 50, 120, 120 });
        root->AddSubView (straddling, true);
        auto* flat = new CNamedView ("flat", { 30, 30, 40, 40 });
        root->AddSubView (flat, false);
        // A null view is ignored and must not show up in the sibling order below.
        root->AddSubView (nullptr, true);

        EXPECT_EQ (nested->GetParent(), inner);
        EXPECT_EQ (straddling->GetParent(), root.get());
        EXPECT_EQ (flat->GetParent(), root.get());
        EXPECT_EQ (nested->GetRootView(), root.get());

        Log order;

        for (auto* child = root->GetFirstSubView(); child != nullptr; child = child->GetNextSibling())
            order.push_back (nameOf (child));

        EXPECT_EQ (order, (Log { "box", "other", "straddling", "flat" }));

        // Removing only unlinks: the parent pointer is cleared and the neighbours are joined. The
        // view then belongs to the caller, who has to delete it.
        root->RemoveSubView (other);
        EXPECT_EQ (other->GetParent(), nullptr);
        EXPECT_EQ (box->GetNextSibling(), straddling);
        delete other;
    }

    TEST_F (CPlugInViewTest, IdSearchChecksALevelBeforeDescendingAndNeverMatchesNone)
    {
        auto* first = add ("first", { 0, 0, 50, 50 });
        auto* deep = add ("deep", { 0, 0, 10, 10 }, false, first);
        auto* second = add ("second", { 60, 0, 100, 50 });
        auto* deeper = add ("deeper", { 0, 0, 5, 5 }, false, deep);
        deep->SetId (code ("same"));
        second->SetId (code ("same"));
        deeper->SetId (code ("down"));

        // A level is searched completely before the search goes deeper. "same" is carried by deep,
        // below the first child, and by second, a direct child, so second is found although deep
        // comes earlier in a plain depth-first walk.
        const struct { uint32_t id; CPlugInView* found; } cases[] = {
            { code ("same"), second },          // a direct child before a deeper view of an earlier sibling
            { code ("down"), deeper },
            { code ("miss"), nullptr },
            { CPlugInView::kNoId, nullptr },    // every unnamed view has 'NONE', and none is found
        };

        for (const auto& c : cases)
            EXPECT_EQ (root->FindSubViewById (c.id), c.found) << c.id;

        // The search covers what lies below a view and not the view itself, so a root does not
        // find its own id.
        root->SetId (code ("root"));
        EXPECT_EQ (root->FindSubViewById (code ("root")), nullptr);
    }

    TEST_F (CPlugInViewTest, HitTestingFindsTheInnermostViewAndTheFirstOfOverlappingSiblings)
    {
        auto* a = add ("a", { 10, 10, 100, 100 });
        add ("b", { 50, 50, 150, 150 });
        add ("a1", { 20, 20, 40, 40 }, false, a);

        // Points are h, v here. The right and bottom edges lie outside a frame: h 300 and v 200
        // miss the root, and 40 40 is just past a1 and hits a. At 60 60 both a and b match, and a
        // wins as the one added first.
        const struct { int16_t h, v; const char* found; } cases[] = {
            { 25, 25, "a1" }, { 60, 60, "a" }, { 120, 120, "b" }, { 5, 5, "root" },
            { 299, 199, "root" }, { 300, 100, "null" }, { 100, 200, "null" }, { 40, 40, "a" },
        };

        // A point is built as v first, then h, so the two are swapped here.
        for (const auto& c : cases)
            EXPECT_EQ (nameOf (root->FindViewAt ({ c.v, c.h })), c.found) << c.h << " " << c.v;
    }

    TEST_F (CPlugInViewTest, TheVisibleRectIsCutByTheClipRectAndEveryAncestor)
    {
        auto* box = add ("box", { 10, 10, 100, 100 });
        // Reaches past box at the bottom and the right, so the visible part is 50 80 100 100: its
        // own top left corner with box's bottom right one.
        auto* child = add ("child", { 50, 80, 150, 120 }, false, box);
        Rect visible {};

        child->GetVisibleRect (&visible);
        EXPECT_EQ (text (visible), "50 80 100 100");

        // The clip rect of an ancestor counts as well. Cutting 50 80 100 100 by 0 0 70 90 leaves
        // 50 80 70 90.
        box->SetClipRect ({ 0, 0, 70, 90 });
        child->GetVisibleRect (&visible);
        EXPECT_EQ (text (visible), "50 80 70 90");

        // The child's clip does not touch its frame at all. An empty result is returned as all
        // zeros, not as a rect with crossed edges.
        child->SetClipRect ({ 0, 0, 10, 10 });
        child->GetVisibleRect (&visible);
        EXPECT_EQ (text (visible), "0 0 0 0");
    }

    TEST_F (CPlugInViewTest, HideParksTheViewFarRightAndShowBringsItBack)
    {
        // Hiding adds 16384 to left and showing takes it off again. A view whose left is 8192 or
        // more counts as hidden already and stays, so hiding twice moves it once: 8191 goes to
        // 24575, still within int16_t, and 8192 is left alone. Showing 9000 gives -7384, while 100
        // was not parked and stays.
        const struct { int16_t left; bool hide; int16_t after; } cases[] = {
            { 0, true, 16384 }, { 8191, true, 24575 }, { 8192, true, 8192 }, { 9000, true, 9000 },
            { 9000, false, -7384 }, { 16384, false, 0 }, { 100, false, 100 },
        };

        for (const auto& c : cases)
        {
            CNamedView view ("v", { 0, c.left, 10, static_cast<int16_t> (c.left + 10) });
            auto* child = new CNamedView ("c", { 0, c.left, 5, static_cast<int16_t> (c.left + 5) });
            view.AddSubView (child, false);

            if (c.hide)
                view.Hide();
            else
                view.Show();

            EXPECT_EQ (view.GetFrameRect().left, c.after) << c.left;
            EXPECT_EQ (child->GetFrameRect().left, c.after) << "the children move along";
        }
    }

    TEST_F (CPlugInViewTest, ExposedStripsOfAMove)
    {
        const Rect old { 10, 10, 30, 40 };
        // Strip A is the band freed above or below, over the full old width; strip B is the one
        // freed at the side. Moved 3 down and 5 right, A is rows 10 to 13, and B is columns 10 to
        // 15 from row 13 on, so no pixel is in both. Along an axis that did not move, the strip
        // has no height or no width. Without any overlap, A is the whole old rect.
        const struct { Rect after; const char* a; const char* b; } cases[] = {
            { { 15, 10, 35, 40 }, "10 10 15 40", "10 10 30 10" },     // down
            { { 5, 10, 25, 40 },  "25 10 30 40", "10 10 30 10" },     // up
            { { 10, 16, 30, 46 }, "10 10 10 40", "10 10 30 16" },     // right
            { { 10, 4, 30, 34 },  "10 10 10 40", "10 34 30 40" },     // left
            { { 13, 15, 33, 45 }, "10 10 13 40", "13 10 30 15" },     // down and right: B starts below A
            { { 7, 5, 27, 35 },   "27 10 30 40", "10 35 27 40" },     // up and left: B ends above A
            { { 50, 50, 70, 80 }, "10 10 30 40", "0 0 0 0" },         // apart: the whole old rect
        };

        for (const auto& c : cases)
        {
            Rect a {}, b {};
            CPlugInView::GetExposedStrips (old, c.after, &a, &b);
            EXPECT_EQ (text (a), c.a) << text (c.after);
            EXPECT_EQ (text (b), c.b) << text (c.after);
        }
    }

    //==============================================================================
    TEST_F (CPlugInViewTest, TheDrawingBracketRefusesWhatItCannotDo)
    {
        // Has no port, so a bracket cannot open, with status -7053. Ending one that was not begun
        // is a different error, -7400.
        CNamedView detached ("detached", { 0, 0, 10, 10 });
        EXPECT_EQ (ThrownStatus ([&] { detached.BeginDrawing (nullptr); }), -7053);
        EXPECT_EQ (ThrownStatus ([&] { detached.EndDrawing(); }), -7400);

        root->SetPort (port);
        const auto before = portState();

        // Brackets nest up to kMaxDrawingDepth, which the check below shows to be 4.
        for (int i = 0; i < CPlugInView::kMaxDrawingDepth; ++i)
            root->BeginDrawing (nullptr);

        // The refused fifth call must not raise the depth, or the four EndDrawing calls below
        // would not bring the port back to its first state.
        EXPECT_EQ (ThrownStatus ([&] { root->BeginDrawing (nullptr); }), -7400);
        EXPECT_EQ (root->GetDrawingDepth(), 4);

        for (int i = 0; i < CPlugInView::kMaxDrawingDepth; ++i)
            root->EndDrawing();

        EXPECT_EQ (portState(), before);

        // Now the bracket fails while it is being set up. What it had changed by then has to be
        // undone, as no EndDrawing will follow. The setting lasts until the next Reset in SetUp.
        HostDrawingSimulation::SetRegionAllocationFails (true);
        EXPECT_EQ (ThrownStatus ([&] { root->BeginDrawing (nullptr); }), -7053);
        EXPECT_EQ (root->GetDrawingDepth(), 0);
        EXPECT_EQ (portState(), before);
    }

    TEST_F (CPlugInViewTest, ABracketDrawsAtTheOriginThePortHadWhenItWasAttached)
    {
        HostExt::SetPort (port);
        HostExt::SetOrigin (10, 20);
        // The root remembers the port's origin, 10 20, at this moment. Later brackets use that
        // origin whatever the port has by then.
        root->SetPort (port);

        // Someone else moves the port's origin between two drawings.
        HostExt::SetOrigin (3, 4);
        root->BeginDrawing (nullptr);
        // Read while the bracket is open, because EndDrawing puts back the foreign origin 3 4.
        const auto inside = HostDrawingSimulation::GetOrigin (port);
        root->EndDrawing();
        const auto after = HostDrawingSimulation::GetOrigin (port);

        EXPECT_EQ (inside.h, 10);
        EXPECT_EQ (inside.v, 20);
        EXPECT_EQ (after.h, 3);
        EXPECT_EQ (after.v, 4);
    }

    TEST_F (CPlugInViewTest, AnErrorInsideABracketLeavesThePortAsItWasAndTheNextBracketWorks)
    {
        auto* child = add ("child", { 10, 10, 50, 50 });
        root->SetPort (port);
        HostExt::SetPort (port);
        // An unusual origin and clip, so that a restore to default values instead of the old ones
        // would show.
        HostExt::SetOrigin (3, 4);
        const Rect clip { 1, 2, 3, 4 };
        HostExt::ClipRect (&clip);
        const auto before = portState();

        child->failsToPaint = true;
        // The child throws while the root's painting is under way, so the error passes through
        // whatever brackets are open, and each has to close on the way out.
        EXPECT_EQ (ThrownStatus ([&] { root->Invalidate (nullptr); }), -7400);
        EXPECT_EQ (root->GetDrawingDepth(), 0);
        EXPECT_EQ (portState(), before);

        child->failsToPaint = false;
        viewLog.clear();
        root->Invalidate (nullptr);
        // A fresh redraw shows that nothing was left half open. The parent paints before its
        // child, which therefore appears on top.
        EXPECT_EQ (viewLog, (Log { "root paint 0 0 200 300", "child paint 10 10 50 50" }));
        EXPECT_EQ (portState(), before);
    }

    TEST_F (CPlugInViewTest, ARefused129thPendingRedrawLeavesThePortAsItWas)
    {
        std::vector<CNamedView*> views;

        // One view more than can be pending, all at the same place, so that a single small cover
        // touches each of them.
        for (int i = 0; i < CPlugInView::kMaxPendingRedraws + 1; ++i)
            views.push_back (add ("v" + std::to_string (i), { 0, 0, 50, 50 }));

        root->SetPort (port);
        HostExt::SetPort (port);
        auto* popup = HostDrawingSimulation::NewPort ("popup");
        const Rect cover { 0, 0, 20, 20 };
        // From here on an Invalidate of a view in the root's port that the cover touches is put on
        // the list of pending redraws.
        CPlugInView::SetCoveredRect (popup, &cover);
        const auto before = portState();

        for (int i = 0; i < CPlugInView::kMaxPendingRedraws; ++i)
            views[static_cast<std::size_t> (i)]->Invalidate (nullptr);

        EXPECT_EQ (CPlugInView::GetPendingRedrawCount(), CPlugInView::kMaxPendingRedraws);
        // The list is full, so the extra view is refused with an error and not silently dropped.
        // The refusal comes in the middle of drawing, which is why depth and port are checked
        // next.
        EXPECT_EQ (ThrownStatus ([&] { views.back()->Invalidate (nullptr); }), -7400);
        EXPECT_EQ (views.back()->GetDrawingDepth(), 0);
        EXPECT_EQ (portState(), before);

        // A view that goes away takes its pending redraw with it.
        root->RemoveSubView (views.front());
        delete views.front();
        // A pending entry refers to its view. If it stayed on the list after the delete, lifting
        // the cover would redraw an object that is gone.
        EXPECT_EQ (CPlugInView::GetPendingRedrawCount(), CPlugInView::kMaxPendingRedraws - 1);
        // Lifting the cover redraws what is pending and empties the list.
        CPlugInView::SetCoveredRect (nullptr, nullptr);
        EXPECT_EQ (CPlugInView::GetPendingRedrawCount(), 0);
    }

    TEST_F (CPlugInViewTest, ACoverInAnotherPortIsSkippedAndTheSkippedViewsAreRedrawnLastFirst)
    {
        auto* a = add ("a", { 0, 0, 50, 50 });
        auto* b = add ("b", { 0, 100, 50, 150 });
        auto* far = add ("far", { 150, 250, 190, 290 });
        root->SetPort (port);
        HostExt::SetPort (port);

        // The cover is given in the current port's coordinates and kept in the screen's.
        auto* popup = HostDrawingSimulation::NewPort ("popup");
        // Spans rows 10 to 30 and columns 10 to 120, so it touches a and b but not far.
        const Rect cover { 10, 10, 30, 120 };
        CPlugInView::SetCoveredRect (popup, &cover);

        HostDrawingSimulation::TakeCalls();
        a->BeginDrawing (nullptr);
        // The clip has to be read between Begin and End, as EndDrawing restores the old one.
        const auto clip = HostDrawingSimulation::GetClip (port);
        a->EndDrawing();
        std::vector<std::string> pieces;

        for (const auto& r : clip)
            pieces.push_back (text (r));

        // What remains of a, 0 0 50 50, is the band above the cover, the band below it and the
        // piece to its left. The cover runs past column 50, so there is no piece to the right.
        EXPECT_EQ (pieces, (std::vector<std::string> { "0 0 10 50", "30 0 50 50", "10 0 30 10" }));

        a->Invalidate (nullptr);
        b->Invalidate (nullptr);
        far->Invalidate (nullptr);
        // A second redraw of a is already pending and adds no entry, so only a and b are counted;
        // far is not covered and draws at once. Nor does the repeat move a to the end: b, added
        // later, is still redrawn first.
        a->Invalidate (nullptr);
        EXPECT_EQ (CPlugInView::GetPendingRedrawCount(), 2);

        viewLog.clear();
        CPlugInView::SetCoveredRect (nullptr, nullptr);
        EXPECT_EQ (viewLog, (Log { "b paint 0 100 50 150", "a paint 0 0 50 50" }));
        EXPECT_EQ (CPlugInView::GetPendingRedrawCount(), 0);

        // Drawing in the pop-up's own port is never cut.
        CNamedView inPopup ("inPopup", { 0, 0, 50, 50 });
        inPopup.SetPort (popup);
        // The same cover lies over this view's frame, but the view draws in the cover's own port,
        // so nothing is held back.
        CPlugInView::SetCoveredRect (popup, &cover);
        inPopup.Invalidate (nullptr);
        EXPECT_EQ (CPlugInView::GetPendingRedrawCount(), 0);
        CPlugInView::SetCoveredRect (nullptr, nullptr);
    }

    TEST_F (CPlugInViewTest, InvalidateDrawsOnlyWithAPortAndInsideTheVisibleRect)
    {
        auto* child = add ("child", { 10, 10, 50, 50 });
        // Without a port on the root, the request is dropped and not kept for later.
        child->Invalidate (nullptr);
        EXPECT_TRUE (viewLog.empty());

        root->SetPort (port);
        const Rect outside { 100, 100, 120, 120 };
        // The child has a port now, but the area and its frame do not meet, so no painting starts.
        child->Invalidate (&outside);
        EXPECT_TRUE (viewLog.empty());

        const Rect part { 0, 0, 20, 20 };
        // Each view gets the area cut to its own frame: 0 0 20 20 for the root, and 10 10 20 20
        // for the child.
        root->Invalidate (&part);
        EXPECT_EQ (viewLog, (Log { "root paint 0 0 20 20", "child paint 10 10 20 20" }));
    }

    TEST_F (CPlugInViewTest, OnlyTheRootErasesWithItsColourAndThePlainPatternAndRestoresTheColour)
    {
        // CNamedView replaces PaintContent with a log line, so plain views are used here to run
        // the class's own painting.
        CPlugInView plain;
        plain.SetFrameRect ({ 0, 0, 20, 30 });
        auto* child = new CPlugInView();
        child->SetFrameRect ({ 5, 5, 15, 15 });
        plain.AddSubView (child, false);
        plain.SetPort (port);
        HostDrawingSimulation::TakeCalls();
        plain.Invalidate (nullptr);

        const auto calls = HostDrawingSimulation::TakeCalls();
        const Log expected { "SetBackColour 8888 8888 8888", "BackPatPlain", "EraseRect 0 0 20 30 colour 8888 8888 8888 pattern 0",
                             "SetBackColour ffff ffff ffff" };
        // Looks for the four calls as one unbroken run, so the colour must be set before the erase
        // and put back to white straight after it. Other calls may come before and after.
        auto at = std::search (calls.begin(), calls.end(), expected.begin(), expected.end());
        EXPECT_NE (at, calls.end());

        // The child shows the root's erase through it and erases nothing of its own.
        const auto erases = [] (const Log& record)
        {
            // Matches only lines that begin with EraseRect.
            return std::count_if (record.begin(), record.end(), [] (const std::string& line) { return line.rfind ("EraseRect", 0) == 0; });
        };

        EXPECT_EQ (erases (calls), 1);
        // Drawn by itself the child still erases nothing, so the single erase above did not merely
        // hide a second one.
        child->Invalidate (nullptr);
        EXPECT_EQ (erases (HostDrawingSimulation::TakeCalls()), 0);
    }

    TEST_F (CPlugInViewTest, TheRootsBackColourShowsThroughEveryViewWhileEachKeepsItsOwnForeColour)
    {
        const auto same = [] (const CPlugInView::Colour& a, const CPlugInView::Colour& b)
        {
            return a.red == b.red && a.green == b.green && a.blue == b.blue;
        };

        auto* child = add ("child", { 10, 10, 20, 20 });
        root->SetBackColor ({ 0x1111, 0x2222, 0x3333 });
        // Given a colour that is not the root's, so the check below can tell which of the two is
        // returned.
        child->SetBackColor ({ 0x9999, 0x9999, 0x9999 });
        child->SetForeColor ({ 0x4444, 0x5555, 0x6666 });

        CPlugInView::Colour colour {};
        child->GetBackColor (&colour);
        EXPECT_TRUE (same (colour, { 0x1111, 0x2222, 0x3333 })) << "a child's own back colour is never used";
        child->GetForeColor (&colour);
        EXPECT_TRUE (same (colour, { 0x4444, 0x5555, 0x6666 }));
        root->GetForeColor (&colour);
        // The fore colour set on the child must not travel up to the root.
        EXPECT_FALSE (same (colour, { 0x4444, 0x5555, 0x6666 }));

        child->SetPressed (true);
        // While pressed, a fixed blue replaces the child's own fore colour.
        child->GetForeColor (&colour);
        EXPECT_TRUE (same (colour, { 0x0000, 0x6666, 0xFFFF })) << "pressed";

        // A root erases with the colour it was given.
        CPlugInView plain;
        plain.SetFrameRect ({ 0, 0, 20, 30 });
        plain.SetBackColor ({ 0x1111, 0x2222, 0x3333 });
        plain.SetPort (port);
        HostDrawingSimulation::TakeCalls();
        plain.Invalidate (nullptr);
        const auto calls = HostDrawingSimulation::TakeCalls();
        EXPECT_NE (std::find (calls.begin(), calls.end(), "EraseRect 0 0 20 30 colour 1111 2222 3333 pattern 0"), calls.end());
    }

    TEST_F (CPlugInViewTest, AViewsOwnBackgroundPatternIsUsedForTheEraseAndThePortGetsItsOwnBack)
    {
        struct CPatternedView : public CPlugInView
        {
            // The class asks for the pattern through this virtual call, so an override is enough
            // to change the erase.
            HostExt::PixPatHandle GetBackgroundPattern() override { return pattern; }
            HostExt::PixPatHandle pattern = nullptr;
        };

        CPatternedView view;
        view.SetFrameRect ({ 0, 0, 20, 30 });
        HostExt::SetPort (port);
        view.pattern = HostExt::NewPixPat();
        view.SetPort (port);
        HostDrawingSimulation::TakeCalls();
        view.Invalidate (nullptr);

        const auto calls = HostDrawingSimulation::TakeCalls();
        // -1 is what the record shows for this pattern, made by NewPixPat and not loaded by an id;
        // 0 stands for the plain one.
        EXPECT_NE (std::find (calls.begin(), calls.end(), "EraseRect 0 0 20 30 colour 8888 8888 8888 pattern -1"), calls.end());
        EXPECT_EQ (HostDrawingSimulation::GetBackPatternId (port), 0);

        // The copy that kept the port's pattern is gone with the bracket; only the view's own is left.
        EXPECT_EQ (HostDrawingSimulation::GetLivePatternCount(), 1u);
        // The view only lends out its pattern and does not dispose of it, so the test has to.
        HostExt::DisposePixPat (view.pattern);
    }

    //==============================================================================
    TEST_F (CPlugInViewTest, KeysGoToTheFocusViewAndMoveTheFocus)
    {
        enum { none = -1 };
        // The numbers for focus are places in the trimmed list f0, f1, f3, so 2 means f3. Enter
        // accepts and starts again in the same view, while Return and Escape end the edit. Tab
        // accepts, then begins in the next sibling that wants the focus and is clickable, wrapping
        // at both ends; with shift it goes backwards.
        const struct { int focus; uint8_t key; uint16_t modifiers; Log log; int focusAfter; bool handled; } cases[] = {
            { none, 'a', 0, {}, none, false },
            { 1, 27, 0, { "f1 cancel" }, none, true },                              // Escape
            { 1, 13, 0, { "f1 accept" }, none, true },                              // Return
            { 1, 3, 0, { "f1 accept", "f1 begin" }, 1, true },                      // Enter keeps editing
            { 1, 'x', 0, { "f1 key 120" }, 1, true },
            { 0, 9, 0, { "f0 accept", "f1 begin" }, 1, true },                      // Tab skips the view that is not clickable
            { 1, 9, 0, { "f1 accept", "f3 begin" }, 2, true },
            { 2, 9, 0, { "f3 accept", "f0 begin" }, 0, true },                      // ... and wraps round
            { 0, 9, CPlugInView::kShiftKey, { "f0 accept", "f3 begin" }, 2, true }, // shift-Tab from the first lands on the last
            { 2, 9, CPlugInView::kShiftKey, { "f3 accept", "f1 begin" }, 1, true },
        };

        std::vector<CNamedView*> views {
            add ("f0", { 0, 0, 10, 10 }, true), add ("f1", { 0, 20, 10, 30 }, true),
            add ("f2", { 0, 40, 10, 50 }, true), add ("plain", { 0, 60, 10, 70 }), add ("f3", { 0, 80, 10, 90 }, true) };
        views[2]->SetClickable (false);
        // The higher place is erased first, so that place 2 is still f2 when the next line removes
        // it. Both views stay in the tree, where Tab has to pass over them.
        views.erase (views.begin() + 3);
        views.erase (views.begin() + 2);   // f2: wants the focus but is not clickable; now f0, f1, f3
        root->SetPort (port);
        // Without this the clicks below would reach the views but set no focus.
        root->Activate();

        for (const auto& c : cases)
        {
            // Focus by a click, which starts no editing.
            if (c.focus != none)
            {
                const auto& frame = views[static_cast<std::size_t> (c.focus)]->GetFrameRect();
                // Event kind 1 is a mouse down; the point, given as v and h, is the top left
                // corner of the frame, which still counts as inside.
                HostExt::EventRecord click { 1, 0, 0, { frame.top, frame.left }, 0 };
                root->HandleMouseDownAt (&click);
            }

            viewLog.clear();
            HostExt::EventRecord key { 3, c.key, 0, {}, c.modifiers };
            // Starts as the wrong answer, so HandleKeyDown has to write the flag even when it does
            // not use the key.
            bool handled = ! c.handled;
            root->HandleKeyDown (&key, &handled);
            Log withoutClicks;
            std::copy_if (viewLog.begin(), viewLog.end(), std::back_inserter (withoutClicks),
                          [] (const std::string& line) { return line.find ("mouse") == std::string::npos; });

            EXPECT_EQ (withoutClicks, c.log) << int (c.key) << " from " << c.focus;
            EXPECT_EQ (root->GetFocusView(), c.focusAfter == none ? nullptr : views[static_cast<std::size_t> (c.focusAfter)]);
            EXPECT_EQ (handled, c.handled);

            // Escape ends whatever edit the row left behind, so the next row starts without a
            // focus.
            if (root->GetFocusView() != nullptr)
            {
                HostExt::EventRecord escape { 3, 27, 0, {}, 0 };
                root->HandleKeyDown (&escape, &handled);
            }
        }
    }

    TEST_F (CPlugInViewTest, ARemovedSubTreeTakesTheFocusInsideItAlong)
    {
        auto* box = add ("box", { 0, 0, 50, 100 });
        // Sits two levels below the root, so removing box takes the focus view away without naming
        // it.
        auto* editor = add ("editor", { 10, 10, 20, 90 }, true, box);
        auto* other = add ("other", { 60, 0, 70, 100 });
        root->SetPort (port);
        root->Activate();
        HostExt::EventRecord click { 1, 0, 0, { 15, 15 }, 0 };
        root->HandleMouseDownAt (&click);
        ASSERT_EQ (root->GetFocusView(), editor);

        // A sub-tree without the focus view leaves the focus where it is.
        root->RemoveSubView (other);
        delete other;
        // Removing a view must not simply clear the focus each time; only a sub-tree that contains
        // the focus view does.
        EXPECT_EQ (root->GetFocusView(), editor);

        root->RemoveSubView (box);
        // Checked before box is deleted. A root that still held the pointer would send the next
        // key to a view that is gone, and the test stops here if it does.
        ASSERT_EQ (root->GetFocusView(), nullptr);
        delete box;

        // Keys after it reach no view that has gone.
        viewLog.clear();
        HostExt::EventRecord key { 3, 'x', 0, {}, 0 };
        // Set to true beforehand, so the check below proves that the call wrote false.
        bool handled = true;
        root->HandleKeyDown (&key, &handled);
        EXPECT_FALSE (handled);
        EXPECT_TRUE (viewLog.empty());
    }

    TEST_F (CPlugInViewTest, TabWithNoOtherFocusableSiblingClearsTheFocus)
    {
        auto* only = add ("only", { 0, 0, 10, 10 }, true);
        add ("plain", { 0, 20, 10, 30 });
        root->SetPort (port);
        root->Activate();
        HostExt::EventRecord click { 1, 0, 0, { 1, 1 }, 0 };
        root->HandleMouseDownAt (&click);
        ASSERT_EQ (root->GetFocusView(), only);

        viewLog.clear();
        HostExt::EventRecord tab { 3, 9, 0, {}, 0 };
        bool handled = false;
        // The search comes back to the view it started from and finds no other. The edit is
        // accepted, but it is not begun again in the same view.
        root->HandleKeyDown (&tab, &handled);
        EXPECT_EQ (root->GetFocusView(), nullptr);
        EXPECT_EQ (viewLog, (Log { "only accept" }));
    }

    TEST_F (CPlugInViewTest, AClickGoesToTheInnermostClickableViewAndElsewhereCancelsTheEdit)
    {
        auto* editor = add ("editor", { 0, 0, 10, 50 }, true);
        auto* box = add ("box", { 20, 0, 60, 100 });
        auto* label = add ("label", { 30, 10, 40, 20 }, false, box);
        // Lies inside box, so a click on it has to be passed up to the nearest clickable ancestor.
        label->SetClickable (false);
        root->SetPort (port);

        // Clears the log, clicks and returns a copy of the new lines, so each call below shows one
        // click alone. It takes h, v and builds the point as v, h.
        const auto click = [this] (int16_t h, int16_t v)
        {
            viewLog.clear();
            HostExt::EventRecord event { 1, 0, 0, { v, h }, 0 };
            root->HandleMouseDownAt (&event);
            return viewLog;
        };

        // Inactive: the click reaches the view but gives it no focus.
        EXPECT_EQ (click (5, 5), (Log { "editor mouse" }));
        // The focus needs an active root; the mouse line alone does not mean that the view got it.
        EXPECT_EQ (root->GetFocusView(), nullptr);

        root->Activate();
        EXPECT_EQ (click (5, 5), (Log { "editor mouse" }));
        EXPECT_EQ (root->GetFocusView(), editor);
        // A click inside the view being edited must not cancel its edit, or placing the caret with
        // the mouse would throw away the text.
        EXPECT_EQ (click (6, 6), (Log { "editor mouse" }));          // the same view keeps its edit

        // The point h 15, v 35 is on the label. The old edit is cancelled before box gets the
        // click, and box does not want the focus, so nobody has it afterwards.
        EXPECT_EQ (click (15, 35), (Log { "editor cancel", "box mouse" }));   // through the label to its clickable parent
        EXPECT_EQ (root->GetFocusView(), nullptr);

        // This point is on the root alone. With the root not clickable no ancestor is left to take
        // the click, so it goes nowhere.
        root->SetClickable (false);
        EXPECT_TRUE (click (250, 150).empty());

        // Detaching ends an edit in progress without accepting it.
        click (5, 5);
        viewLog.clear();
        // The cancel has to be sent while the view is still reachable; a tree without a port keeps
        // no focus.
        root->SetPort (nullptr);
        EXPECT_EQ (viewLog, (Log { "editor cancel" }));
        EXPECT_EQ (root->GetFocusView(), nullptr);
    }

    //==============================================================================
    class CPlugInViewTrackingTest : public CPlugInViewTest
    {
    protected:
        void SetUp() override
        {
            // Has to run first: it resets the simulations and sets the group to null, which would
            // undo the two lines below.
            CPlugInViewTest::SetUp();
            CPlugInView::SetGroup (&group);
            // The hook runs when events are polled for, so yields counts how often the code under
            // test gave up control.
            HostExtensionSimulation::SetEventPollHook ([this] { ++yields; });
        }

        CProcessGroupInterface group;
        int yields = 0;
    };

    TEST_F (CPlugInViewTrackingTest, AClickIsTrackedUntilTheButtonIsReleasedLookingPressedInside)
    {
        auto* button = add ("button", { 10, 10, 30, 30 });
        root->SetPort (port);
        // The button is held for four samples, of which only { 50, 50 } is outside the frame, and
        // is let go in the fifth.
        HostDrawingSimulation::ScriptMouse ({
            { true, { 15, 15 } }, { true, { 15, 16 } }, { true, { 50, 50 } }, { true, { 20, 20 } }, { false, { 20, 20 } } });

        viewLog.clear();
        HostExt::EventRecord click { 1, 0, 0, { 15, 15 }, 0 };
        root->HandleMouseDownAt (&click);

        // Pressed (redrawn), released outside (redrawn), pressed again, then up at the end.
        EXPECT_EQ (viewLog, (Log { "button mouse", "button paint 10 10 30 30", "button paint 10 10 30 30",
                                   "button paint 10 10 30 30", "button paint 10 10 30 30" }));
        EXPECT_FALSE (button->IsPressed());
        // One yield for each sample with the button down, so the host keeps running during a long
        // press.
        EXPECT_EQ (yields, 4);

        // A simulated click is tracked by whoever simulated it.
        viewLog.clear();
        HostDrawingSimulation::ScriptMouse ({ { true, { 15, 15 } } });
        // Marked as simulated in the event's second field. The view gets the click but does not
        // track it, so neither a paint nor a wait for the button follows.
        HostExt::EventRecord simulated { 1, CPlugInView::kSimulatedClick, 0, { 15, 15 }, 0 };
        root->HandleMouseDownAt (&simulated);
        EXPECT_EQ (viewLog, (Log { "button mouse" }));
    }

    TEST_F (CPlugInViewTrackingTest, ADraggedChildStaysInsideItsParentsFrameInsetByOne)
    {
        auto* area = add ("area", { 0, 0, 100, 100 });
        auto* knob = add ("knob", { 40, 40, 50, 50 }, false, area);
        // Clicks on the knob are forwarded to its parent, which then drags it.
        knob->SetClickForwarded (true);
        EXPECT_TRUE (knob->IsClickForwarded());
        EXPECT_FALSE (area->IsClickForwarded());
        root->SetPort (port);

        // Grabbed at (45, 45): the knob may go from 1 to 89 on each axis.
        HostDrawingSimulation::ScriptMouse ({
            { true, { 55, 47 } }, { true, { -20, 200 } }, { true, { 300, -5 } }, { true, { 300, -5 } } });
        // Grabbed 5 from the knob's top left corner on both axes, and that distance is kept. The
        // first sample, v 55 and h 47, would put the corner at 50 42.
        HostExt::EventRecord grab { 1, 0, 0, { 45, 45 }, 0 };
        root->HandleMouseDownAt (&grab);

        // Inset by one, the area runs from 1 to 99, so a knob of 10 may start at 1 to 89. The last
        // sample, v 300 and h -5, asks for 295 and -10 and is held to 89 and 1.
        EXPECT_EQ (text (knob->GetFrameRect()), "89 1 99 11");
        EXPECT_FALSE (knob->IsTracking());
        EXPECT_FALSE (knob->IsPressed());
        EXPECT_EQ (yields, 4);
        // Regions used while dragging have to be freed by the time the drag ends.
        EXPECT_EQ (HostDrawingSimulation::GetLiveRegionCount(), 0u);
    }

    TEST_F (CPlugInViewTrackingTest, ADragThatFailsLeavesTheChildNeitherTrackingNorPressed)
    {
        auto* area = add ("area", { 0, 0, 100, 100 });
        auto* knob = add ("knob", { 40, 40, 50, 50 }, false, area);
        knob->SetClickForwarded (true);
        root->SetPort (port);
        // Takes the place of the counting hook and makes the first poll during the drag fail.
        HostExtensionSimulation::SetEventPollHook ([] { throw CEngineError (-7400); });

        HostDrawingSimulation::ScriptMouse ({ { true, { 55, 47 } }, { true, { 60, 47 } } });
        HostExt::EventRecord grab { 1, 0, 0, { 45, 45 }, 0 };
        // Calls the knob directly, so the error comes from the drag it has forwarded to its
        // parent.
        EXPECT_EQ (ThrownStatus ([&] { knob->HandleMouseDown (&grab); }), -7400);

        // The flags are set on the child by the drag. Left on after the error, they would show the
        // knob as pressed with no mouse button down.
        EXPECT_FALSE (knob->IsTracking());
        EXPECT_FALSE (knob->IsPressed());
    }

    TEST_F (CPlugInViewTrackingTest, IdleYieldsOncePerViewAfterItsChildren)
    {
        auto* a = add ("a", { 0, 0, 10, 10 });
        add ("a1", { 0, 0, 5, 5 }, false, a);
        add ("b", { 0, 20, 10, 30 });

        root->Idle (0);
        // One yield each for the root, a, a1 and b, so the nested view is reached as well.
        EXPECT_EQ (yields, 4);

        CPlugInView::SetGroup (nullptr);
        root->Idle (0);
        // Without a group there is nobody to yield to. The idle call still has to pass, and the
        // count stays at 4.
        EXPECT_EQ (yields, 4);
    }
}
