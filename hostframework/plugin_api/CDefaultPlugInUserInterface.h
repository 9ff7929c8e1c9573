#pragma once

#include "plugin_api/CPlugInUserInterface.h"

//==============================================================================
/** The user interface a type answers for a plug-in without one: -7026 (not
    available) where a user interface would act.
*/
class CDefaultPlugInUserInterface : public CPlugInUserInterface
{
public:
    CDefaultPlugInUserInterface() noexcept;

    int32_t Operation2 (HostSlot, HostSlot) override;
    int32_t Operation3 (uint8_t* flag) override;
    int32_t Operation4 (HostSlot, HostSlot) override;
    int32_t Operation6 (HostSlot, HostSlot) override;
    int32_t Operation7 (HostSlot, HostSlot) override;
    int32_t Operation8 (HostSlot, HostSlot) override;
    int32_t Operation9 (HostSlot, HostSlot) override;
    int32_t Operation10 (HostSlot, HostSlot) override;
    int32_t Operation11 (HostSlot, HostSlot) override;
};
