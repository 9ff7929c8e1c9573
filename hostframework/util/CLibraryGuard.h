#pragma once

#include "win32_module/Win32Module.h"

#include <utility>

//==============================================================================
/** A loaded library that is freed when the guard goes: one loaded by name with
    LoadLibraryA, or a handle that another loader call answered. A null handle
    (the load failed) frees nothing.
*/
class CLibraryGuard
{
public:
    explicit CLibraryGuard (const char* fileName) : fModule (LoadLibraryA (fileName)) {}
    explicit CLibraryGuard (HMODULE module) noexcept : fModule (module) {}

    ~CLibraryGuard()
    {
        if (fModule != nullptr)
            FreeLibrary (fModule);
    }

    CLibraryGuard (const CLibraryGuard&) = delete;
    CLibraryGuard& operator= (const CLibraryGuard&) = delete;

    HMODULE Get() const noexcept   { return fModule; }

    /** Answers the handle and keeps it loaded: the caller frees it. */
    HMODULE Release() noexcept     { return std::exchange (fModule, nullptr); }

private:
    HMODULE fModule;
};
