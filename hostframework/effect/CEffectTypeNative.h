#pragma once

#include "effect/CEffectType.h"

//==============================================================================
/** An effect type whose instances run natively in the host, not on its DSP cards:
    its sample-rate gestalt answers the support word set for it.
*/
class CEffectTypeNative : public CEffectType
{
public:
    CEffectTypeNative (int32_t typeID, int32_t productID, int32_t category);
    ~CEffectTypeNative() override;
};
