/*
 * Looks up a resource in a module the Windows loader mapped, going from find to load to lock and
 * passing null along when a step fails.
 */
#include "win32_module/ModuleResources.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace ModuleResources
{
    bool Find (void* mapping, const char* name, const char* type, const void*& data, uint32_t& size)
    {
        const auto module = static_cast<HMODULE> (mapping);
        const auto found = ::FindResourceA (module, name, type);
        const auto loaded = found != nullptr ? ::LoadResource (module, found) : nullptr;
        const auto* bytes = loaded != nullptr ? ::LockResource (loaded) : nullptr;

        if (bytes == nullptr)
            return false;

        // The outputs are written only on success.
        data = bytes;
        size = static_cast<uint32_t> (::SizeofResource (module, found));
        return true;
    }
}
