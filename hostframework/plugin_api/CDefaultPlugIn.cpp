/*
 * Answers for a plug-in without ports: both counts come from its own fields instead of the base's
 * sets, and a change of count is refused whatever number is asked for.
 */
#include "plugin_api/CDefaultPlugIn.h"

#include "abi/EngineStatus.h"

CDefaultPlugIn::CDefaultPlugIn (const SPlugInIdentity& identity, CPlugInType* type) : CPlugIn (identity, type) {}

int32_t CDefaultPlugIn::CountInputs()          { return fInputCount; }
int32_t CDefaultPlugIn::CountOutputs()         { return fOutputCount; }
int32_t CDefaultPlugIn::SetInputCount (int32_t)  { return kStatus_NotAvailable; }
int32_t CDefaultPlugIn::SetOutputCount (int32_t) { return kStatus_NotAvailable; }

#define TENVARO_DEFAULT_PLUGIN_STATUS_DEFINITION(n, status, defaultStatus) \
    int32_t CDefaultPlugIn::Operation##n (HostSlot, HostSlot) { return defaultStatus; }
#define TENVARO_DEFAULT_PLUGIN_OTHER(n)
// Only the STATUS rows expand to overrides, each answering its last column; the other rows expand
// to nothing and keep CPlugIn's behaviour. Row 49, for example, answers kStatus_NotAvailable here
// but kStatus_NoError in CPlugIn.
TENVARO_PLUGIN_DEFAULT_OPERATIONS (TENVARO_DEFAULT_PLUGIN_STATUS_DEFINITION, TENVARO_DEFAULT_PLUGIN_OTHER,
                                   TENVARO_DEFAULT_PLUGIN_OTHER, TENVARO_DEFAULT_PLUGIN_OTHER, TENVARO_DEFAULT_PLUGIN_OTHER,
                                   TENVARO_DEFAULT_PLUGIN_OTHER, TENVARO_DEFAULT_PLUGIN_OTHER)
#undef TENVARO_DEFAULT_PLUGIN_STATUS_DEFINITION
#undef TENVARO_DEFAULT_PLUGIN_OTHER
