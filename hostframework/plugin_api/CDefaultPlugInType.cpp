/*
 * Refuses to make or delete plug-ins, whatever the request or id holds.
 */
#include "plugin_api/CDefaultPlugInType.h"

#include "abi/EngineStatus.h"

int32_t CDefaultPlugInType::CreatePlugIn (HostSlot*)  { return kStatus_TypeInfoNotAvailable; }
int32_t CDefaultPlugInType::DeletePlugIn (HostSlot)   { return kStatus_TypeInfoNotAvailable; }
