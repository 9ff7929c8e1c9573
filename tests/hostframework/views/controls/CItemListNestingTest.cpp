#include "views/controls/CItemListView.h"

#include "ResourceTestSupport.h"
#include "ThrownStatus.h"
#include "ViewTestSupport.h"
#include "host_extension/DialogItemListBuilder.h"

#include <algorithm>

namespace
{
    using Builder = HostExtensionSimulation::DialogItemListBuilder;

    class CItemListNestingTest : public ViewTest {};

    /** How many levels of views the tree has. */
    int DepthOf (CPlugInView& view)
    {
        int deepest = 0;

        for (auto* child = view.GetFirstSubView(); child != nullptr; child = child->GetNextSibling())
            deepest = std::max (deepest, DepthOf (*child));

        return deepest + 1;
    }

    /** A list at id `id` holding one item list that names `inner`. */
    HostExtensionSimulation::Resource ListHolding (int16_t id, int16_t inner)
    {
        return Builder().Add (Builder::kStaticText, { 0, 0, 50, 50 }, "!ItemList(('list') (" + std::to_string (inner) + "))").Build (id);
    }

    TEST_F (CItemListNestingTest, AListThatHoldsItselfIsRefusedAndTheNextBuildStartsAfresh)
    {
        struct Case { std::vector<HostExtensionSimulation::Resource> lists; int32_t status; int depth; };
        const Case cases[] =
        {
            { { ListHolding (300, 300) }, -7400, 2 },                                               // itself
            { { ListHolding (300, 301), ListHolding (301, 302), ListHolding (302, 300) }, -7400, 4 },  // through two others
            { { ListHolding (300, 301), ListHolding (301, 302),
                Builder().Add (Builder::kPlain, { 0, 0, 5, 5 }).Build (302) }, 0, 4 },               // nested, not circular
        };

        // The refusal comes before the list is built again: without it the lists
        // would nest until the stack or the host's resources gave out.
        for (const auto& c : cases)
        {
            UsePlugInResources (c.lists);
            CItemListView list;
            list.SetDitlId (300);
            EXPECT_EQ (ThrownStatus ([&list] { list.Initialize(); }), c.status);
            EXPECT_EQ (DepthOf (list), c.depth);
        }

        // A list may hold the same inner list twice, side by side.
        UsePlugInResources ({ Builder().Add (Builder::kStaticText, { 0, 0, 50, 50 }, "!ItemList(('a') (301))")
                                       .Add (Builder::kStaticText, { 60, 0, 90, 50 }, "!ItemList(('b') (301))").Build (300),
                              Builder().Add (Builder::kPlain, { 0, 0, 5, 5 }).Build (301) });
        CItemListView list;
        list.SetDitlId (300);
        EXPECT_EQ (ThrownStatus ([&list] { list.Initialize(); }), 0);
    }
}
