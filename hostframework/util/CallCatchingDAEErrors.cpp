/*
 * Rethrows the exception being handled to sort it by type and answer a status; with none in
 * flight, the bare throw ends the program.
 */
#include "util/CallCatchingDAEErrors.h"

#include "util/CDAEError.h"
#include "util/DAEStatus.h"

#include <new>

int32_t StatusOfCurrentException (EOutOfMemoryAnswer outOfMemory) noexcept
{
    try
    {
        throw;
    }
    catch (const std::bad_alloc&)
    {
        return outOfMemory == EOutOfMemoryAnswer::kOutOfMemory ? kDAE_OutOfMemory : kDAE_Unexpected;
    }
    catch (const CDAEError& error)
    {
        return error.GetStatus();
    }
    catch (...)
    {
        return kDAE_Unexpected;
    }
}
