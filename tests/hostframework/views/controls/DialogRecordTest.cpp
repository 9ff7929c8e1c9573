/*
 * Checks how a dialog resource is read into a record and how the record leads on to the dialog's
 * item list. The first test installs both resources in the simulated host, loads the record by id
 * and uses its list id for the second load. The second test skips the host and hands raw bytes to
 * the reader, to pin which sizes and rectangles are refused.
 */
#include "views/controls/DialogRecord.h"

#include "views/controls/DialogItemList.h"

#include "ResourceTestSupport.h"
#include "ThrownStatus.h"
#include "host_extension/DialogItemListBuilder.h"
#include "host_extension/SimulatedResources.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    using Builder = HostExtensionSimulation::DialogItemListBuilder;

    std::vector<uint8_t> DialogBytes (HostExt::Rect rect)
    {
        return HostExtensionSimulation::DialogResource (1, rect, 200).bytes;
    }

    TEST (DialogRecordTest, ADialogsFrameAndTheItemListItNames)
    {
        UsePlugInResources ({ HostExtensionSimulation::DialogResource (1, { 40, 100, 240, 400 }, 200),
                              Builder().Add (Builder::kStaticText, { 0, 0, 20, 100 }, "Dither").Add (Builder::kButton, { 30, 0, 50, 80 }, "OK").Build (200) });

        const auto dialog = LoadDialogRecord (1);
        const auto frame = dialog.GetFrame();
        // The frame keeps only the size of the stored rectangle and starts at the origin: 240 - 40
        // gives the bottom 200, 400 - 100 the right 300.
        EXPECT_EQ (frame.top, 0);
        EXPECT_EQ (frame.left, 0);
        EXPECT_EQ (frame.bottom, 200);
        EXPECT_EQ (frame.right, 300);
        EXPECT_EQ (dialog.itemListId, 200);

        const auto items = LoadDialogItemList (dialog.itemListId);
        ASSERT_EQ (items.size(), 2u);
        EXPECT_EQ (items[0].text, "Dither");
        EXPECT_EQ (items[1].kind, kDialogItemControl);
        EXPECT_TRUE (ResourceLookupsRestored());

        // An id without a resource fails with -7053, distinct from the -7400 that malformed bytes
        // give below.
        EXPECT_EQ (ThrownStatus ([] { LoadDialogRecord (2); }), -7053);
        HostExtensionSimulation::Reset();
    }

    TEST (DialogRecordTest, AShortRecordOrARectNoFrameCanHoldIsRefused)
    {
        auto shortRecord = DialogBytes ({ 0, 0, 10, 10 });
        shortRecord.resize (19);

        // Besides the cut record, these are a bottom above its top, a right before its left, and a
        // height of 32000 + 32000 = 64000, which a signed 16-bit coordinate cannot hold.
        const std::vector<uint8_t> refused[] =
        {
            shortRecord,
            DialogBytes ({ 10, 0, 9, 10 }),
            DialogBytes ({ 0, 10, 10, 9 }),
            DialogBytes ({ -32000, 0, 32000, 10 }),
        };

        for (const auto& bytes : refused)
            EXPECT_EQ (ThrownStatus ([&] { ReadDialogRecord (bytes.data(), bytes.size()); }), -7400) << bytes.size();

        // The largest size still accepted: 32766 + 1 and -1 + 32768 both come to 32767, the signed
        // 16-bit maximum.
        const auto widest = DialogBytes ({ -1, -32768, 32766, -1 });
        const auto frame = ReadDialogRecord (widest.data(), widest.size()).GetFrame();
        EXPECT_EQ (frame.bottom, 32767);
        EXPECT_EQ (frame.right, 32767);
    }
}
