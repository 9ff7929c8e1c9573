/*
 * Checks the reader of page tables, which finds controls by slots per page, page and slot in a
 * resource of big-endian 16-bit words. Each record is a key, a count, a number of entries and the
 * entries. Fixed tables pin down which record is chosen and where its limits lie, and a fuzz run
 * then feeds damaged tables through the same three calls.
 */
#include "process/PageTable.h"

#include "MutationFuzzer.h"
#include "ResourceBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace
{
    using Bytes = std::vector<uint8_t>;

    // {key 3, count 5, 15 entries 1..15}, then {key 1, count 10, entries 21..30}.
    const Bytes kTable = BigEndian16 ({ 3, 5, 15, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
                                      1, 10, 10, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 0, 0 });

    TEST (PageTable, PagesFollowTheRecordForTheSlotCount)
    {
        const PageTable table (&kTable);
        struct Case { int slots; int pages; bool has; };
        const Case cases[] =
        {
            { -1, 5, true },    // the first record: its count
            { 3,  5, true },    // its own record: one key per page
            { 8,  2, false },   // the key-1 record, 8 per page, 10 entries
            { 10, 1, false },
            { 0,  -1, false },  // a count that holds no key: no division
            { -2, -1, false },
        };

        for (const auto& c : cases)
        {
            // For 8 slots no record has that key, so the key-1 record is split up: 10 controls at
            // 8 per page round up to 2 pages.
            EXPECT_EQ (table.GetNumPages (c.slots), c.pages) << c.slots;
            EXPECT_EQ (table.HasPageTable (c.slots), c.has) << c.slots;
        }

        const PageTable none (nullptr);
        EXPECT_EQ (none.GetNumPages (-1), -1);
        EXPECT_FALSE (none.HasPageTable (-1));
        // Without a resource the answer is -1, whereas a place outside an existing table gives 0.
        EXPECT_EQ (none.GetPageControl (-1, 0, 0), -1);
    }

    TEST (PageTable, ControlsOfPagesAndSlotsStayInsideTheRecord)
    {
        const PageTable table (&kTable);
        struct Case { int slots; int page; int slot; int control; };
        const Case cases[] =
        {
            { -1, 0, 0, 1 },  { -1, 1, 2, 6 },  { -1, 4, 2, 15 },
            { -1, 5, 0, 0 },  { -1, 0, 3, 0 },  { -1, -1, 0, 0 },  { -1, 0, -1, 0 },
            { 8, 0, 7, 28 },  { 8, 1, 1, 30 },  { 8, 1, 2, 0 },    // 2 left on the last page
            { 8, 2, 0, 0 },   { 8, 0, 8, 0 },   { 8, 30000, 0, 0 },
            { 0, 0, 0, 0 },   { -5, 0, 0, 0 },
        };

        for (const auto& c : cases)
            EXPECT_EQ (table.GetPageControl (c.slots, c.page, c.slot), c.control) << c.slots << " " << c.page << " " << c.slot;
    }

    TEST (PageTable, ARecordThatRunsPastTheResourceEndsTheTable)
    {
        // The record for two slots claims 400 entries and holds one.
        const Bytes truncated = BigEndian16 ({ 1, 4, 2, 9, 9, 2, 50, 400, 1 });
        const PageTable table (&truncated);
        // The count 4 at 2 slots per page gives 2 pages; the two entries present do not decide it.
        EXPECT_EQ (table.GetNumPages (2), 2);    // the key-1 record instead
        EXPECT_FALSE (table.HasPageTable (2));
        EXPECT_EQ (table.GetPageControl (-1, 0, 0), 9);

        // Two words are too short for a record's three-word head, so there is no first record.
        const Bytes header = BigEndian16 ({ 1, 4 });
        EXPECT_EQ (PageTable (&header).GetNumPages (-1), -1);
    }

    TEST (PageTable, MutatedTablesAreReadSafely)
    {
        const auto asText = [] (const Bytes& bytes) { return std::string (bytes.begin(), bytes.end()); };
        const std::vector<std::string> corpus { asText (kTable), asText (BigEndian16 ({ 1, 4, 2, 9, 9, 2, 50, 400, 1 })) };

        MutationFuzzer::Options options;
        options.inputs = MutationFuzzer::inputsForThisBuild (50000);
        options.maxSize = 256;

        long withPages = 0;
        const auto result = MutationFuzzer::run (corpus, [&withPages] (std::string_view text)
        {
            // The table is given the address of these bytes, so they are declared first and
            // outlive it.
            const Bytes bytes (text.begin(), text.end());
            const PageTable table (&bytes);
            withPages += table.HasPageTable (2) ? 1 : 0;

            for (const int slots : { -1, 0, 1, 2, 3, 8, -7 })
            {
                // The results are dropped on purpose: for damaged input only getting through the
                // calls matters.
                table.GetNumPages (slots);
                table.HasPageTable (slots);

                for (const int place : { -1, 0, 1, 7, 32767 })
                    table.GetPageControl (slots, place, place);
            }
        }, options);

        EXPECT_EQ (result.inputsRun, options.inputs);
        // Seeing both kinds of table shows that the mutations neither break every table nor leave
        // them all whole.
        EXPECT_GT (withPages, 0) << "the run reaches tables that hold pages";
        EXPECT_LT (withPages, result.inputsRun) << "the run reaches tables that hold none";
    }
}
