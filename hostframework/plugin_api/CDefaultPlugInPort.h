#pragma once

#include "plugin_api/CPlugInPort.h"

//==============================================================================
/** The port a type answers for a port that is not there: index 0, never
    registered, connected in name only; it refuses to connect with -7106.
*/
class CDefaultPlugInPort : public CPlugInPort
{
public:
    CDefaultPlugInPort() noexcept;

    bool IsConnected() override;
    bool Operation3() override;
    int32_t Connect (HostSlot connection) override;
    int32_t Disconnect() override;
    int32_t Operation6 (HostSlot* first, HostSlot* second) override;
    int32_t Operation8 (HostSlot, HostSlot) override;
    int32_t Operation9 (HostSlot, HostSlot) override;
};
