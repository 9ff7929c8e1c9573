/*
 * Passes a record to the host by way of a temporary memory block and copies the block back.
 */
#include "util/HostMessage.h"

#include "abi/EngineStatus.h"

#include <cstring>

int32_t SendHostMessage (HostCallback callback, int16_t message, void* record, std::size_t size)
{
    if (callback == nullptr)
        return kStatus_NoHostCallback;

    const auto handle = HostExt::NewHandle (static_cast<int32_t> (size));

    if (handle == nullptr)
        return kStatus_NoMessageService;

    auto* block = HostExt::LockHandleData (handle);
    std::memcpy (block, record, size);
    const auto status = callback (message, nullptr, handle);
    // The copy back runs whatever the status, and before the unlock, while the block's address
    // still holds.
    std::memcpy (record, block, size);
    HostExt::UnlockHandleData (handle);
    HostExt::DisposeHandle (handle);
    return status;
}
