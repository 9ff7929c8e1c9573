#include "util/CallCatchingEngineErrors.h"

#include "abi/EngineStatus.h"
#include "util/CEngineError.h"

#include <new>

int32_t StatusOfCurrentException (EOutOfMemoryAnswer outOfMemory) noexcept
{
    try
    {
        throw;
    }
    catch (const std::bad_alloc&)
    {
        return outOfMemory == EOutOfMemoryAnswer::kOutOfMemory ? kStatus_OutOfMemory : kStatus_Unexpected;
    }
    catch (const CEngineError& error)
    {
        return error.GetStatus();
    }
    catch (...)
    {
        return kStatus_Unexpected;
    }
}
