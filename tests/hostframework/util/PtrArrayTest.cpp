/*
 * Checks a pointer array with one-based access, and a holder for a single pointer. The array
 * removes or forgets pointers without deleting them; DeleteAll is the call that deletes. Elements
 * write their id to a shared log when destroyed, so a test can tell which were deleted and in what
 * order. Tests that add elements from the stack end by emptying the array, since those must never
 * be deleted through it.
 */
#include "util/PtrArray.h"
#include "util/PtrHolder.h"

#include "ThrownStatus.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace
{
    /** An element that notes its deletion in a shared log. */
    struct Element
    {
        Element (std::vector<int>& logIn, int idIn) : log (logIn), id (idIn) {}
        // Destructors are noexcept by default, and an override may not allow more than its base.
        // The base therefore has to permit throwing for ThrowingElement to compile.
        virtual ~Element() noexcept (false) { log.push_back (id); }

        std::vector<int>& log;
        int id;
    };

    struct ThrowingElement : Element
    {
        using Element::Element;
        // The base destructor still runs while the exception leaves, so the id is logged all the
        // same.
        ~ThrowingElement() noexcept (false) override { throw std::runtime_error ("destructor"); }
    };


    class PtrArrayTest : public ::testing::Test
    {
    protected:
        // Declared before the array so that it is destroyed after it; elements keep a reference to
        // this log.
        std::vector<int> deleted;
        PtrArray<Element> array;
    };

    TEST_F (PtrArrayTest, AccessIsOneBasedAndChecked)
    {
        Element first (deleted, 1), second (deleted, 2);
        array.Add (&first);
        array.Add (&second);

        EXPECT_EQ (array.At (1), &first);
        EXPECT_EQ (array.At (2), &second);

        // With two elements, 0 and 3 are the nearest invalid indices; the extremes would expose an
        // overflow in the index arithmetic.
        for (const int32_t index : { 0, 3, -1, INT32_MAX, INT32_MIN })
        {
            EXPECT_FALSE (array.IsValidIndex (index)) << index;
            EXPECT_EQ (ThrownStatus ([&] { array.At (index); }), -7300) << index;
        }

        array.Reset();
    }

    TEST_F (PtrArrayTest, RemoveTakesOutTheFirstOccurrenceInPlace)
    {
        Element first (deleted, 1), second (deleted, 2);

        for (auto* element : { &first, &second, &first })
            array.Add (element);

        // first is held at places 1 and 3. Only place 1 goes, and the others move up by one,
        // keeping their order.
        EXPECT_TRUE (array.Remove (&first));
        EXPECT_EQ (array.Count(), 2);
        EXPECT_EQ (array.At (1), &second);
        EXPECT_EQ (array.At (2), &first);
        EXPECT_FALSE (array.Remove (nullptr));
        EXPECT_TRUE (deleted.empty());
        array.Reset();
    }

    TEST_F (PtrArrayTest, NullIsRefusedAndLeavesTheCount)
    {
        Element first (deleted, 1);
        array.Add (&first);

        // The refusal comes before the array grows, so the count is still 1 afterwards.
        EXPECT_EQ (ThrownStatus ([&] { array.Add (nullptr); }), -7053);
        EXPECT_EQ (array.Count(), 1);
        array.Reset();
    }

    TEST_F (PtrArrayTest, DeleteAllDeletesInOrderSkippingNulls)
    {
        for (int id = 1; id <= 3; ++id)
            array.Add (new Element (deleted, id));

        // Slot counts from zero, unlike At, so this is the element with id 2. Its pointer is set
        // to null by hand to leave a gap in the middle.
        delete *array.Slot (1);
        *array.Slot (1) = nullptr;
        // Forgets the deletion just made, so that the log shows what DeleteAll does alone.
        deleted.clear();

        array.DeleteAll();
        EXPECT_EQ (deleted, (std::vector<int> { 1, 3 }));
        EXPECT_EQ (array.Count(), 0);
    }

    TEST_F (PtrArrayTest, DeleteAllFinishesWhenADestructorThrows)
    {
        array.Add (new Element (deleted, 1));
        array.Add (new ThrowingElement (deleted, 2));
        array.Add (new Element (deleted, 3));

        // The exception from element 2 reaches the caller only after element 3 has been deleted
        // and the array emptied.
        EXPECT_THROW (array.DeleteAll(), std::runtime_error);
        EXPECT_EQ (deleted, (std::vector<int> { 1, 2, 3 }));   // nothing leaks
        EXPECT_EQ (array.Count(), 0);
    }

    TEST_F (PtrArrayTest, InitAndResetForgetWithoutDeleting)
    {
        Element first (deleted, 1);
        array.Add (&first);
        array.Init();
        EXPECT_EQ (array.Count(), 0);

        array.Add (&first);
        // Both calls drop the pointer and leave the element alone, as the empty log shows.
        array.Reset();
        EXPECT_EQ (array.Count(), 0);
        EXPECT_TRUE (deleted.empty());
    }

    TEST (PtrHolder, ReleaseHandsThePointerOverOnce)
    {
        int value = 7;
        PtrHolder<int> holder;
        holder.Make (&value);

        EXPECT_EQ (holder.Get(), &value);
        EXPECT_EQ (holder.Release(), &value);
        EXPECT_EQ (holder.Get(), nullptr);
        // The first Release cleared the holder, so a second one can't hand out the same pointer
        // again.
        EXPECT_EQ (holder.Release(), nullptr);
        EXPECT_EQ (PtrHolder<int>::Identity (&value), &value);
    }
}
