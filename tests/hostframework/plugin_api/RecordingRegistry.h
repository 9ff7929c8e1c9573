#pragma once

#include "plugin_api/PlugInRegistry.h"
#include "process/CProcessGroupInterface.h"

#include "host_registry/HostObjectRegistrySimulation.h"

#include <gtest/gtest.h>

#include <vector>

/** A test whose host hands out the recording registry through its callback. Each
    test starts with the registry not yet asked for and an empty record.
*/
class RecordingRegistryTest : public ::testing::Test
{
protected:
    using Event = HostObjectRegistrySimulation::Event;

    RecordingRegistryTest()
    {
        HostObjectRegistrySimulation::Reset();
        ForgetPlugInRegistry();
        groupInterface.SetHostCallback (&HostObjectRegistrySimulation::HostCallback);
    }

    ~RecordingRegistryTest() override
    {
        groupInterface.SetHostCallback (nullptr);
        ForgetPlugInRegistry();
        HostObjectRegistrySimulation::Reset();
    }

    static std::vector<Event> Events() { return HostObjectRegistrySimulation::GetEvents(); }

    /** The slots of every message sent, in order. */
    static std::vector<std::vector<intptr_t>> Messages()
    {
        std::vector<std::vector<intptr_t>> messages;

        for (const auto& event : Events())
            if (event.kind == Event::Kind::sent)
                messages.push_back (event.message);

        return messages;
    }

    static intptr_t Slot (const void* object) { return reinterpret_cast<intptr_t> (object); }

    CProcessGroupInterface groupInterface;
};
