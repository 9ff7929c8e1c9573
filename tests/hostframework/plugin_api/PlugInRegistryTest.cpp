/*
 * Checks how the registry functions obtain the host's registry and what they pass on to it. The
 * registry is requested through the host callback on first use, and the outcome, given or refused,
 * is remembered until ForgetPlugInRegistry. Without a registry the calls still answer 0, so the
 * tests read the simulation's events and request count.
 */
#include "plugin_api/CPlugInMessage.h"

#include "RecordingRegistry.h"

namespace
{
    class PlugInRegistryTest : public RecordingRegistryTest {};

    /** Registers, sends for and unregisters an object; answers the statuses. */
    std::vector<int32_t> UseTheRegistry (void* object)
    {
        CPlugInMessage message;
        message.AppendLong (1);
        // A braced list is evaluated left to right, which guarantees the order register, send,
        // unregister.
        return { PlugInRegistryRegister (object, kPlugInKind_Worker),
                 PlugInRegistrySend (object, message),
                 PlugInRegistryUnregister (object) };
    }

    TEST_F (PlugInRegistryTest, CallsReachTheRegistryInOrder)
    {
        int object = 0;
        EXPECT_EQ (UseTheRegistry (&object), (std::vector<int32_t> { 0, 0, 0 }));

        const auto events = Events();
        ASSERT_EQ (events.size(), 3u);
        EXPECT_EQ (events[0].kind, Event::Kind::registered);
        EXPECT_EQ (events[0].objectKind, kPlugInKind_Worker);
        EXPECT_EQ (events[1].kind, Event::Kind::sent);
        EXPECT_EQ (events[1].message, (std::vector<intptr_t> { 1 }));
        EXPECT_EQ (events[2].kind, Event::Kind::unregistered);

        for (const auto& event : events)
            EXPECT_EQ (event.object, &object);

        EXPECT_EQ (HostObjectRegistrySimulation::GetRequestCount(), 1) << "the registry is kept once it is given";
    }

    TEST_F (PlugInRegistryTest, ARefusedRegistryIsAskedForOnceAndNothingIsSentAfter)
    {
        // A nonzero status counts as a refusal even when a registry comes with it, and so does
        // status 0 without one.
        struct Refusal { int16_t status; bool givesRegistry; };

        for (const auto refusal : { Refusal { -1, true }, Refusal { -7000, false }, Refusal { 0, false } })
        {
            HostObjectRegistrySimulation::Reset();
            ForgetPlugInRegistry();
            HostObjectRegistrySimulation::SetRequestAnswer (refusal.status, refusal.givesRegistry);
            int object = 0;

            // Nine calls in three rounds must lead to a single request.
            for (int round = 0; round < 3; ++round)
                EXPECT_EQ (UseTheRegistry (&object), (std::vector<int32_t> { 0, 0, 0 }));

            EXPECT_EQ (GetPlugInRegistry(), nullptr);
            EXPECT_EQ (HostObjectRegistrySimulation::GetRequestCount(), 1) << refusal.status;
            EXPECT_TRUE (Events().empty()) << refusal.status;
        }
    }

    TEST_F (PlugInRegistryTest, NothingIsAskedBeforeTheHostGivesItsCallback)
    {
        // Takes back the callback the fixture installed. A missing callback must not be remembered
        // as a refusal.
        groupInterface.SetHostCallback (nullptr);
        int object = 0;

        EXPECT_EQ (UseTheRegistry (&object), (std::vector<int32_t> { 0, 0, 0 }));
        EXPECT_EQ (HostObjectRegistrySimulation::GetRequestCount(), 0);

        groupInterface.SetHostCallback (&HostObjectRegistrySimulation::HostCallback);
        EXPECT_NE (GetPlugInRegistry(), nullptr) << "no callback is no refusal: the registry is asked for once there is one";
        EXPECT_EQ (HostObjectRegistrySimulation::GetRequestCount(), 1);
    }
}
