#pragma once

#include "host_engine/HostEngineMIDISimulation.h"

#include <gtest/gtest.h>

/** A client record as the host fills it when it accepted `version`. */
inline SDirectMIDIClient RegisteredMidiClient (int32_t version)
{
    HostEngineMIDISimulation::SetHighestVersion (version);
    SDirectMIDIClient client {};
    EXPECT_EQ (_FicRegisterDirectMIDIClient (version, &client, nullptr, &client), 0);
    client.version = version;
    return client;
}
