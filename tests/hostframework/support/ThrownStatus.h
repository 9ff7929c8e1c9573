#pragma once

#include "util/CEngineError.h"

#include <functional>

/** The status of the CEngineError a call throws, or 0 when it throws none. */
inline int32_t ThrownStatus (const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const CEngineError& error)
    {
        return error.GetStatus();
    }

    return 0;
}
