/*
 * Wraps an ordered map of host slots in which 0 stands for no entry, so lookups need no separate
 * found flag.
 */
#include "plugin_api/CVoidPtrMap.h"

#include "plugin_api/ListMemory.h"

#include <cinttypes>

CVoidPtrMap::CVoidPtrMap()
    : fStorage (CallRefusingWithoutMemory ([] { return std::make_unique<std::map<HostSlot, HostSlot>>(); }))
{
}

CVoidPtrMap::~CVoidPtrMap() = default;

HostSlot CVoidPtrMap::Find (HostSlot key) const
{
    const auto found = fStorage->find (key);
    return found == fStorage->end() ? 0 : found->second;
}

void CVoidPtrMap::Set (HostSlot key, HostSlot value)
{
    // A stored 0 would look like a missing key to Find, so it is refused before the map is
    // touched.
    if (value == 0)
        throw CEngineError (kStatus_Refused);

    // The index operator may allocate a node for a new key; replacing an existing value allocates
    // nothing.
    CallRefusingWithoutMemory ([&] { (*fStorage)[key] = value; });
}

void CVoidPtrMap::Erase (HostSlot key)
{
    // Erasing an absent key does nothing.
    fStorage->erase (key);
}

void CVoidPtrMap::Dump (std::FILE* out) const
{
    if (fStorage == nullptr)
        return;

    std::fprintf (out, "Dumping CVoidPtrMap  0x%08" PRIXPTR "\n", reinterpret_cast<uintptr_t> (this));

    for (const auto& [key, value] : *fStorage)
        std::fprintf (out, " item:  key: %" PRIdPTR " (0x%" PRIxPTR ")  value: %" PRIdPTR " (0x%" PRIxPTR ")\n",
                      key, static_cast<uintptr_t> (key), value, static_cast<uintptr_t> (value));
}
