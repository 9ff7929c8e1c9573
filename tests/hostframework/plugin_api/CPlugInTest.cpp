/*
 * Builds single plug-ins with their ports, controls and workers and checks what they register,
 * publish and answer. Parts get the plug-in's address in their constructor and join its sets
 * there. PublishToHost then sends an opening 2, the messages of the parts, the plug-in's own
 * description and a closing 3, which the registry records for comparison. A plug-in made from a
 * bare identity answers null for a part it lacks, while one made of a type falls back on that
 * type's defaults.
 */
#include "plugin_api/CPlugInData.h"
#include "plugin_api/CPlugInInput.h"
#include "plugin_api/CPlugInOutput.h"
#include "plugin_api/CPlugInType.h"
#include "plugin_api/CPlugInWorker.h"

#include "RecordingRegistry.h"

namespace
{
    // Three codes, the group id and the plug-in's id, all different so that swapped slots show up
    // in a message.
    const SPlugInIdentity kIdentity { { 11, 12, 13 }, 14, 15 };

    /** A plug-in whose port counts may change. */
    struct SResizablePlugIn : CPlugIn
    {
        using CPlugIn::CPlugIn;
        bool CanChangeInputCount() override  { return true; }
        bool CanChangeOutputCount() override { return true; }
    };

    struct SDataObject : CPlugInData
    {
        // The initializer runs after the base class is built, so the field has been added before
        // GetSize can be asked.
        int32_t value = AddLongField();
    };

    // Serves only as an address to look for in the worker's message.
    int32_t RenderNothing (HostSlot*, HostSlot*) { return 0; }

    // The first byte counts the six letters that follow. A name starting with a hexadecimal digit
    // would need the literal split after \x06, or the escape would swallow that letter.
    const unsigned char kWorkerName[] = "\x06Worker";

    class CPlugInTest : public RecordingRegistryTest
    {
    protected:
        static std::vector<intptr_t> IdentitySlots() { return { 11, 12, 13, 14, 15 }; }

        // Joins the sections of an expected message, so that each set can be written as its own
        // count followed by its members.
        static std::vector<intptr_t> Concat (std::initializer_list<std::vector<intptr_t>> parts)
        {
            std::vector<intptr_t> all;

            for (const auto& part : parts)
                all.insert (all.end(), part.begin(), part.end());

            return all;
        }
    };

    TEST_F (CPlugInTest, PublishesPortsWorkerAndDataBetweenTheUpdateMessages)
    {
        CPlugIn plugIn (kIdentity);
        CPlugInInput in1 (&plugIn, 1), in2 (&plugIn, 2);
        CPlugInOutput out1 (&plugIn, 0), out2 (&plugIn, 0);
        CPlugInWorker worker (&plugIn, &RenderNothing, kWorkerName);
        SDataObject data;
        // The data object is never given the plug-in, so it is published only because the worker's
        // set holds it. The ports are already in the plug-in's sets, but the worker's sets are
        // filled separately.
        worker.GetDataSet().Insert (&data);
        worker.GetInputSet().Insert (&in1);
        worker.GetInputSet().Insert (&in2);
        worker.GetOutputSet().Insert (&out1);
        worker.GetOutputSet().Insert (&out2);
        // Drops the registrations logged by the constructors, so that the first message below is
        // the opening one.
        HostObjectRegistrySimulation::ClearEvents();

        EXPECT_EQ (plugIn.PublishToHost(), 0);

        const auto messages = Messages();
        // One opening, two inputs, two outputs, the worker, its data, the description and one
        // closing message make nine.
        ASSERT_EQ (messages.size(), 9u);
        EXPECT_EQ (messages[0], (std::vector<intptr_t> { 2 }));
        // The second slot is the plug-in the port belongs to and the third is the port's index.
        EXPECT_EQ (messages[1], (std::vector<intptr_t> { 1, Slot (&plugIn), 1 }));
        EXPECT_EQ (messages[2], (std::vector<intptr_t> { 1, Slot (&plugIn), 2 }));
        EXPECT_EQ (messages[3], (std::vector<intptr_t> { 1, Slot (&plugIn), 1 })) << "output index 0 becomes the next";
        EXPECT_EQ (messages[4], (std::vector<intptr_t> { 1, Slot (&plugIn), 2 }));
        // The data, input and output sets each appear as a count followed by that many addresses,
        // as in 2, in1, in2.
        EXPECT_EQ (messages[5], (std::vector<intptr_t> { 1, ToHostSlot (&RenderNothing), 4,
                                                          1, Slot (&data),
                                                          2, Slot (&in1), Slot (&in2),
                                                          2, Slot (&out1), Slot (&out2),
                                                          0,
                                                          Slot (kWorkerName), 0 }));
        ASSERT_EQ (messages[6].size(), 4u);
        EXPECT_EQ (messages[6][2], data.GetSize());
        EXPECT_EQ (messages[7], Concat ({ { 1 }, IdentitySlots(), { 2, Slot (&in1), Slot (&in2) },
                                          { 2, Slot (&out1), Slot (&out2) }, { 1, Slot (&worker) } }));
        EXPECT_EQ (messages[8], (std::vector<intptr_t> { 3 }));

        const auto events = Events();
        // Runs parallel to the nine messages. The plug-in sends the first and the last two itself,
        // and every part sends its own.
        const std::vector<const void*> senders { &plugIn, &in1, &in2, &out1, &out2, &worker, &data, &plugIn, &plugIn };
        for (std::size_t i = 0; i < senders.size(); ++i)
            EXPECT_EQ (events[i].object, senders[i]) << i;
    }

    TEST_F (CPlugInTest, APlugInWithoutPortsDescribesItselfWithEmptySets)
    {
        CPlugIn plugIn (kIdentity);
        CPlugInWorker worker (&plugIn, nullptr, nullptr);
        HostObjectRegistrySimulation::ClearEvents();

        plugIn.PublishToHost();

        const auto messages = Messages();
        ASSERT_EQ (messages.size(), 4u);
        // An empty set is sent as its count of 0 with nothing after it, so the two port sets give
        // 0, 0 before the single worker.
        EXPECT_EQ (messages[2], Concat ({ { 1 }, IdentitySlots(), { 0, 0, 1, Slot (&worker) } }));
    }

    TEST_F (CPlugInTest, PartsRegisterTheirKindsInOrderAndAllWithdraw)
    {
        {
            CPlugIn plugIn (kIdentity);
            CPlugInInput in1 (&plugIn, 1), in2 (&plugIn, 2);
            CPlugInOutput out1 (&plugIn, 0), out2 (&plugIn, 0);
            CSNPlugInControl control (&plugIn);
            CPlugInWorker worker (&plugIn, nullptr, nullptr);
            SDataObject data;

            std::vector<int32_t> kinds;
            for (const auto& event : Events())
                if (event.kind == Event::Kind::registered)
                    kinds.push_back (event.objectKind);

            // One kind per object in the order of declaration: plug-in 3, inputs 4, outputs 5,
            // control 6, worker 7 and data 8.
            EXPECT_EQ (kinds, (std::vector<int32_t> { 3, 4, 4, 5, 5, 6, 7, 8 }));
            // Nothing was inserted by hand, so these counts come from the constructors of the
            // parts.
            EXPECT_EQ (plugIn.CountInputs(), 2);
            EXPECT_EQ (plugIn.CountControls(), 1);
            EXPECT_EQ (plugIn.GetWorkerSet().Count(), 1);
        }

        EXPECT_EQ (HostObjectRegistrySimulation::GetRegisteredCount(), 0);
    }

    TEST_F (CPlugInTest, SetPortCountMakesOrDeletesPortsAndPublishes)
    {
        SResizablePlugIn plugIn (kIdentity);

        EXPECT_EQ (plugIn.SetInputCount (3), 0);
        ASSERT_EQ (plugIn.CountInputs(), 3);
        for (int32_t position = 1; position <= 3; ++position)
            EXPECT_EQ (plugIn.GetInput (position)->GetIndex(), position);

        // Kept to show that shrinking deletes only the surplus ports and leaves the first one as
        // the same object.
        auto* first = plugIn.GetInput (1);
        HostObjectRegistrySimulation::ClearEvents();
        EXPECT_EQ (plugIn.SetInputCount (1), 0);
        EXPECT_EQ (plugIn.CountInputs(), 1);
        EXPECT_EQ (plugIn.GetInput (1), first);

        const auto events = Events();
        ASSERT_GE (events.size(), 3u);
        // Going from three ports to one withdraws ports 3 and 2, both before the opening message,
        // so the host is never told of a port about to go.
        EXPECT_EQ (events[0].kind, Event::Kind::unregistered);
        EXPECT_EQ (events[1].kind, Event::Kind::unregistered);
        EXPECT_EQ (events[2].message, (std::vector<intptr_t> { 2 })) << "the ports go, highest first, then the publication";

        HostObjectRegistrySimulation::ClearEvents();
        EXPECT_EQ (plugIn.SetInputCount (1), 0);
        EXPECT_EQ (plugIn.CountInputs(), 1);
        EXPECT_EQ (Messages().front(), (std::vector<intptr_t> { 2 })) << "the same count still publishes";

        HostObjectRegistrySimulation::ClearEvents();
        // The status is 0 here too, so a caller cannot tell from it that nothing was done.
        EXPECT_EQ (plugIn.SetOutputCount (-1), 0);
        EXPECT_TRUE (Events().empty()) << "a negative count does nothing";

        EXPECT_EQ (plugIn.SetOutputCount (2), 0);
        EXPECT_EQ (plugIn.CountOutputs(), 2);
    }

    TEST_F (CPlugInTest, APlugInWithoutATypeAnswersNullForItsDefaults)
    {
        CPlugIn plugIn (kIdentity);

        for (const int32_t position : { 0, 1, -1 })
        {
            EXPECT_EQ (plugIn.GetInput (position), nullptr) << position;
            EXPECT_EQ (plugIn.GetOutput (position), nullptr) << position;
            EXPECT_EQ (plugIn.GetControl (position), nullptr) << position;
        }

        EXPECT_EQ (plugIn.GetUserInterface(), nullptr);

        CPlugInType type (nullptr);
        CPlugIn typed (&type, 7);
        // One default port stands in for missing inputs and outputs alike.
        EXPECT_EQ (typed.GetInput (1), &type.GetDefaultPort());
        EXPECT_EQ (typed.GetOutput (49), &type.GetDefaultPort());
        EXPECT_EQ (typed.GetControl (1), &type.GetDefaultControl());
        EXPECT_EQ (typed.GetUserInterface(), &type.GetDefaultUserInterface());
    }

    TEST_F (CPlugInTest, APlugInOfATypeTakesItsIdentityAndItsOwnId)
    {
        CPlugInType type (nullptr);
        // Reused for both plug-ins below, as GetIdentity overwrites it.
        SPlugInIdentity identity {};

        CPlugIn withId (&type, 7);
        withId.GetIdentity (&identity);
        EXPECT_EQ (identity.codes[0], -7055);
        EXPECT_EQ (identity.codes[1], 0x20202020);
        EXPECT_EQ (identity.codes[2], 0x20202020);
        EXPECT_EQ (identity.groupId, 0);
        EXPECT_EQ (identity.plugInId, 7);

        // An id of 0 asks for the plug-in's address as its id, so two such plug-ins alive at the
        // same time cannot share one.
        CPlugIn withoutId (&type, 0);
        withoutId.GetIdentity (&identity);
        EXPECT_EQ (identity.plugInId, Slot (&withoutId)) << "its own address";
    }

    TEST_F (CPlugInTest, ClearRecordTailClearsOnlyThe20BytesAfterThe32)
    {
        CPlugIn plugIn (kIdentity);
        // Filled with a nonzero byte so that every cleared byte shows. Clearing ends at byte 52,
        // and the 8 bytes beyond it would reveal a write that runs too far.
        std::vector<uint8_t> record (60, 0xAB);

        EXPECT_EQ (plugIn.ClearRecordTail (record.data()), 0);

        for (std::size_t i = 0; i < record.size(); ++i)
            EXPECT_EQ (record[i], i >= 32 && i < 52 ? 0 : 0xAB) << i;
    }
}
