#pragma once

#include "abi/EngineStatus.h"

#include <cstdint>

//==============================================================================
/** Writes `value` into a request's out-argument. Hosts pass null for answers they
    do not want, so a null `out` is skipped rather than refused.
*/
template <typename Value>
void WriteAnswer (Value* out, Value value) noexcept
{
    if (out != nullptr)
        *out = value;
}

/** Writes `value` into an out-argument that is the whole point of the request: a null
    `out` there is a caller's fault, refused with kStatus_NullPointer, not skipped.
*/
template <typename Value>
int32_t WriteRequiredAnswer (Value* out, Value value) noexcept
{
    if (out == nullptr)
        return kStatus_NullPointer;

    *out = value;
    return kStatus_NoError;
}
