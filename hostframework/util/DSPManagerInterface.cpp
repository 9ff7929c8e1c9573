/*
 * Finds the DSP manager's interface on demand and keeps the pointer in one atomic that the lookup
 * and the reset share.
 */
#include "util/DSPManagerInterface.h"

#include <atomic>

namespace
{
    std::atomic<IDSPManager*> cachedInterface { nullptr };
}

IDSPManager* GetDSPManagerInterface()
{
    if (auto* known = cachedInterface.load())
        return known;

    auto* manager = GetDSPManager();

    if (manager == nullptr)
        return nullptr;

    void* face = nullptr;
    const auto status = manager->QueryInterface (kDSPManagerInterfaceId, &face);
    auto* found = status == 0 ? static_cast<IDSPManager*> (face) : nullptr;

    if (found != nullptr)
        found->Release();

    manager->Release();
    // A failed query stores null here, so the next call repeats the whole lookup.
    cachedInterface = found;
    return found;
}

void ForgetDSPManagerInterface()
{
    cachedInterface = nullptr;
}
