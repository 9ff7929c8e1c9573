/*
 * Creates an instance through the base class and then gives it an adaptor, undoing the first step
 * if the second fails. The caller receives the new id only once both have succeeded.
 */
#include "effect/CEffectTypeNative.h"

#include "effect/CEffectProcessNative.h"
#include "process/CProcessGroupInterface.h"
#include "abi/EngineStatus.h"
#include "util/OutArgument.h"

CEffectTypeNative::CEffectTypeNative (int32_t typeID, int32_t productID, int32_t category)
    : CEffectType (typeID, productID, kKindNative, category)
{
}

CEffectTypeNative::~CEffectTypeNative() = default;

int32_t CEffectTypeNative::NewInstance (int32_t* instanceId)
{
    int32_t id = 0;

    if (const auto status = CEffectType::NewInstance (&id); status != kStatus_NoError)
    {
        WriteAnswer (instanceId, id);

        return status;
    }

    // The codes stay 0 when the type has no owner group.
    uint32_t codes[3] {};

    if (auto* group = GetOwnerGroup())
        group->GetTypeIDs (GetTypeNumber(), &codes[0], &codes[1], &codes[2]);

    const SPlugInIdentity identity { { static_cast<int32_t> (codes[0]), static_cast<int32_t> (codes[1]),
                                       static_cast<int32_t> (codes[2]) },
                                     ToHostSlot (GetOwnerGroup()), id };
    // The cast gives null both for an id without an object and for an instance of another class,
    // so both end in the same status.
    auto* native = dynamic_cast<CEffectProcessNative*> (FindInstanceById (id));
    const auto status = native != nullptr ? native->CreateAdaptorPlugIn (identity) : kStatus_NoTypeOfNumber;

    if (status != kStatus_NoError)
        DeleteInstance (id);
    else
        WriteAnswer (instanceId, id);

    return status;
}
