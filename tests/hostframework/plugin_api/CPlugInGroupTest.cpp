/*
 * Drives a plug-in group, its types and their plug-ins through creation, lookup, selection by
 * kind, broadcasts, naming and destruction. The fixture hands a heap-made type to its group, and
 * the type's factory makes plug-ins that write whatever reaches them back into the type, so a test
 * reads the traffic from the type after the call. Plug-ins are made through CreatePlugIn, which
 * takes the id from the first slot of a request. A failed lookup answers a default object instead
 * of null, so the tests compare against the defaults.
 */
#include "plugin_api/CPlugInGroup.h"

#include "abi/FourCharCode.h"

#include "RecordingRegistry.h"

#include <cstring>
#include <functional>
#include <string>

namespace
{
    /** A type whose factory makes plug-ins of it, or none while `fails` is set; its
        plug-ins answer operation 49 with a status a test sets, and note which of
        the other broadcast operations reached them with what.
    */
    struct STestType : CPlugInType
    {
        struct SPlugIn : CPlugIn
        {
            // The base takes the type as a CPlugInType; owner keeps it as an STestType so that the
            // operations reach the test's fields. The type is dereferenced here, so it must not be
            // null.
            SPlugIn (STestType* type, HostSlot id) : CPlugIn (type, id), owner (*type) {}

            int32_t Operation49 (HostSlot value, HostSlot) override
            {
                // The value is noted before the answer is given, so a plug-in that refuses still
                // counts as reached.
                owner.calls.push_back (value);
                return owner.answer;
            }

            // These four answer 0 whatever `answer` holds, so they never end a broadcast.
            int32_t Operation50 (HostSlot a, HostSlot b) override { return note ("50", a, b); }
            int32_t Operation51 (HostSlot a, HostSlot b) override { return note ("51", a, b); }
            int32_t Operation52 (HostSlot a, HostSlot b) override { return note ("52", a, b); }
            int32_t Operation54 (HostSlot a, HostSlot b) override { return note ("54", a, b); }

            // Writes the call as one text, for example "52 7 8" for operation 52 with 7 and 8, so
            // that one comparison covers the operation and both arguments.
            int32_t note (const char* operation, HostSlot a, HostSlot b)
            {
                owner.reached.push_back (std::string (operation) + " " + std::to_string (a) + " " + std::to_string (b));
                return 0;
            }

            STestType& owner;
        };

        using CPlugInType::CPlugInType;

        CPlugIn* NewPlugIn (HostSlot* request) override
        {
            // The first slot is the new plug-in's id. A null result makes CreatePlugIn answer
            // -9013 and clear that slot.
            return fails ? nullptr : new SPlugIn (this, request[0]);
        }

        bool fails = false;
        int32_t answer = 0;
        std::vector<HostSlot> calls;
        std::vector<std::string> reached;
    };

    class CPlugInGroupTest : public RecordingRegistryTest
    {
    protected:
        // Must stay declared before `type`, whose initializer passes this group's address to the
        // constructor.
        CPlugInGroup plugInGroup { 0x6100 };
        STestType* type = new STestType (&plugInGroup);

        // From here on the group owns the type and deletes it in its destructor, so the fixture
        // must not delete it too.
        CPlugInGroupTest() { plugInGroup.AddType (type); }

        SPlugInIdentity IdentityOf (CPlugIn* plugIn)
        {
            SPlugInIdentity identity {};
            plugIn->GetIdentity (&identity);
            return identity;
        }
    };

    TEST_F (CPlugInGroupTest, CreateKeepsAndPublishesAPlugInUnderItsId)
    {
        HostObjectRegistrySimulation::ClearEvents();
        HostSlot request[] = { 21 };

        ASSERT_EQ (type->CreatePlugIn (request), 0);
        auto* plugIn = type->FindPlugIn (21);
        // A miss would answer the default plug-in, so a null check would prove nothing here.
        ASSERT_NE (plugIn, type->GetDefaultPlugIn());
        EXPECT_EQ (IdentityOf (plugIn).plugInId, 21);
        EXPECT_EQ (IdentityOf (plugIn).groupId, 0x6100);
        // A lone 3 is the closing message of a publication, so finding it last shows that the
        // publication ran to its end.
        EXPECT_EQ (Messages().back(), (std::vector<intptr_t> { 3 })) << "published";

        HostObjectRegistrySimulation::ClearEvents();
        // The request still holds 21, so this call asks for the same id a second time.
        EXPECT_EQ (type->CreatePlugIn (request), -7126) << "id in use";
        EXPECT_TRUE (Messages().empty()) << "nothing published";
        EXPECT_EQ (type->GetPlugInSet().Count(), 1);

        // Id 22 is free, so the failure below comes from the factory and not from the check for
        // ids in use.
        type->fails = true;
        HostSlot another[] = { 22 };
        EXPECT_EQ (type->CreatePlugIn (another), -9013);
        EXPECT_EQ (another[0], 0) << "the id is cleared when no plug-in is made";
        EXPECT_EQ (type->FindPlugIn (22), type->GetDefaultPlugIn());

        EXPECT_EQ (type->DeletePlugIn (21), 0);
        // Deleting an unknown id is an error; unlike a lookup, it does not fall back on the
        // default plug-in.
        EXPECT_EQ (type->DeletePlugIn (21), -7001);
        EXPECT_EQ (type->FindPlugIn (21), type->GetDefaultPlugIn());
        EXPECT_EQ (type->GetPlugInSet().Count(), 0);
    }

    TEST_F (CPlugInGroupTest, CreateForAGroupUsesTheRecordsGroupIdForTheWhile)
    {
        HostSlot record[13] {};
        // Slot 11 of the record carries the group id and slot 12 the plug-in's id.
        record[11] = 0x7700;
        record[12] = 5;

        ASSERT_EQ (type->CreatePlugInForGroup (record), 0);
        // The group already has its old id back at this point, so the plug-in must have kept the
        // group id that was in force while it was made.
        EXPECT_EQ (IdentityOf (type->FindPlugIn (5)).groupId, 0x7700);
        EXPECT_EQ (plugInGroup.GetGroupId(), 0x6100) << "restored";
    }

    TEST_F (CPlugInGroupTest, FindsTypesAndPlugInsByIdentityOrRecordElseTheDefaults)
    {
        HostSlot request[] = { 8 };
        ASSERT_EQ (type->CreatePlugIn (request), 0);
        auto* plugIn = type->FindPlugIn (8);

        auto identity = IdentityOf (plugIn);
        EXPECT_EQ (plugInGroup.FindType (&identity), type);
        EXPECT_EQ (plugInGroup.FindPlugIn (&identity), plugIn);

        HostSlot record[13] {};
        // A record carries the identity in slots 8 to 12: the three codes, the group id, then the
        // plug-in's id.
        record[8] = identity.codes[0];
        record[9] = identity.codes[1];
        record[10] = identity.codes[2];
        record[11] = identity.groupId;
        record[12] = 8;
        EXPECT_EQ (plugInGroup.FindTypeOfRecord (record), type);
        EXPECT_EQ (plugInGroup.FindPlugInOfRecord (record), plugIn);

        record[12] = 99;
        // The codes and the group id still match, so the search gets as far as the type and only
        // then falls back, on that type's own default plug-in.
        EXPECT_EQ (plugInGroup.FindPlugInOfRecord (record), type->GetDefaultPlugIn()) << "unknown id";

        // With a group id other than 0x6100 not even the type is found, so the plug-in comes from
        // the default type instead.
        identity.groupId = 1;
        EXPECT_EQ (plugInGroup.FindType (&identity), plugInGroup.GetDefaultType()) << "another group";
        EXPECT_EQ (plugInGroup.FindPlugIn (&identity), plugInGroup.GetDefaultType()->GetDefaultPlugIn());
        EXPECT_EQ (plugInGroup.FindType (nullptr), plugInGroup.GetDefaultType());
        EXPECT_EQ (plugInGroup.FindPlugInOfRecord (nullptr), plugInGroup.GetDefaultType()->GetDefaultPlugIn());
    }

    TEST_F (CPlugInGroupTest, SelectsTypesByKind)
    {
        // Selecting nothing is no error: the status is 0 and only the count tells.
        EXPECT_EQ (plugInGroup.SelectTypesByKind (2), 0);
        EXPECT_EQ (plugInGroup.CountSelectedTypes(), 0);
        EXPECT_EQ (plugInGroup.SelectTypesByKind (3), 0);
        // Selecting the same kind again starts afresh; if it added to the earlier selection, the
        // count below would be 2.
        EXPECT_EQ (plugInGroup.SelectTypesByKind (3), 0);
        EXPECT_EQ (plugInGroup.CountSelectedTypes(), 1);

        SPlugInIdentity identity {};
        // Positions count from one, and the call returns the very pointer it was given to fill.
        EXPECT_EQ (plugInGroup.GetSelectedType (1, &identity), &identity);
        EXPECT_EQ (identity.groupId, 0x6100);

        // Changed after the selection was made, to show that the answer carries the group's
        // present id, even for the default type.
        plugInGroup.SetGroupId (0x42);
        plugInGroup.GetSelectedType (2, &identity);
        EXPECT_EQ (identity.codes[0], -7055) << "past the end: the default type";
        EXPECT_EQ (identity.groupId, 0x42);
    }

    TEST_F (CPlugInGroupTest, BroadcastsReachEveryPlugInUntilOneRefuses)
    {
        auto* second = new STestType (&plugInGroup);
        plugInGroup.AddType (second);

        for (auto* t : { type, second })
            for (const HostSlot id : { 1, 2 })
            {
                // Ids 1 and 2 are used in both types: an id has to be unique within its type only,
                // not within the group.
                HostSlot request[] = { id };
                ASSERT_EQ (t->CreatePlugIn (request), 0);
            }

        EXPECT_EQ (plugInGroup.SetBroadcastValue (77), 0);
        EXPECT_EQ (plugInGroup.GetBroadcastValue(), 77);
        EXPECT_EQ (type->calls, (std::vector<HostSlot> { 77, 77 }));
        EXPECT_EQ (second->calls, (std::vector<HostSlot> { 77, 77 }));

        // Only the first type's plug-ins refuse; those of the second would still answer 0 if they
        // were reached.
        type->answer = -5;
        EXPECT_EQ (plugInGroup.SetBroadcastValue (78), -5);
        // Two calls came from 77 and one from 78: the first plug-in noted 78 and refused, so
        // neither its neighbour nor the second type was reached.
        EXPECT_EQ (type->calls.size(), 3u) << "the first refusal ends the broadcast";
        EXPECT_EQ (second->calls.size(), 2u);

        // `answer` is still -5, but only operation 49 returns it.
        EXPECT_EQ (plugInGroup.BroadcastOperation50 (1), 0) << "every plug-in answered 0";
    }

    TEST_F (CPlugInGroupTest, EachBroadcastReachesItsOwnOperationWithItsArguments)
    {
        HostSlot request[] = { 1 };
        ASSERT_EQ (type->CreatePlugIn (request), 0);

        // Each row pairs a broadcast with the exact text its plug-in must note. A broadcast with
        // one argument passes 0 as the second, hence "50 5 0", and 0xFF is noted in decimal as
        // 255.
        const struct { const char* row; std::function<int32_t()> broadcast; const char* reached; } cases[] =
        {
            { "50", [this] { return plugInGroup.BroadcastOperation50 (5); },     "50 5 0" },
            { "51", [this] { return plugInGroup.BroadcastOperation51 (6); },     "51 6 0" },
            { "52", [this] { return plugInGroup.BroadcastOperation52 (7, 8); },  "52 7 8" },
            { "54", [this] { return plugInGroup.BroadcastOperation54 (0xFF); },  "54 255 0" },
        };

        for (const auto& c : cases)
        {
            type->reached.clear();
            EXPECT_EQ (c.broadcast(), 0) << c.row;
            // There is one plug-in, so the whole list must be this one text; a second call or
            // another operation would make it differ.
            EXPECT_EQ (type->reached, std::vector<std::string> { c.reached }) << c.row;
        }
    }

    TEST_F (CPlugInGroupTest, NamesArePickedFromTheVariantsThatFit)
    {
        char buffer[64];
        // The capacity counts characters without the terminator: "Host Vendor Inc." has 16, so 15
        // loses the full stop.
        SPlugInText text { 15, buffer };

        plugInGroup.GetManufacturerName (&text);
        EXPECT_STREQ (buffer, "Host Vendor Inc") << "the one variant, cut to the string";

        // The most this buffer can take, since the terminator needs the 64th byte.
        text.capacity = 63;
        plugInGroup.GetManufacturerName (&text);
        EXPECT_STREQ (buffer, "Host Vendor Inc.");
        EXPECT_EQ (plugInGroup.GetManufacturerCode(), FourCC ("HVnd"));
        EXPECT_EQ (plugInGroup.GetGroupWord(), 1);

        // Old content shows that a missing name is written as an empty string and not merely
        // skipped.
        std::strcpy (buffer, "junk");
        plugInGroup.GetName (&text);
        EXPECT_STREQ (buffer, "") << "no names";

        type->GetNameList().Add ("Long Type Name");
        type->GetNameList().Add ("Short");
        type->GetNameList().Add ("S");

        struct Case { int32_t capacity; const char* expected; };
        // A variant fits only if it is shorter than the capacity: "Long Type Name" has 14
        // characters, so it is taken at 20 but passed over at 14, just as "Short" is at 5. When
        // none fits, a name is still written but cut to the capacity, which gives "S" at 1 and
        // nothing at 0.
        for (const auto& c : { Case { 20, "Long Type Name" }, Case { 14, "Short" }, Case { 5, "S" }, Case { 1, "S" }, Case { 0, "" } })
        {
            text.capacity = c.capacity;
            type->GetName (&text);
            EXPECT_STREQ (buffer, c.expected) << c.capacity;
        }
    }

    TEST_F (CPlugInGroupTest, TheGroupDeletesItsTypesAndTheirPlugIns)
    {
        ForgetPlugInRegistry();
        // The fixture's own objects were made before this test, so the count has to start afresh
        // for the final zero to speak of the inner group alone.
        HostObjectRegistrySimulation::Reset();

        {
            CPlugInGroup group (1);
            auto* t = new STestType (&group);
            group.AddType (t);
            HostSlot request[] = { 3 };
            t->CreatePlugIn (request);
            // Without this the zero after the block would also hold if nothing had ever been
            // registered.
            EXPECT_GT (HostObjectRegistrySimulation::GetRegisteredCount(), 0);
        }

        EXPECT_EQ (HostObjectRegistrySimulation::GetRegisteredCount(), 0);
    }
}
