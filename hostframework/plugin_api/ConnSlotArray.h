#pragma once

#include "plugin_api/HostSlot.h"

#include <cstdint>
#include <vector>

//==============================================================================
/** A slot array that is made as it is used: it has a logical count from the start,
    but slots are allocated only when a connection needs them. Slots past the
    allocated ones, up to the count, exist logically and are empty.
*/
class ConnSlotArray
{
public:
    /** `occupiedStatus` is what connecting to an occupied slot answers. */
    ConnSlotArray (int16_t count, int32_t occupiedStatus);

    int16_t Count() const noexcept { return fCount; }

    int32_t IsConnected (int32_t index, bool* connected) const;
    int32_t Connect (int32_t index, HostSlot handle);
    int32_t Disconnect (int32_t index);
    int32_t IsFree (int32_t index, bool* isFree) const;

    /** Makes room for `index`: when it lies past the allocated slots, twice as many
        are allocated; the slots so far keep their handles and the new ones are empty.
    */
    void Grow (int32_t index);

    int32_t GetAllocatedCount() const noexcept { return static_cast<int32_t> (fSlots.size()); }

private:
    /** Past the allocated slots but within the count: there, and empty. */
    bool IsUnallocated (int32_t index) const noexcept;

    /** The slots that are both allocated and within the count. */
    int32_t UsableCount() const noexcept;

    std::vector<HostSlot> fSlots;
    int32_t fOccupiedStatus;
    int16_t fCount;
};
