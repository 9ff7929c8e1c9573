#pragma once

#include <cstdint>
#include <utility>

//==============================================================================
/** Turning exceptions into host statuses at the entries the host calls.

    No exception may cross into the host. Every entry the host reaches runs its
    work through CallCatchingEngineErrors, which answers:
    - kStatus_OutOfMemory (-9006) for std::bad_alloc,
    - the carried status for CEngineError,
    - kStatus_Unexpected (-7401) for anything else, including the plain numbers some
      layers throw.
*/

/** What an entry makes of std::bad_alloc. */
enum class EOutOfMemoryAnswer
{
    kOutOfMemory,   ///< -9006, as the routine table answers
    kUnexpected     ///< -7401, as creation of the plug-in answers
};

/** The status for the exception being handled. Call it only inside a catch block. */
int32_t StatusOfCurrentException (EOutOfMemoryAnswer outOfMemory = EOutOfMemoryAnswer::kOutOfMemory) noexcept;

/** Runs `call` and answers its result, or the status of what it threw. */
template <typename Call>
int32_t CallCatchingEngineErrors (Call&& call,
                               EOutOfMemoryAnswer outOfMemory = EOutOfMemoryAnswer::kOutOfMemory) noexcept
{
    try
    {
        return static_cast<int32_t> (std::forward<Call> (call)());
    }
    catch (...)
    {
        return StatusOfCurrentException (outOfMemory);
    }
}
