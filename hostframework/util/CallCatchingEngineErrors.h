#pragma once

#include <cstdint>
#include <utility>

//==============================================================================
/** Turning exceptions into host statuses at the entries the host calls.

    No exception may cross into the host. Every entry the host reaches runs its
    work through CallCatchingEngineErrors, which answers:
    - kStatus_OutOfMemory (-9006) for std::bad_alloc,
    - the carried status for CEngineError,
    - the number itself for a plain 16- or 32-bit number that is a failure status of
      the framework's table (some layers throw -9060, -1 or -9006 so),
    - kStatus_Unexpected (-7401) for anything else, numbers that are no status included.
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
