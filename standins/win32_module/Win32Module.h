#pragma once

#include <cstdint>

//==============================================================================
/** Stand-in for the Win32 module services the framework calls.

    Simulated: the modules that Win32ModuleSimulation registered, found by file
    name and answering their path.

    Not simulated: loading, unloading and symbol lookup; nothing else of kernel32.
*/

struct Win32ModuleRecord;

using HMODULE = Win32ModuleRecord*;
using DWORD   = uint32_t;
using UINT    = uint32_t;
using BOOL    = int32_t;

/** The module whose file name (the last path component, compared without regard to
    case) or full path is `moduleName`; null when no such module is loaded.
*/
HMODULE GetModuleHandleA (const char* moduleName);

/** Copies the module's path into `fileName`, cut to `size` - 1 characters and
    terminated. Returns the number of characters copied, `size` when the path was
    cut, and 0 for an unknown module or a zero size.
*/
DWORD GetModuleFileNameA (HMODULE module, char* fileName, DWORD size);
