#pragma once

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
