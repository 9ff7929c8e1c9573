#pragma once

#include "win32_module/Win32Module.h"

//==============================================================================
/** Stand-in for the resource services of kernel32 that the framework calls, and
    for loading a library to read its resources.

    Simulated: the resources that Win32ModuleSimulation::AddResource gives a module
    of the table. A module file loaded from disk holds, on Windows, the resources
    of its file (the system's calls read them), and none on Linux, where files
    carry no such resources.

    Not simulated: GetLastError after a failed lookup, language variants,
    enumeration, and loading a library as a data file only (LoadLibraryExA loads
    as LoadLibraryA does).
*/

struct Win32ResourceRecord;

using HRSRC   = Win32ResourceRecord*;
using HGLOBAL = void*;

/** The flag that asks LoadLibraryExA to map a file only for its resources. */
constexpr DWORD kLoadLibraryAsDatafile = 2;

/** A resource name or type given by number, as Windows passes one in place of a
    text; a text "#n" names the number n too.
*/
inline const char* MakeIntResource (uint16_t id) noexcept
{
    return reinterpret_cast<const char*> (static_cast<uintptr_t> (id));
}

/** The module's resource of that name and type (texts compared without regard to
    case); null when it has none.
*/
HRSRC FindResourceA (HMODULE module, const char* name, const char* type);

/** The size in bytes of a resource FindResourceA found; 0 for null. */
DWORD SizeofResource (HMODULE module, HRSRC resource);

/** The resource's data as a block that LockResource opens; null for null. */
HGLOBAL LoadResource (HMODULE module, HRSRC resource);

/** The first byte of a resource's data; it stays valid while its module is loaded. */
void* LockResource (HGLOBAL data);

/** LoadLibraryA; `file` must be null and `flags` are accepted as they are. */
HMODULE LoadLibraryExA (const char* fileName, void* file, DWORD flags);
