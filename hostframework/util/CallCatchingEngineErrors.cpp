#include "util/CallCatchingEngineErrors.h"

#include "abi/EngineStatus.h"
#include "util/CEngineError.h"

#include <new>

namespace
{
    /** A plain number that some layers throw: its own value when it is a failure
        status the framework knows, kStatus_Unexpected for any other (a thrown 0
        must not read as success).
    */
    int32_t statusOfThrownNumber (int32_t number) noexcept
    {
        const auto* entry = DescribeEngineStatus (number);
        const bool isFailureStatus = entry != nullptr && entry->code == number && number != kStatus_NoError;
        return isFailureStatus ? number : kStatus_Unexpected;
    }
}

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
    catch (int16_t number)
    {
        return statusOfThrownNumber (number);
    }
    catch (int32_t number)
    {
        return statusOfThrownNumber (number);
    }
    catch (...)
    {
        return kStatus_Unexpected;
    }
}
