/*
 * Forwards the framework's connection calls to the host engine through one shared object without
 * state of its own. Host statuses pass back unchanged, but the preparation state is cut to its low
 * byte.
 */
#include "plugin_api/SPIFicConnectionsAPI.h"

#include "util/HostQueries.h"

namespace
{
    /** The connection services take the preparation of the whole engine. */
    constexpr int32_t kWholeEngine = 0;
}

SPIFicConnectionsAPI& SPIFicConnectionsAPI::GetInstance()
{
    static SPIFicConnectionsAPI instance;
    return instance;
}

int32_t SPIFicConnectionsAPI::ReactivateTalker (SConversantInfo* conversant)    { return _FicReactivateTalker (conversant); }
int32_t SPIFicConnectionsAPI::DeactivateTalker (SConversantInfo* conversant)    { return _FicDeactivateTalker (conversant); }
int32_t SPIFicConnectionsAPI::ReactivateListener (SConversantInfo* conversant)  { return _FicReactivateListener (conversant); }
int32_t SPIFicConnectionsAPI::DeactivateListener (SConversantInfo* conversant)  { return _FicDeactivateListener (conversant); }
int32_t SPIFicConnectionsAPI::Gestalt (int32_t selector, intptr_t* answer)      { return _FicGestalt (selector, answer); }
int32_t SPIFicConnectionsAPI::PrepareForConnections (int32_t open)              { return _FicPrepareForConnections (kWholeEngine, open); }
FicPlugInSpec SPIFicConnectionsAPI::CreatePlugInSpec (SFicPlugInSpec* spec)
{
    // The record goes on by reference, so a null spec has to be answered here, with a null host
    // spec.
    return spec != nullptr ? CreateHostPlugInSpec (*spec) : nullptr;
}

int16_t SPIFicConnectionsAPI::PrepareForConnectionsStatus()
{
    // The higher bits do not count: a host answer of 0x0100 reads as 0, no preparation open, and
    // 0x0101 as 1.
    return static_cast<int16_t> (_FicPrepareForConnectionsStatus (kWholeEngine) & 0xFF);
}
