#include "win32_module/ModuleFile.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace ModuleFile
{
    bool LoaderRunsEntry()
    {
        return true;
    }

    void* Map (const char* path, Failure& failure, std::string& error)
    {
        const auto module = ::LoadLibraryA (path);
        failure = Failure::kNone;

        if (module == nullptr)
        {
            const auto code = ::GetLastError();
            error = std::string (path) + ": error " + std::to_string (code);
            failure = code == ERROR_DLL_INIT_FAILED ? Failure::kEntryRefused : Failure::kNotMapped;
        }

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
