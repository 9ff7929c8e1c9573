#pragma once

#include "plugin_api/CSNPlugInControl.h"

//==============================================================================
/** The control a type answers for a control that is not there: it answers -7300
    where a control would act on its value.
*/
class CDefaultPlugInControl : public CSNPlugInControl
{
public:
    CDefaultPlugInControl();

    int32_t Operation5 (HostSlot, HostSlot) override;
    int32_t Operation6 (HostSlot, HostSlot) override;
    int32_t Operation7 (HostSlot, HostSlot) override;
    int32_t Operation8 (HostSlot, HostSlot) override;
    int32_t Operation10 (HostSlot, HostSlot) override;
    int32_t Operation22 (HostSlot, HostSlot) override;
};
