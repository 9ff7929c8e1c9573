#pragma once

#include "util/CDAEError.h"

#include <functional>

/** The status of the CDAEError a call throws, or 0 when it throws none. */
inline int32_t ThrownStatus (const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const CDAEError& error)
    {
        return error.GetStatus();
    }

    return 0;
}
