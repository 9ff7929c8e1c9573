/*
 * Builds messages slot by slot and reads back the block that Finish lays out, checking order, size
 * and padding. Longs, pointers and raw slots take one HostSlot each, and Pad adds zero slots until
 * the size is a multiple of the alignment. Finish does not empty the message, so more can be
 * appended and a later block holds the earlier slots as well.
 */
#include "plugin_api/CPlugInMessage.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    // The block's size is in bytes, so it is divided by the slot size to find the end. The result
    // is a copy and stays valid when the message changes.
    std::vector<HostSlot> SlotsOf (const SPlugInMessageBlock& block)
    {
        const auto* slots = static_cast<const HostSlot*> (block.data);
        return { slots, slots + static_cast<std::size_t> (block.size) / sizeof (HostSlot) };
    }

    TEST (CPlugInMessageTest, FinishesTheSlotsInOrderIntoABlockOfTheirSize)
    {
        int object = 0;
        CPlugInMessage message;
        message.AppendLong (-7);
        message.AppendPointer (&object);
        message.AppendSlot (42);

        const auto& block = message.Finish();

        EXPECT_EQ (block.size, static_cast<int32_t> (3 * sizeof (HostSlot)));
        EXPECT_EQ (block.data, block.ownedData);
        EXPECT_EQ (SlotsOf (block), (std::vector<HostSlot> { -7, ToHostSlot (&object), 42 }));

        message.AppendLong (1);
        const auto& again = message.Finish();
        EXPECT_EQ (SlotsOf (again), (std::vector<HostSlot> { -7, ToHostSlot (&object), 42, 1 }));
    }

    TEST (CPlugInMessageTest, PadFillsUpToTheAlignmentAndNeverAddsAWholePad)
    {
        // Alignments are given in bytes but built from the slot size, so the cases hold for any
        // slot width.
        constexpr auto slot = static_cast<int32_t> (sizeof (HostSlot));

        struct Case { int32_t slotsBefore; int32_t alignment; int32_t slotsAfter; };
        const Case cases[] =
        {
            { 0, 4 * slot, 0 },    // empty is aligned
            { 1, 4 * slot, 4 },
            { 3, 4 * slot, 4 },
            { 4, 4 * slot, 4 },    // aligned: no extra pad
            { 5, 2 * slot, 6 },
            { 5, 3 * slot, 6 },
            { 3, slot, 3 },        // one slot: always aligned
            { 3, slot / 2, 3 },    // less than a slot: aligned, no division by zero
            { 1, slot + slot / 2, 3 },   // a slot and a half: three slots are the first multiple
            { 3, 0, 3 },
            { 3, -16, 3 },
        };

        for (const auto& c : cases)
        {
            CPlugInMessage message;

            for (int32_t i = 0; i < c.slotsBefore; ++i)
                message.AppendLong (i + 1);

            message.Pad (c.alignment);
            const auto& block = message.Finish();
            const auto slots = SlotsOf (block);

            // An alignment of 0 would make the remainder undefined; for 0 and below only the
            // unchanged slot count is checked.
            if (c.alignment > 0)
            {
                EXPECT_EQ (block.size % c.alignment, 0) << c.slotsBefore << " slots, alignment " << c.alignment;
            }

            ASSERT_EQ (static_cast<int32_t> (slots.size()), c.slotsAfter) << c.slotsBefore << " slots, alignment " << c.alignment;

            for (auto i = static_cast<std::size_t> (c.slotsBefore); i < slots.size(); ++i)
                EXPECT_EQ (slots[i], 0);
        }
    }
}
