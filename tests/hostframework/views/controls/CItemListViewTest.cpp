/*
 * Builds item list views from resources made in memory and compares the tree of views, or the
 * status thrown, with what is expected. A list gets its frame and list id first, then Initialize
 * reads the resource and creates the item views, nested and moved to port coordinates. Further
 * tests cover lists inside lists, descriptions and scrolling. At the end a fuzzer feeds mutated
 * resources through the same path, where a list may build or be refused with one of two statuses.
 */
#include "views/controls/CItemListView.h"

#include "MutationFuzzer.h"
#include "ResourceTestSupport.h"
#include "ThrownStatus.h"
#include "ViewTestSupport.h"
#include "ViewTreeText.h"
#include "host_extension/DialogItemListBuilder.h"
#include "host_extension/SimulatedResources.h"

#include <algorithm>

namespace
{
    using Builder = HostExtensionSimulation::DialogItemListBuilder;
    using Lines = std::vector<std::string>;

    constexpr int16_t kListId = 200;
    // The order is top, left, bottom, right. A corner away from 0, 0 with two different offsets
    // shows up items that are not moved or have their axes swapped.
    constexpr HostExt::Rect kListFrame { 100, 50, 300, 350 };

    const HostExtensionSimulation::Resource kIcon { 0x49434F4E, 260, std::vector<uint8_t> (128, 0x5A) };   // 'ICON'
    const HostExtensionSimulation::Resource kPicture = HostExtensionSimulation::PictureResource (128, { 0, 0, 20, 20 });

    // Counts the levels below the view, without the view itself: no children give 0, and a list
    // holding a single button gives 1.
    int TreeDepth (const CPlugInView& view)
    {
        int depth = 0;

        for (auto* child = view.GetFirstSubView(); child != nullptr; child = child->GetNextSibling())
            depth = std::max (depth, 1 + TreeDepth (*child));

        return depth;
    }

    class CItemListViewTest : public ViewTest
    {
    protected:
        /** An item list at kListFrame built from `list`: its tree, or the status it threw. */
        static Lines Build (const Builder& list)
        {
            // The icon and the picture go in with the list because items refer to them by the ids
            // 260 and 128.
            UsePlugInResources ({ list.Build (kListId), kIcon, kPicture });
            CItemListView view;
            // The frame has to be set before Initialize, since the item rects are moved by the
            // list's corner.
            view.SetFrameRect (kListFrame);
            view.SetDitlId (kListId);
            const auto status = ThrownStatus ([&view] { view.Initialize(); });
            // This is checked after a refusal as well as after a build, because an exception must
            // not skip the restoring.
            EXPECT_TRUE (ResourceLookupsRestored());
            return status != 0 ? Lines { "status " + std::to_string (status) } : DescribeTree (view);
        }
    };

    //==============================================================================
    /** Item rects are relative to the list, whose top-left is (100, 50). */
    TEST_F (CItemListViewTest, EveryItemBecomesItsViewNestedAndMovedToPortCoordinates)
    {
        // Moved by (100, 50), this becomes 100 50 120 130, and the inner rect becomes 102 52 118
        // 90.
        const HostExt::Rect r { 0, 0, 20, 80 };
        const HostExt::Rect inner { 2, 2, 18, 40 };
        // An item is adopted by an earlier item whose rect encloses it, so "small" stays at the
        // top level: the plain item around it comes later. Text starting with "!" is tried as a
        // description, and a good one decides the kind of view, so a button item can become a
        // check box. A faulty one leaves the item its own kind, with the text as its title. The
        // odd length of "abc" is followed by a second item, which would be misread if the padding
        // were not skipped.
        const struct { const char* name; Builder list; Lines tree; } cases[] = {
            { "no items", Builder(), {} },
            { "one item", Builder().Add (Builder::kButton, r, "OK"), { "Button OK @ 100 50 120 130" } },
            { "odd lengths padded",
              Builder().Add (Builder::kButton, r, "abc").Add (Builder::kCheckBox, { 30, 0, 50, 80 }, "Mute"),
              { "Button abc @ 100 50 120 130", "CheckBox Mute @ 130 50 150 130" } },
            { "every kind",
              Builder().Add (Builder::kPlain, { 0, 0, 10, 10 }).Add (Builder::kRadioButton, { 0, 20, 10, 30 }, "Set A")
                       .AddWithId (Builder::kResourceControl, { 0, 40, 10, 50 }, 500)
                       .Add (Builder::kStaticText, { 0, 60, 10, 70 }, "Gain").Add (Builder::kEditText, { 0, 80, 10, 90 }, "0.0")
                       .AddWithId (Builder::kIcon, { 0, 100, 32, 132 }, 260).AddWithId (Builder::kPicture, { 0, 140, 20, 160 }, 128),
              { "Plain @ 100 50 110 60", "RadioButton Set A @ 100 70 110 80", "ResControl 500 @ 100 90 110 100",
                "Text Gain @ 100 110 110 120", "Text 0.0 @ 100 130 110 140", "Icon 260 @ 100 150 132 182",
                "Picture 128 @ 100 190 120 210" } },
            { "the disabled bit", Builder().Add (Builder::kButton | Builder::kNotClickable, r, "OK")
                                           .Add (Builder::kStaticText | Builder::kNotClickable, { 30, 0, 50, 80 }, "x"),
              { "Button OK @ 100 50 120 130 off", "Text x @ 130 50 150 130 off" } },
            { "nesting: an earlier item adopts, a later one does not",
              Builder().Add (Builder::kPlain, r).Add (Builder::kButton, inner, "In")
                       .Add (Builder::kStaticText, { 40, 2, 50, 10 }, "small").Add (Builder::kPlain, { 30, 0, 60, 80 }),
              { "Plain @ 100 50 120 130", "  Button In @ 102 52 118 90", "Text small @ 140 52 150 60", "Plain @ 130 50 160 130" } },
            { "described items, a faulty description falls back",
              Builder().Add (Builder::kButton, { 0, 0, 10, 10 }, "!CheckBox(('cbox') (\"On\" 0 1 1))")
                       .Add (Builder::kButton, { 0, 20, 10, 30 }, "!CheckBox(")
                       .Add (Builder::kStaticText, { 0, 40, 10, 50 }, "!StaticText(('stxt') (\"Hi\"))")
                       .Add (Builder::kStaticText, { 0, 60, 10, 70 }, "!Nothing(('x'))"),
              { "CheckBox On @ 100 50 110 60", "Button !CheckBox( @ 100 70 110 80", "Text Hi @ 100 90 110 100",
                "Text !Nothing(('x')) @ 100 110 110 120" } },
        };

        for (const auto& c : cases)
            EXPECT_EQ (Build (c.list), c.tree) << c.name;
    }

    TEST_F (CItemListViewTest, AMissingShortOrMalformedListIsRefusedBeforeAnyItemIsBuilt)
    {
        auto truncated = Builder().Add (Builder::kButton, { 0, 0, 20, 80 }, "OK").Build (kListId);
        // The last item now runs past the end of the resource, though its header still promises
        // the full text.
        truncated.bytes.pop_back();
        // One byte of text takes the place of the icon id, which needs two.
        const HostExtensionSimulation::Resource noIconId = Builder().Add (Builder::kIcon, { 0, 0, 20, 80 }, "x").Build (kListId);

        for (const auto& list : { truncated, noIconId })
        {
            UsePlugInResources ({ list });
            CItemListView view;
            view.SetDitlId (kListId);
            EXPECT_EQ (ThrownStatus ([&view] { view.Initialize(); }), -7400);
            EXPECT_EQ (view.GetFirstSubView(), nullptr);
        }

        // A list that can't be found gives -7053, while one that is there but can't be read gives
        // -7400. Callers can tell the two apart.
        for (const int16_t id : { CItemListView::kNoItemList, int16_t { 201 } })
        {
            CItemListView view;
            view.SetDitlId (id);
            EXPECT_EQ (ThrownStatus ([&view] { view.Initialize(); }), -7053);
        }
    }

    TEST_F (CItemListViewTest, ADescribedListNestsWithItsItemsAndAListHoldingItselfIsRefused)
    {
        const auto inner = Builder().Add (Builder::kButton, { 2, 4, 12, 40 }, "OK").Build (201);
        // The button item is replaced by a list view with the item's rect, and the items of list
        // 201 are then placed from that view's corner. The button's top is 100 + 20 + 2 = 122 and
        // its left is 50 + 30 + 4 = 84.
        UsePlugInResources ({ Builder().Add (Builder::kPlain, { 0, 0, 10, 10 }).Add (Builder::kButton, { 20, 30, 60, 130 }, "!ItemList(('list') (201))").Build (kListId), inner });
        CItemListView outer;
        outer.SetFrameRect (kListFrame);
        outer.SetDitlId (kListId);
        outer.Initialize();
        EXPECT_EQ (DescribeTree (outer), (Lines { "Plain @ 100 50 110 60", "Custom @ 120 80 160 180", "  Button OK @ 122 84 132 120" }));

        const struct { const char* name; std::vector<HostExtensionSimulation::Resource> lists; } loops[] = {
            { "itself", { Builder().Add (Builder::kButton, { 0, 0, 10, 10 }, "!ItemList(('list') (200))").Build (kListId) } },
            { "through another", { Builder().Add (Builder::kButton, { 0, 0, 10, 10 }, "!ItemList(('list') (201))").Build (kListId),
                                   Builder().Add (Builder::kButton, { 0, 0, 10, 10 }, "!ItemList(('list') (200))").Build (201) } },
        };

        // The inner list throws from within the outer list's Initialize, so the status has to pass
        // up through all the levels of building.
        for (const auto& loop : loops)
        {
            UsePlugInResources (loop.lists);
            CItemListView view;
            view.SetDitlId (kListId);
            EXPECT_EQ (ThrownStatus ([&view] { view.Initialize(); }), -7400) << loop.name;
            // A list holding itself stops one level down, at the second 200. Through another list
            // the chain is 200, 201, 200, which is two levels down.
            EXPECT_LE (TreeDepth (view), 2) << loop.name << ": refused at the first repeat";
        }
    }

    TEST_F (CItemListViewTest, TheDescriptionTakesAListIdAndOptionallyTwoScrollIds)
    {
        auto view = Describe ("!ItemList(('list') (200 'hscr' 'vscr'))");
        auto* list = dynamic_cast<CItemListView*> (view.get());
        ASSERT_NE (list, nullptr);
        EXPECT_EQ (list->GetDitlId(), 200);
        EXPECT_EQ (list->GetHorizontalScrollId(), 0x68736372u);
        EXPECT_EQ (list->GetVerticalScrollId(), 0x76736372u);

        // Assigning to view destroys the first list, so the pointer to it is stale until it is
        // fetched again.
        view = Describe ("!ItemList(('list') (201))");
        list = dynamic_cast<CItemListView*> (view.get());
        ASSERT_NE (list, nullptr);
        EXPECT_EQ (list->GetHorizontalScrollId(), CPlugInView::kNoId);

        // The scroll ids come as a pair or not at all, so one alone is refused. The other cases
        // lack the list id, put a quoted id in its place, give a number as a scroll id, or add a
        // fourth setting.
        for (const char* faulty : { "!ItemList(('list') ())", "!ItemList(('list') ('hscr'))", "!ItemList(('list') (200 'hscr'))",
                                    "!ItemList(('list') (200 'hscr' 5))", "!ItemList(('list') (200 'hscr' 'vscr' 'more'))" })
            EXPECT_EQ (Describe (faulty), nullptr) << faulty;
    }

    //==============================================================================
    class CItemListScrollTest : public CItemListViewTest
    {
    protected:
        void SetUp() override
        {
            CItemListViewTest::SetUp();
            // The third item lies inside the first and becomes its child, which leaves two direct
            // children for the bounds and gives the scroll a nested view to move.
            UsePlugInResources ({ Builder().Add (Builder::kPlain, { 0, 0, 40, 60 }).Add (Builder::kPlain, { 10, 70, 30, 90 })
                                           .Add (Builder::kPlain, { 5, 5, 15, 15 }).Build (kListId) });
            // With its corner at 0, 0 the list leaves the item rects as they are, so the numbers
            // in the tests can be read straight from the resource.
            list.SetFrameRect ({ 0, 0, 100, 200 });
            list.SetDitlId (kListId);
            list.Initialize();
        }

        CItemListView list;
    };

    TEST_F (CItemListScrollTest, TheContentBoundsAreTheUnionOfTheDirectChildren)
    {
        HostExt::Rect bounds {};
        list.GetContentBounds (&bounds);
        // The children 0 0 40 60 and 10 70 30 90 give a union with bottom 40 from the first and
        // right 90 from the second.
        EXPECT_EQ ((Lines { std::to_string (bounds.top), std::to_string (bounds.left), std::to_string (bounds.bottom), std::to_string (bounds.right) }),
                   (Lines { "0", "0", "40", "90" }));

        CItemListView empty;
        // The rect starts out non-empty, so a call that leaves it alone for a list without
        // children would fail.
        bounds = { 1, 2, 3, 4 };
        empty.GetContentBounds (&bounds);
        EXPECT_TRUE (HostExt::EmptyRect (&bounds) && bounds.top == 0 && bounds.right == 0);
    }

    TEST_F (CItemListScrollTest, ScrollingMovesTheChildrenAndRedrawsOnlyTheUncoveredGap)
    {
        list.SetPort (NewWindowPort ("port"));
        HostDrawingSimulation::TakeCalls();
        // The first argument is horizontal and the second vertical. Moving up by 30 takes the tops
        // from 0 to -30 and from 10 to -20, and the nested child moves along from 5 to -25.
        list.ScrollContent (0, -30);

        EXPECT_EQ (DescribeTree (list), (Lines { "Plain @ -30 0 10 60", "  Plain @ -25 5 -15 15", "Plain @ -20 70 0 90" }));
        // The frame is 100 high, so the strip uncovered at the bottom runs from 100 - 30 = 70 to
        // 100, and no more than that is erased.
        EXPECT_EQ (TakeCalls ({ "ScrollRect", "EraseRect", "SetPortBackPixPat" }),
                   (Lines { "ScrollRect 0 0 100 200 by 0 -30", "EraseRect 70 0 100 200 colour 8888 8888 8888 pattern 0" }));
        EXPECT_EQ (HostDrawingSimulation::GetLiveRegionCount(), 0u);
        EXPECT_EQ (list.GetDrawingDepth(), 0);

        HostDrawingSimulation::SetRegionAllocationFails (true);
        // The failure comes in the middle of drawing, and the depth has to be back at 0 even so,
        // or later drawing would count as nested.
        EXPECT_EQ (ThrownStatus ([this] { list.ScrollContent (0, 10); }), -7053);
        EXPECT_EQ (list.GetDrawingDepth(), 0);
        // The list is a member of the fixture and outlives the test body, so its port is taken
        // away here.
        list.SetPort (nullptr);
    }
}

namespace
{
    std::string AsText (const std::vector<uint8_t>& bytes)
    {
        // The range keeps zero bytes, which resource data is full of and which a C string would
        // stop at.
        return { bytes.begin(), bytes.end() };
    }

    /** Item lists built from mutated resources: each builds or is refused with a
        status, and the sanitizers see any fault of the views built from it.
    */
    TEST_F (CItemListViewTest, MutatedListsBuildTheirViewsOrAreRefused)
    {
        const HostExt::Rect r { 4, 8, 24, 108 };
        // Both seeds are valid lists, so mutations start from inputs that get past the first
        // checks. The second brings in resource ids and descriptions, which lead on to further
        // parsers.
        const std::vector<std::string> corpus = {
            AsText (Builder().Add (Builder::kButton, r, "OK").Add (Builder::kStaticText, { 6, 10, 20, 50 }, "abc").GetBytes()),
            AsText (Builder().AddWithId (Builder::kIcon, r, 260).AddWithId (Builder::kPicture, r, 128)
                             .AddWithId (Builder::kResourceControl, r, 500).Add (Builder::kEditText, r, "!Picture(('p') (normal 128))")
                             .Add (Builder::kCheckBox, r, "!CheckBox(('c') (\"x\" 0 1 0))").Add (Builder::kPlain, r).GetBytes()),
        };

        MutationFuzzer::Options options;
        options.inputs = MutationFuzzer::inputsForThisBuild (100000);
        options.maxSize = 512;
        // These tokens help mutations to form descriptions, or to break them, which random bytes
        // would seldom do.
        options.dictionary = { "!", "(", ")", "'abcd'", "\"", std::string (1, '\x84'), std::string ("\xff\xff", 2) };

        long built = 0;
        const auto result = MutationFuzzer::run (corpus, [&built] (std::string_view input)
        {
            UsePlugInResources ({ { 0x4449544C, kListId, std::vector<uint8_t> (input.begin(), input.end()) }, kIcon, kPicture });
            // The view lives for one input, so its destructor runs on the views of each mutated
            // list, including those left behind by a refusal.
            CItemListView view;
            view.SetFrameRect (kListFrame);
            view.SetDitlId (kListId);

            try
            {
                view.Initialize();
                // This is reached only if Initialize returns, so it counts the lists that were
                // built.
                ++built;
            }
            catch (const CEngineError& error)
            {
                // A failed assertion returns from the lambda alone, and the fuzzer can go on to
                // the next input.
                ASSERT_TRUE (error.GetStatus() == -7400 || error.GetStatus() == -7053) << error.GetStatus();
            }
        }, options);

        EXPECT_EQ (result.inputsRun, options.inputs);
        // The two bounds keep the run from passing while it proves nothing, with all inputs
        // refused or none.
        EXPECT_GT (built, 0) << "the run reaches lists that build";
        EXPECT_LT (built, result.inputsRun) << "the run reaches lists that are refused";
    }
}
