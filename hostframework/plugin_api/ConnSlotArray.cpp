/*
 * Puts a lazily allocated array in front of the Conn functions. Each query first settles indexes
 * that are within the count but not yet allocated, then passes the rest on with the usable count,
 * so the range check and its status stay in one place.
 */
#include "plugin_api/ConnSlotArray.h"

#include "plugin_api/Connections.h"

#include "abi/EngineStatus.h"
#include "util/OutArgument.h"

#include <algorithm>

ConnSlotArray::ConnSlotArray (int16_t count, int32_t occupiedStatus)
    : fOccupiedStatus (occupiedStatus), fCount (count)
{
}

bool ConnSlotArray::IsUnallocated (int32_t index) const noexcept
{
    return index > GetAllocatedCount() && index <= fCount;
}

int32_t ConnSlotArray::UsableCount() const noexcept
{
    // Growth can overshoot the count. With a count of 5, connecting slot 4 allocates 8, yet only 5
    // may be used.
    return std::min (GetAllocatedCount(), static_cast<int32_t> (fCount));
}

int32_t ConnSlotArray::IsConnected (int32_t index, bool* connected) const
{
    if (! IsUnallocated (index))
        return ConnIsConnected (index, connected, fSlots.data(), UsableCount());

    WriteAnswer (connected, false);

    return kStatus_NoError;
}

int32_t ConnSlotArray::Connect (int32_t index, HostSlot handle)
{
    // Only an index within the count grows the array; any other allocates nothing and is refused
    // by ConnConnect.
    if (index >= 1 && index <= fCount)
        Grow (index);

    return ConnConnect (index, handle, fSlots.data(), UsableCount(), fOccupiedStatus);
}

int32_t ConnSlotArray::Disconnect (int32_t index)
{
    if (IsUnallocated (index))
        return kStatus_NoError;

    return ConnDisconnect (index, fSlots.data(), UsableCount());
}

int32_t ConnSlotArray::IsFree (int32_t index, bool* isFree) const
{
    if (! IsUnallocated (index))
        return ConnIsOutputFree (index, isFree, fSlots.data(), UsableCount());

    WriteAnswer (isFree, true);

    return kStatus_NoError;
}

void ConnSlotArray::Grow (int32_t index)
{
    // The index is widened before doubling, so the product is not computed in 32-bit signed
    // arithmetic.
    if (index > GetAllocatedCount())
        fSlots.resize (2 * static_cast<std::size_t> (index), 0);
}
