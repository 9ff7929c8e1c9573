#pragma once

#include "util/CEngineError.h"
#include "abi/EngineStatus.h"

#include <new>
#include <utility>

//==============================================================================
/** The containers of the older interface (CSet, CVoidPtrMap) and its message writer
    answer a failed allocation with the host status -1, as the host engine expects
    of them; every other failure passes unchanged.
*/
template <typename Call>
decltype (auto) CallRefusingWithoutMemory (Call&& call)
{
    try
    {
        return std::forward<Call> (call)();
    }
    catch (const std::bad_alloc&)
    {
        throw CEngineError (kStatus_Refused);
    }
}
