/*
 * Stands in for a missing user interface by answering kStatus_NotAvailable from each operation it
 * overrides, without reading the slots it is given.
 */
#include "plugin_api/CDefaultPlugInUserInterface.h"

#include "abi/EngineStatus.h"

CDefaultPlugInUserInterface::CDefaultPlugInUserInterface() noexcept : CPlugInUserInterface (nullptr) {}

int32_t CDefaultPlugInUserInterface::Operation2 (HostSlot, HostSlot)    { return kStatus_NotAvailable; }
int32_t CDefaultPlugInUserInterface::Operation4 (HostSlot, HostSlot)    { return kStatus_NotAvailable; }
int32_t CDefaultPlugInUserInterface::Operation6 (HostSlot, HostSlot)    { return kStatus_NotAvailable; }
int32_t CDefaultPlugInUserInterface::Operation7 (HostSlot, HostSlot)    { return kStatus_NotAvailable; }
int32_t CDefaultPlugInUserInterface::Operation8 (HostSlot, HostSlot)    { return kStatus_NotAvailable; }
int32_t CDefaultPlugInUserInterface::Operation9 (HostSlot, HostSlot)    { return kStatus_NotAvailable; }
int32_t CDefaultPlugInUserInterface::Operation10 (HostSlot, HostSlot)   { return kStatus_NotAvailable; }
int32_t CDefaultPlugInUserInterface::Operation11 (HostSlot, HostSlot)   { return kStatus_NotAvailable; }

int32_t CDefaultPlugInUserInterface::Operation3 (uint8_t* flag)
{
    // The base call is kept for what it does with the caller's flag; its own status is dropped, so
    // the caller sees kStatus_NotAvailable whatever the base answered.
    CPlugInUserInterface::Operation3 (flag);
    return kStatus_NotAvailable;
}
