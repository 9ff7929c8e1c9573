/*
 * Checks how data objects hand out fields as byte offsets and where the values behind them live.
 * The base structure only lays fields out and keeps no values, while the data object stores them
 * privately until the host binds a shared block. Publishing tells the host the size and the
 * address of the field that takes the block's pointer; once that is bound, the values are copied
 * over and later reads and writes go to the host's memory. Fields must be declared before they are
 * used, since access beyond the declared size throws a status.
 */
#include "plugin_api/CPlugInData.h"

#include "RecordingRegistry.h"
#include "ThrownStatus.h"

#include <cstring>

namespace
{
    TEST (CSmartStructureTest, FieldsAreByteOffsetsAndTheBaseKeepsNoValues)
    {
        CSmartStructure structure;
        const auto byteField = structure.AddByteField();
        const auto doubleField = structure.AddDoubleField();
        const auto floatField = structure.AddFloatField();
        const auto longField = structure.AddLongField();
        const auto pointerField = structure.AddPointerField();

        // Fields are packed with no padding for alignment: the byte takes offset 0, the double 1
        // to 8, the float 9 to 12, the long 13 to 16, and the pointer starts at 17.
        EXPECT_EQ (byteField, 0);
        EXPECT_EQ (doubleField, 1);
        EXPECT_EQ (floatField, 9);
        EXPECT_EQ (longField, 13);
        EXPECT_EQ (pointerField, 17);
        EXPECT_EQ (structure.GetSize(), 17 + static_cast<int32_t> (sizeof (HostSlot)));

        // The base accepts these writes and drops them, so the getters below answer zero.
        structure.SetLong (longField, 5);
        structure.SetDouble (doubleField, 2.5);
        structure.SetPointer (pointerField, 99);
        EXPECT_EQ (structure.GetByte (11), 11) << "the byte reader answers the handle it is given";
        EXPECT_EQ (structure.GetLong (longField), 0);
        EXPECT_EQ (structure.GetDouble (doubleField), 0.0);
        EXPECT_EQ (structure.GetFloat (floatField), 0.0f);
        EXPECT_EQ (structure.GetPointer (pointerField), 0);
    }

    class CPlugInDataTest : public RecordingRegistryTest
    {
    protected:
        // The initializers run in the order of declaration and each adds a field, so moving a
        // member changes the layout of the block. The members hold handles, not values.
        struct SDataObject : CPlugInData
        {
            int32_t count = AddLongField();
            int32_t gain = AddDoubleField();
            int32_t level = AddFloatField();
            int32_t owner = AddPointerField();
        };
    };

    TEST_F (CPlugInDataTest, FieldsKeepTheirValuesBeforeAnyHostBlock)
    {
        SDataObject data;
        data.SetLong (data.count, -12);
        data.SetDouble (data.gain, 0.125);
        data.SetFloat (data.level, -3.5f);
        data.SetPointer (data.owner, ToHostSlot (&data));

        EXPECT_EQ (data.GetLong (data.count), -12);
        EXPECT_EQ (data.GetDouble (data.gain), 0.125);
        EXPECT_EQ (data.GetFloat (data.level), -3.5f);
        EXPECT_EQ (data.GetPointer (data.owner), ToHostSlot (&data));
        EXPECT_EQ (data.GetSharedBlock(), nullptr);
    }

    TEST_F (CPlugInDataTest, AccessOutsideTheDeclaredFieldsThrows)
    {
        CPlugInData empty;
        // With no field declared at all the status is -9060, different from the -7300 for an
        // offset outside existing fields.
        EXPECT_EQ (ThrownStatus ([&] { empty.GetLong (0); }), -9060);
        EXPECT_EQ (ThrownStatus ([&] { empty.SetLong (0, 1); }), -9060);

        SDataObject data;
        // Below the start, exactly at the end, and two bytes before the end, where a long of four
        // bytes starts inside but runs two bytes over.
        for (const int32_t field : { -1, data.GetSize(), data.GetSize() - 2 })
            EXPECT_EQ (ThrownStatus ([&] { data.GetLong (field); }), -7300) << field;

        // The owner is the last field, so a pointer written one byte later ends one byte past the
        // block.
        EXPECT_EQ (ThrownStatus ([&] { data.SetPointer (data.owner + 1, 1); }), -7300) << "a slot that runs past the end";
    }

    TEST_F (CPlugInDataTest, RegistersAndPublishesItsSizeAndTheSharedBlockField)
    {
        const void* address = nullptr;

        {
            SDataObject data;
            // Kept for comparison with the last event, which is recorded when the inner scope ends
            // and the object withdraws itself.
            address = &data;
            EXPECT_EQ (data.PublishToHost(), 0);

            const auto messages = Messages();
            ASSERT_EQ (messages.size(), 1u);
            ASSERT_EQ (messages[0].size(), 4u);
            EXPECT_EQ (messages[0][0], 1);
            EXPECT_EQ (messages[0][1], 0) << "kind";
            EXPECT_EQ (messages[0][2], data.GetSize());
            // The exact place of the field is private to the class, so the test only asks that it
            // lie between the object's start and its end.
            EXPECT_GE (messages[0][3], Slot (&data)) << "the shared-block field lies inside the object";
            EXPECT_LT (messages[0][3], Slot (&data + 1));
        }

        const auto events = Events();
        ASSERT_GE (events.size(), 2u);
        EXPECT_EQ (events.front().kind, Event::Kind::registered);
        EXPECT_EQ (events.front().objectKind, kPlugInKind_DataObject);
        EXPECT_EQ (events.back().kind, Event::Kind::unregistered);
        EXPECT_EQ (events.back().object, address);
        EXPECT_EQ (HostObjectRegistrySimulation::GetRegisteredCount(), 0);
    }

    TEST_F (CPlugInDataTest, ABlockBoundByTheHostGetsTheValuesAndIsReadFromThen)
    {
        // Declared before the data object, so it is destroyed after it and the bound pointer stays
        // valid for the object's whole life.
        alignas (8) uint8_t shared[64] {};
        HostObjectRegistrySimulation::BindSharedBlocks (shared);

        SDataObject data;
        // Written before publication, so these go to the private values first and must be carried
        // over when the block is bound.
        data.SetLong (data.count, 7);
        data.SetDouble (data.gain, 0.5);
        data.PublishToHost();

        ASSERT_EQ (data.GetSharedBlock(), shared);
        int32_t sharedCount = 0;
        // The handle serves directly as an offset into the host's block. Copying bytes works at
        // any offset, whether or not it suits the type's alignment.
        std::memcpy (&sharedCount, shared + data.count, sizeof (sharedCount));
        EXPECT_EQ (sharedCount, 7) << "the private values are copied into the block the host bound";

        // From here on a setter writes straight into the shared block, with no second publication
        // needed.
        data.SetLong (data.count, 9);
        std::memcpy (&sharedCount, shared + data.count, sizeof (sharedCount));
        EXPECT_EQ (sharedCount, 9);

        const double hostGain = -1.0;
        std::memcpy (shared + data.gain, &hostGain, sizeof (hostGain));
        EXPECT_EQ (data.GetDouble (data.gain), -1.0) << "the host's value is read";
    }
}
