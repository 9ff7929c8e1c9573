/*
 * Collects slots and copies them into one contiguous block for the registry. Finish leaves the
 * collected slots in place, so appending more and finishing again yields a longer message that
 * starts with the same slots.
 */
#include "plugin_api/CPlugInMessage.h"

#include "plugin_api/ListMemory.h"

#include <algorithm>
#include <numeric>

void CPlugInMessage::AppendLong (int32_t value)
{
    AppendSlot (value);
}

void CPlugInMessage::AppendPointer (const void* pointer)
{
    AppendSlot (ToHostSlot (pointer));
}

void CPlugInMessage::AppendSlot (HostSlot value)
{
    CallRefusingWithoutMemory ([&] { fSlots.push_back (value); });
}

void CPlugInMessage::Pad (int32_t alignment)
{
    if (alignment <= 0)
        return;

    // The byte size is a multiple of `alignment` whenever the slot count is a
    // multiple of this period.
    const auto period = std::lcm (static_cast<std::size_t> (alignment), sizeof (HostSlot)) / sizeof (HostSlot);
    // With 8-byte slots and alignment 16 the period is 2: 3 slots lack 1, while 4 slots give (2 -
    // 0) % 2 = 0 thanks to the outer remainder.
    const auto missing = (period - fSlots.size() % period) % period;
    CallRefusingWithoutMemory ([&] { fSlots.resize (fSlots.size() + missing, 0); });
}

const SPlugInMessageBlock& CPlugInMessage::Finish()
{
    // Cleared first so that fBlock does not point at released memory if the allocation below
    // fails.
    fBlock = {};
    fBlockData.reset();

    auto data = CallRefusingWithoutMemory ([&] { return std::make_unique<HostSlot[]> (fSlots.size()); });
    std::copy (fSlots.begin(), fSlots.end(), data.get());
    fBlockData = std::move (data);
    fBlock = { fBlockData.get(), fBlockData.get(), static_cast<int32_t> (fSlots.size() * sizeof (HostSlot)) };
    return fBlock;
}
