#include "util/PlugInModule.h"

#include <atomic>

namespace
{
    std::atomic<HMODULE> plugInModule { nullptr };
}

void SetPlugInModuleHandle (HMODULE module) noexcept
{
    plugInModule.store (module);
}

HMODULE GetPlugInModuleHandle() noexcept
{
    return plugInModule.load();
}
