/*
 * Stands in for a missing control: it is built on a null argument, and the six operations
 * overridden here answer kStatus_IndexOutOfRange without reading their slots, while the others
 * stay as CSNPlugInControl has them.
 */
#include "plugin_api/CDefaultPlugInControl.h"

#include "abi/EngineStatus.h"

CDefaultPlugInControl::CDefaultPlugInControl() : CSNPlugInControl (nullptr) {}

int32_t CDefaultPlugInControl::Operation5 (HostSlot, HostSlot)    { return kStatus_IndexOutOfRange; }
int32_t CDefaultPlugInControl::Operation6 (HostSlot, HostSlot)    { return kStatus_IndexOutOfRange; }
int32_t CDefaultPlugInControl::Operation7 (HostSlot, HostSlot)    { return kStatus_IndexOutOfRange; }
int32_t CDefaultPlugInControl::Operation8 (HostSlot, HostSlot)    { return kStatus_IndexOutOfRange; }
int32_t CDefaultPlugInControl::Operation10 (HostSlot, HostSlot)   { return kStatus_IndexOutOfRange; }
int32_t CDefaultPlugInControl::Operation22 (HostSlot, HostSlot)   { return kStatus_IndexOutOfRange; }
