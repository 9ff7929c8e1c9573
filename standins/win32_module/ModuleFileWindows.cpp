#include "win32_module/ModuleFile.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace ModuleFile
{
    void* Map (const char* path, std::string& error)
    {
        const auto module = ::LoadLibraryA (path);

        if (module == nullptr)
            error = std::string (path) + ": error " + std::to_string (::GetLastError());

        return reinterpret_cast<void*> (module);
    }

    Symbol Find (void* mapping, const char* name)
    {
        return reinterpret_cast<Symbol> (::GetProcAddress (static_cast<HMODULE> (mapping), name));
    }

    void Unmap (void* mapping)
    {
        ::FreeLibrary (static_cast<HMODULE> (mapping));
    }
}
