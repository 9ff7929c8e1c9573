/*
 * Stands in for a missing port: it reports itself connected, yet answers Connect and Disconnect
 * alike with kStatus_ConnectionIndex and changes nothing.
 */
#include "plugin_api/CDefaultPlugInPort.h"

#include "abi/EngineStatus.h"

CDefaultPlugInPort::CDefaultPlugInPort() noexcept : CPlugInPort (nullptr, 0) {}

bool CDefaultPlugInPort::IsConnected()                    { return true; }
bool CDefaultPlugInPort::Operation3()                     { return false; }
int32_t CDefaultPlugInPort::Connect (HostSlot)            { return kStatus_ConnectionIndex; }
int32_t CDefaultPlugInPort::Disconnect()                  { return kStatus_ConnectionIndex; }
int32_t CDefaultPlugInPort::Operation8 (HostSlot, HostSlot) { return kStatus_ConnectionIndex; }
int32_t CDefaultPlugInPort::Operation9 (HostSlot, HostSlot) { return kStatus_ConnectionIndex; }

int32_t CDefaultPlugInPort::Operation6 (HostSlot* first, HostSlot* second)
{
    // The base still handles both pointers as for a real port; only its status is replaced.
    CPlugInPort::Operation6 (first, second);
    return kStatus_ConnectionIndex;
}
