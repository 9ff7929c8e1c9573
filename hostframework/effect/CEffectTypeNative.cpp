#include "effect/CEffectTypeNative.h"

CEffectTypeNative::CEffectTypeNative (int32_t typeID, int32_t productID, int32_t category)
    : CEffectType (typeID, productID, kKindNative, category)
{
}

CEffectTypeNative::~CEffectTypeNative() = default;
