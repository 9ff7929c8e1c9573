/*
 * Checks the reference counting and interface queries that host-facing objects are built on,
 * including aggregation and the smart pointer. A test object has two faces: the non-delegating
 * one, which owns the count, and the interface one, whose basic calls go to the outer object, or
 * to the object itself when it has none. Most objects are made with new, start at one reference
 * and are destroyed by the release that brings the count to 0, which a flag outside the object
 * records.
 */
#include "process/CDelegatingUnknown.h"
#include "process/CUnknown.h"
#include "process/CUnknownPtr.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
    using DOA::CUnknown;
    using DOA::INondelegatingUnknown;
    using DOA::IUnknown;

    // The two ids differ only in their last byte, 8 against 9, so a query that compared less than
    // the whole id would mix them up.
    constexpr DOA::InterfaceId IID_IThing { 0x1A2B3C4D, 0x0102, 0x0304, { 1, 2, 3, 4, 5, 6, 7, 8 } };
    constexpr DOA::InterfaceId IID_IOther { 0x1A2B3C4D, 0x0102, 0x0304, { 1, 2, 3, 4, 5, 6, 7, 9 } };

    /** A host-facing interface as the framework's types and instances have them. */
    class IThing : public IUnknown
    {
    public:
        virtual int32_t Answer() = 0;
    };

    /** A host-facing object that notes its destruction. */
    class CThing : public CUnknown, public DOA::CDelegatingUnknown<IThing>
    {
    public:
        // CUnknown is the first base and so is built first, whatever the order written here; it is
        // ready when the delegating base receives this.
        CThing (bool& destroyedIn, INondelegatingUnknown* outer = nullptr)
            : CUnknown (outer), DOA::CDelegatingUnknown<IThing> (this), destroyed (destroyedIn) {}

        // Writes to the caller's flag, which must therefore outlive the object.
        ~CThing() override { destroyed = true; }

        int32_t NonDelegatingQueryInterface (const DOA::InterfaceId& id, void** out) override
        {
            // The cast moves the pointer to the IThing part before it becomes a void pointer;
            // after that no adjustment is possible.
            return QueryAmong (id, out, { { IID_IThing, static_cast<IThing*> (this) } });
        }

        int32_t Answer() override { return 42; }

        /** The reference count, read by taking and giving back one reference. */
        int32_t Count()
        {
            // A count of 2 goes to 3 and back, and the release returns 2. The object must still
            // hold a reference, or the release would destroy it.
            NonDelegatingAddRef();
            return NonDelegatingRelease();
        }

    private:
        bool& destroyed;
    };

    TEST (CUnknown, QueryForTheUnknownAnswersTheObjectItself)
    {
        auto* object = new CUnknown();
        void* answer = nullptr;

        EXPECT_EQ (object->NonDelegatingQueryInterface (DOA::IID_IUnknown, &answer), 0);
        EXPECT_EQ (answer, static_cast<INondelegatingUnknown*> (object));
        EXPECT_EQ (object->NonDelegatingRelease(), 1);   // the query had raised it to 2
        EXPECT_EQ (object->NonDelegatingRelease(), 0);
    }

    TEST (CUnknown, QueryForAnythingElseAnswersNothing)
    {
        auto* object = new CUnknown();
        // Starts as a non-null pointer, so the null found later proves that a failed query clears
        // the answer.
        void* answer = &answer;

        EXPECT_EQ (object->NonDelegatingQueryInterface (IID_IThing, &answer), DOA::kNoInterface);
        EXPECT_EQ (DOA::kNoInterface, static_cast<int32_t> (0x80004002u));
        EXPECT_EQ (answer, nullptr);
        EXPECT_EQ (object->NonDelegatingQueryInterface (IID_IThing, nullptr), DOA::kNullPointer);
        EXPECT_EQ (object->NonDelegatingRelease(), 0);
    }

    TEST (CUnknown, LastReleaseDestroysAndCountsTheObjectOut)
    {
        // The live count is shared by all objects, so the test compares with the value before and
        // not with 0.
        const auto before = CUnknown::GetLiveObjectCount();
        bool destroyed = false;
        auto* thing = new CThing (destroyed);
        EXPECT_EQ (CUnknown::GetLiveObjectCount(), before + 1);
        EXPECT_EQ (thing->Count(), 1);

        IThing* face = thing;
        EXPECT_EQ (face->AddRef(), 2);
        EXPECT_EQ (face->Release(), 1);
        EXPECT_FALSE (destroyed);
        EXPECT_EQ (face->Release(), 0);
        EXPECT_TRUE (destroyed);
        EXPECT_EQ (CUnknown::GetLiveObjectCount(), before);
    }

    TEST (CUnknown, QueriesThroughAnInterfaceReachTheDerivedClass)
    {
        bool destroyed = false;
        auto* thing = new CThing (destroyed);
        IThing* face = thing;
        void* answer = nullptr;

        ASSERT_EQ (face->QueryInterface (IID_IThing, &answer), 0);
        EXPECT_EQ (answer, static_cast<void*> (static_cast<IUnknown*> (face)));
        // The void pointer holds the IUnknown address, as the check above shows, so it is cast
        // back through IUnknown first.
        EXPECT_EQ (static_cast<IThing*> (static_cast<IUnknown*> (answer))->Answer(), 42);

        ASSERT_EQ (face->QueryInterface (DOA::IID_IUnknown, &answer), 0);
        EXPECT_EQ (answer, static_cast<INondelegatingUnknown*> (thing));   // not the interface part
        EXPECT_NE (answer, static_cast<void*> (static_cast<IUnknown*> (face)));

        // A failed query takes no reference: the creator's one and those of the two successful
        // queries make 3.
        EXPECT_EQ (face->QueryInterface (IID_IOther, &answer), DOA::kNoInterface);
        EXPECT_EQ (thing->Count(), 3);

        // All references sit in one count, so they can be given back through this face whichever
        // face the query answered with.
        face->Release();
        face->Release();
        face->Release();
        EXPECT_TRUE (destroyed);
    }

    TEST (CUnknown, AggregatedObjectHandsItsBasicCallsToTheOuter)
    {
        bool outerDestroyed = false, innerDestroyed = false;
        auto* outer = new CThing (outerDestroyed);
        // Lives on the stack, so its scope ends it and not a count. The basic calls on its face
        // change the outer's count, from 1 to 2 and back.
        CThing inner (innerDestroyed, outer);
        IThing* innerFace = &inner;

        EXPECT_EQ (inner.GetOuterUnknown(), static_cast<INondelegatingUnknown*> (outer));
        EXPECT_EQ (innerFace->AddRef(), 2);   // the outer's count
        EXPECT_EQ (outer->Count(), 2);
        EXPECT_EQ (innerFace->Release(), 1);
        // From here on the inner object's face must not be called, since its outer is gone.
        EXPECT_EQ (outer->NonDelegatingRelease(), 0);
        EXPECT_TRUE (outerDestroyed);
        EXPECT_FALSE (innerDestroyed);
    }

    TEST (CUnknownPtr, HoldsOneReferenceAndGivesItBack)
    {
        bool destroyed = false;
        auto* thing = new CThing (destroyed);

        {
            DOA::CUnknownPtr<IThing> held (thing, true);   // takes over the creator's reference
            DOA::CUnknownPtr<IThing> queried;
            EXPECT_EQ (queried.Query (*held, IID_IThing), 0);
            EXPECT_EQ (queried->Answer(), 42);
            EXPECT_EQ (thing->Count(), 2);

            auto copy = queried;
            EXPECT_EQ (thing->Count(), 3);
            // Moving hands the reference over, so the count stays 3, while the copy before it
            // added one.
            auto moved = std::move (copy);
            EXPECT_EQ (thing->Count(), 3);

            DOA::CUnknownPtr<IThing> unknown;
            // The answer to this id is the non-delegating part, not an IThing, so a pointer typed
            // as IThing refuses it and stays empty.
            EXPECT_EQ (unknown.Query (*held, DOA::IID_IUnknown), DOA::kNoInterface);
            EXPECT_EQ (unknown.Query (*held, IID_IOther), DOA::kNoInterface);
            EXPECT_FALSE (unknown);
        }

        // The pointers held, queried and moved gave back one reference each, from 3 to 0.
        EXPECT_TRUE (destroyed);
    }

    TEST (CUnknown, CountsStayExactUnderConcurrentUse)
    {
        bool destroyed = false;
        auto* thing = new CThing (destroyed);
        IThing* face = thing;
        constexpr int kRounds = 100000;

        const auto hammer = [face]
        {
            for (int i = 0; i < kRounds; ++i)
            {
                // The creator's reference keeps the count at 1 or more throughout, so neither
                // thread can destroy the object.
                face->AddRef();
                face->Release();
            }
        };

        std::thread first (hammer), second (hammer);
        // Both threads must be done before the plain flag is read and the last reference given
        // back. A single lost update would make the final release return something other than 0.
        first.join();
        second.join();

        EXPECT_FALSE (destroyed);
        EXPECT_EQ (face->Release(), 0);
        EXPECT_TRUE (destroyed);
    }
}
