/*
 * Checks a dialog view that is built from a dialog resource and the item list this resource names.
 * Initialize reads the frame and builds the items, while the background pattern waits until a port
 * is first attached. The tests therefore set the ids, initialize, and only then attach a port.
 * Faulty resources are told apart by the status thrown.
 */
#include "views/controls/CDialogView.h"

#include "ResourceTestSupport.h"
#include "ThrownStatus.h"
#include "ViewTestSupport.h"
#include "ViewTreeText.h"
#include "host_extension/DialogItemListBuilder.h"
#include "host_extension/SimulatedResources.h"

namespace
{
    using Builder = HostExtensionSimulation::DialogItemListBuilder;
    using Lines = std::vector<std::string>;

    constexpr uint32_t kPatternType = 0x70706174;   // 'ppat'

    class CDialogViewTest : public ViewTest
    {
    protected:
        void SetUp() override
        {
            ViewTest::SetUp();
            // Dialog 7 names item list 300. There are two patterns, so that finding 1003 later
            // shows that the id was followed.
            UsePlugInResources ({ HostExtensionSimulation::DialogResource (7, { 40, 100, 240, 400 }, 300),
                                  Builder().Add (Builder::kStaticText, { 10, 10, 30, 110 }, "Gain").Build (300),
                                  { kPatternType, 1000, { 1 } }, { kPatternType, 1003, { 3 } } });
        }
    };

    TEST_F (CDialogViewTest, TheDialogTakesItsFrameFromItsResourceAndBuildsTheListItNames)
    {
        CDialogView dialog;
        dialog.SetDialogId (7);
        ASSERT_EQ (dialog.Initialize(), 0);

        const auto& frame = dialog.GetFrameRect();
        // The frame keeps the size of the resource's rectangle but starts at 0, 0: 240 - 40 = 200
        // high and 400 - 100 = 300 wide.
        EXPECT_EQ ((Lines { std::to_string (frame.top), std::to_string (frame.left), std::to_string (frame.bottom), std::to_string (frame.right) }),
                   (Lines { "0", "0", "200", "300" }));
        EXPECT_FALSE (dialog.IsClickable());
        EXPECT_EQ (dialog.GetDitlId(), 300);
        EXPECT_EQ (DescribeTree (dialog), Lines { "Text Gain @ 10 10 30 110" });
        EXPECT_TRUE (ResourceLookupsRestored());
    }

    TEST_F (CDialogViewTest, AMissingOrShortDialogIsRefused)
    {
        CDialogView missing;
        missing.SetDialogId (8);
        EXPECT_EQ (ThrownStatus ([&missing] { missing.Initialize(); }), -7053);

        auto shortDialog = HostExtensionSimulation::DialogResource (7, { 40, 100, 240, 400 }, 300);
        // The dialog can be found but is too short to read, which gives -7400 and not the -7053 of
        // a dialog that doesn't exist.
        shortDialog.bytes.resize (19);
        UsePlugInResources ({ shortDialog });
        CDialogView dialog;
        dialog.SetDialogId (7);
        EXPECT_EQ (ThrownStatus ([&dialog] { dialog.Initialize(); }), -7400);
        EXPECT_EQ (dialog.GetFirstSubView(), nullptr);
    }

    TEST_F (CDialogViewTest, ThePatternIsLoadedOnceOnTheFirstAttachSharedWithTheItemsAndDisposedOfAtTheEnd)
    {
        auto* other = HostDrawingSimulation::NewPort ("other");
        // Another port is current before the dialog gets its own, so the check after attaching
        // shows that SetPort puts the current port back.
        HostExt::SetPort (other);
        auto* port = NewWindowPort ("dialog");
        {
            CDialogView dialog;
            dialog.SetDialogId (7);
            dialog.SetPatternId (1003);
            dialog.Initialize();
            EXPECT_EQ (dialog.GetBackgroundPattern(), nullptr);

            // The first attach loads the pattern, detaching keeps it, and the second attach must
            // reuse it. Loading again would raise the live count to 2.
            dialog.SetPort (port);
            dialog.SetPort (nullptr);
            dialog.SetPort (port);
            EXPECT_EQ (HostDrawingSimulation::GetCurrentPort(), other);
            EXPECT_EQ (HostDrawingSimulation::GetPatternId (dialog.GetBackgroundPattern()), 1003);
            EXPECT_EQ (dialog.GetFirstSubView()->GetBackgroundPattern(), dialog.GetBackgroundPattern());
            EXPECT_EQ (HostDrawingSimulation::GetLivePatternCount(), 1u) << "loaded once";
            EXPECT_TRUE (ResourceLookupsRestored());

            HostDrawingSimulation::TakeCalls();
            dialog.Invalidate (nullptr);
            // The filter "EraseRect 0" picks the dialog's own erase, which starts at top 0, and
            // not one of the text item, whose top is 10.
            EXPECT_EQ (TakeCalls ({ "EraseRect 0" }), Lines { "EraseRect 0 0 200 300 colour 8888 8888 8888 pattern 1003" });
            dialog.SetPort (nullptr);
        }

        // The inner block has destroyed the dialog by now, so a pattern still alive here would be
        // a leak.
        EXPECT_EQ (HostDrawingSimulation::GetLivePatternCount(), 0u);
    }
}
