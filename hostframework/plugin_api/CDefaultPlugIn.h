#pragma once

#include "plugin_api/CPlugIn.h"

//==============================================================================
/** The plug-in a type answers for an id it does not know: no ports (its counts
    are its own and stay 0), and -7026 (not available) wherever a plug-in would act.
*/
class CDefaultPlugIn : public CPlugIn
{
public:
    CDefaultPlugIn (const SPlugInIdentity& identity, CPlugInType* type);

    int32_t CountInputs() override;
    int32_t SetInputCount (int32_t count) override;
    int32_t CountOutputs() override;
    int32_t SetOutputCount (int32_t count) override;

   #define TENVARO_DEFAULT_PLUGIN_STATUS_DECLARATION(n, status, defaultStatus) int32_t Operation##n (HostSlot first, HostSlot second) override;
   #define TENVARO_DEFAULT_PLUGIN_OTHER(n)
    TENVARO_PLUGIN_DEFAULT_OPERATIONS (TENVARO_DEFAULT_PLUGIN_STATUS_DECLARATION, TENVARO_DEFAULT_PLUGIN_OTHER,
                                       TENVARO_DEFAULT_PLUGIN_OTHER, TENVARO_DEFAULT_PLUGIN_OTHER, TENVARO_DEFAULT_PLUGIN_OTHER,
                                       TENVARO_DEFAULT_PLUGIN_OTHER, TENVARO_DEFAULT_PLUGIN_OTHER)
   #undef TENVARO_DEFAULT_PLUGIN_STATUS_DECLARATION
   #undef TENVARO_DEFAULT_PLUGIN_OTHER

private:
    int32_t fInputCount = 0;
    int32_t fOutputCount = 0;
};
