#pragma once

#include "plugin_api/SFicConnectionsAPI.h"

//==============================================================================
/** The connection services of the host engine this module runs in: each operation
    calls the host and answers what the host answers. One instance serves the
    module (GetInstance).
*/
class SPIFicConnectionsAPI final : public SFicConnectionsAPI
{
public:
    static SPIFicConnectionsAPI& GetInstance();

    int32_t ReactivateTalker (SConversantInfo* conversant) override;
    int32_t DeactivateTalker (SConversantInfo* conversant) override;
    int32_t ReactivateListener (SConversantInfo* conversant) override;
    int32_t DeactivateListener (SConversantInfo* conversant) override;
    int32_t Gestalt (int32_t selector, intptr_t* answer) override;

    /** Opens (non-zero) or closes (0) the host's preparation for connection changes. */
    int32_t PrepareForConnections (int32_t open) override;

    /** Whether a preparation is open: the low byte of the host's answer. */
    int16_t PrepareForConnectionsStatus() override;

    FicPlugInSpec CreatePlugInSpec (SFicPlugInSpec* spec) override;

private:
    SPIFicConnectionsAPI() = default;
};
