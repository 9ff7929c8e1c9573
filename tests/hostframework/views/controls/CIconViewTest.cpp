/*
 * Checks that an icon view holds one icon handle at a time, loads it when the id is set, plots it
 * in its frame and gives it up with the id or the view.
 */
#include "views/controls/CIconView.h"

#include "ResourceTestSupport.h"
#include "ViewTestSupport.h"

namespace
{
    constexpr uint32_t kIconType = 0x49434F4E;   // 'ICON'

    class CIconViewTest : public ViewTest {};

    TEST_F (CIconViewTest, TheIconIsLoadedPerIdPlottedInTheFrameAndDisposedOf)
    {
        // The icons differ in size, 128 and 64 bytes, so the byte count in the plot call below
        // tells which one was drawn.
        UsePlugInResources ({ { kIconType, 260, std::vector<uint8_t> (128, 1) }, { kIconType, 261, std::vector<uint8_t> (64, 2) } });
        {
            CIconView view;
            view.SetFrameRect ({ 4, 8, 36, 40 });
            view.SetIconId (260);
            view.SetIconId (261);
            EXPECT_EQ (HostExtensionSimulation::GetLiveHandleCount(), 1u) << "the first icon was given up";
            EXPECT_TRUE (ResourceLookupsRestored());

            // The icon it has already is kept, not read again.
            auto* icon = view.GetIcon();
            const auto lookups = HostExtensionSimulation::GetIdLookups().size();
            view.SetIconId (261);
            EXPECT_EQ (view.GetIcon(), icon);
            EXPECT_EQ (HostExtensionSimulation::GetIdLookups().size(), lookups);

            view.SetPort (NewWindowPort ("port"));
            HostDrawingSimulation::TakeCalls();
            view.Invalidate (nullptr);
            // Asking for EraseRect too and finding just the plot shows that the view erases
            // nothing first.
            EXPECT_EQ (TakeCalls ({ "PlotIcon", "EraseRect" }), std::vector<std::string> { "PlotIcon 4 8 36 40 64 bytes" });

            // 0x10104 is 65796, whose lower 16 bits are 0x0104 = 260. Cut to 16 bits it would
            // wrongly find the first icon.
            for (const int32_t none : { CIconView::kNoIcon, int32_t { 262 }, int32_t { 0x10104 } })
            {
                view.SetIconId (none);
                EXPECT_EQ (view.GetIcon(), nullptr) << none;
            }

            // An icon is loaded once more so that the destructor has a handle to dispose of.
            view.SetIconId (260);
            view.SetPort (nullptr);
        }

        EXPECT_EQ (HostExtensionSimulation::GetLiveHandleCount(), 0u);
    }
}
