#pragma once

#include "plugin_api/CPlugInType.h"

//==============================================================================
/** The type a group answers for an identity it does not know: it makes and deletes
    no plug-ins (-7055).
*/
class CDefaultPlugInType : public CPlugInType
{
public:
    using CPlugInType::CPlugInType;

    int32_t CreatePlugIn (HostSlot* request) override;
    int32_t DeletePlugIn (HostSlot id) override;
};
