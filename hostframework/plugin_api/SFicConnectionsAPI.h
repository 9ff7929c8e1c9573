#pragma once

#include "host_engine/HostEngine.h"

#include <cstdint>

//==============================================================================
/** The host engine's connection services as the framework calls them, in the
    table order the host knows. SPIFicConnectionsAPI forwards them to the host.
*/
class SFicConnectionsAPI
{
public:
    virtual int32_t ReactivateTalker (SConversantInfo* conversant) = 0;
    virtual int32_t DeactivateTalker (SConversantInfo* conversant) = 0;
    virtual int32_t ReactivateListener (SConversantInfo* conversant) = 0;
    virtual int32_t DeactivateListener (SConversantInfo* conversant) = 0;
    virtual int32_t Gestalt (int32_t selector, intptr_t* answer) = 0;
    virtual int32_t PrepareForConnections (int32_t open) = 0;
    virtual int16_t PrepareForConnectionsStatus() = 0;
    virtual FicPlugInSpec CreatePlugInSpec (SFicPlugInSpec* spec) = 0;

protected:
    SFicConnectionsAPI() = default;
    ~SFicConnectionsAPI() = default;
    SFicConnectionsAPI (const SFicConnectionsAPI&) = delete;
    SFicConnectionsAPI& operator= (const SFicConnectionsAPI&) = delete;
};
