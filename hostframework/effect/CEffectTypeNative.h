#pragma once

#include "effect/CEffectType.h"

//==============================================================================
/** An effect type whose instances run natively in the host, not on its DSP cards:
    its sample-rate gestalt answers the support word set for it, and each new
    instance makes the adaptor that announces its render routine to the host.
*/
class CEffectTypeNative : public CEffectType
{
public:
    CEffectTypeNative (int32_t typeID, int32_t productID, int32_t category);
    ~CEffectTypeNative() override;

    /** Makes the instance, then has it make and publish its adaptor with the
        identity of this type (the group, the manufacturer, product and type codes)
        and the instance's id. An instance that is not Native answers -77; an
        instance whose adaptor cannot be made, the adaptor's status. Either way the
        instance is deleted again, so the host never holds one that cannot render.
    */
    int32_t NewInstance (int32_t* instanceId) override;
};
