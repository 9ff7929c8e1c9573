/*
 * Turns flags, pointers and status numbers into CEngineError exceptions, so callers can run steps
 * in sequence without testing each result.
 */
#include "util/ErrorChecks.h"

#include "abi/EngineStatus.h"
#include "util/CEngineError.h"

#include "host_extension/HostExtension.h"

void ThrowIfFalse (uint8_t flag)
{
    if (flag == 0)
        throw CEngineError (kStatus_ConditionFalse);
}

void ThrowIfNull (const void* pointer)
{
    if (pointer == nullptr)
        throw CEngineError (kStatus_NullPointer);
}

void ThrowIfNullValue (intptr_t value)
{
    if (value == 0)
        throw CEngineError (kStatus_NullPointer);
}

void ThrowIfError (int16_t status)
{
    if (status != 0)
        throw CEngineError (status);
}

void ThrowIfFailed (int32_t status)
{
    // All 32 bits are tested: 65536 throws here, though its low 16 bits are 0.
    if (status != 0)
        throw CEngineError (status);
}

void ThrowIfShortError (int16_t status)
{
    // Codes below 100 come from a service with its own small numbers; the offset
    // moves them into the host's status space.
    constexpr int32_t kShortErrorOffset = 9200;

    if (status == 0)
        return;

    // A status of 5 becomes -9195; -30000 becomes -39200, which the cut to 16 bits turns into
    // 26336.
    if (status < 100)
        throw CEngineError (static_cast<int16_t> (status - kShortErrorOffset));

    throw CEngineError (status);
}

void ThrowIfToolboxError()
{
    ThrowIfError (HostExt::ResourceError());
}

void ThrowIfMemoryError()
{
    ThrowIfError (HostExt::MemoryError());
}
