/*
 * Checks the set's order, lookup by position, bulk copying, emptying, message form and live count.
 * A set holds plain pointers, and the test members log their id when destroyed, which tells
 * letting go of a member apart from deleting it. DeleteAll is for members made with new and
 * FreeAll for blocks from calloc, so the caller has to pick the one that matches the allocation.
 */
#include "plugin_api/CSet.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <vector>

namespace
{
    struct Member
    {
        Member (std::vector<int>& logIn, int idIn) : log (logIn), id (idIn) {}
        ~Member() { log.push_back (id); }

        std::vector<int>& log;
        int id;
    };

    // Walks the set with its own iterators, so each comparison also checks the order of iteration.
    std::vector<int> IdsOf (const CSet<Member>& set)
    {
        std::vector<int> ids;

        for (const auto* member : set)
            ids.push_back (member->id);

        return ids;
    }

    class CSetTest : public ::testing::Test
    {
    protected:
        // Must stay declared before the members: they are destroyed first and still write their
        // ids into it.
        std::vector<int> deleted;
        Member a { deleted, 1 }, b { deleted, 2 }, c { deleted, 3 };
    };

    TEST_F (CSetTest, KeepsInsertionOrderWithoutDuplicates)
    {
        CSet<Member> set;
        EXPECT_EQ (set.Insert (&b), &b);
        set.Insert (&a);
        // A repeated Insert answers the member but neither adds nor moves it, so b keeps the first
        // place in 2, 1, 3.
        EXPECT_EQ (set.Insert (&b), &b);
        set.Insert (&c);

        EXPECT_EQ (set.Count(), 3);
        EXPECT_EQ (IdsOf (set), (std::vector<int> { 2, 1, 3 }));

        set.Remove (&a);
        // Removing an absent member does nothing; inserted again, a goes to the end instead of its
        // old place.
        set.Remove (&a);
        set.Insert (&a);
        EXPECT_EQ (IdsOf (set), (std::vector<int> { 2, 3, 1 }));
        EXPECT_TRUE (deleted.empty()) << "a set never deletes its members by itself";
    }

    TEST_F (CSetTest, PositionsAreOneBasedAndNullOutsideTheSet)
    {
        CSet<Member> set;
        EXPECT_EQ (set.At (1), nullptr);

        set.Insert (&a);
        set.Insert (&b);

        EXPECT_EQ (set.At (1), &a);
        EXPECT_EQ (set.At (2), &b);

        // INT32_MIN is included because subtracting one from it to get an index would overflow.
        for (const int32_t position : { 0, -1, 3, INT32_MAX, INT32_MIN })
            EXPECT_EQ (set.At (position), nullptr) << position;
    }

    TEST_F (CSetTest, InsertAllAddsOnlyNewMembersAndAssignCopiesInOrder)
    {
        CSet<Member> first, second;
        first.Insert (&a);
        first.Insert (&b);
        second.Insert (&c);
        second.Insert (&a);

        // From 3, 1 and 1, 2 only the 2 is new, so it is appended and the members already there
        // keep their places.
        second.InsertAll (first);
        EXPECT_EQ (IdsOf (second), (std::vector<int> { 3, 1, 2 }));

        second.Assign (first);
        EXPECT_EQ (IdsOf (second), (std::vector<int> { 1, 2 }));

        // Assigning a set to itself must keep its members; emptying the target before copying
        // would lose them.
        second.Assign (second);
        EXPECT_EQ (IdsOf (second), (std::vector<int> { 1, 2 }));

        second.Clear();
        EXPECT_EQ (second.Count(), 0);
        EXPECT_FALSE (second.Contains (&a));
    }

    TEST_F (CSetTest, DeleteAllDeletesEveryMemberOnceAndEmpties)
    {
        CSet<Member> set;
        // These are made with new because DeleteAll deletes them; the fixture's own members must
        // never be put through it.
        set.Insert (new Member (deleted, 7));
        set.Insert (new Member (deleted, 8));

        set.DeleteAll();

        EXPECT_EQ (deleted, (std::vector<int> { 7, 8 }));
        EXPECT_EQ (set.Count(), 0);
    }

    /** Blocks of plain memory leave with plain deallocation: the sanitizers find
        neither a leak nor a mismatched free.
    */
    TEST_F (CSetTest, FreeAllFreesEveryMemberAndEmpties)
    {
        struct SBlock { int32_t words[4]; };
        CSet<SBlock> set;
        set.Insert (static_cast<SBlock*> (std::calloc (1, sizeof (SBlock))));
        set.Insert (static_cast<SBlock*> (std::calloc (1, sizeof (SBlock))));

        set.FreeAll();

        EXPECT_EQ (set.Count(), 0);
        EXPECT_EQ (set.At (1), nullptr);
    }

    TEST_F (CSetTest, AppendsCountThenMembersToAMessage)
    {
        CSet<Member> set;
        set.Insert (&c);
        set.Insert (&a);

        CPlugInMessage message;
        set.AppendToMessage (message);
        const auto& block = message.Finish();
        const auto* slots = static_cast<const HostSlot*> (block.data);

        // Asserted so that the reads below stay inside the block: one slot for the count and two
        // for the members.
        ASSERT_EQ (block.size, static_cast<int32_t> (3 * sizeof (HostSlot)));
        EXPECT_EQ (slots[0], 2);
        EXPECT_EQ (slots[1], ToHostSlot (&c));
        EXPECT_EQ (slots[2], ToHostSlot (&a));
    }

    TEST (CSetStatisticTest, CountsLiveSetsAndKeepsTheMaximum)
    {
        // Sets made elsewhere in the same run may still be alive, so the test compares against a
        // baseline and not against zero.
        const auto liveBefore = CSetStatistic::GetLiveCount();

        {
            CSet<int> one, two, three;
            EXPECT_EQ (CSetStatistic::GetLiveCount(), liveBefore + 3);
            EXPECT_GE (CSetStatistic::GetMaximum(), liveBefore + 3);
        }

        EXPECT_EQ (CSetStatistic::GetLiveCount(), liveBefore);
        // The maximum does not fall when the sets go. It may be higher than this, as an earlier
        // test can have had more sets alive.
        EXPECT_GE (CSetStatistic::GetMaximum(), liveBefore + 3);
        EXPECT_STREQ (CSetStatistic::GetLabel(), "Maximum # of CSet<T>");
    }
}
