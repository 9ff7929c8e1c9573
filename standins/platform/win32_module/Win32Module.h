#pragma once

#include <cstdint>

//==============================================================================
/** Stand-in for the Win32 module services the framework and its host call.

    Simulated, over one table of loaded modules:
    - the stand-in libraries that Win32ModuleSimulation registers (such as the
      host engine "HostEngine.dll"), each with a table of named exports;
    - module files on disk, loaded the way the Windows loader does it: the file is
      mapped (dlopen), its entry "DllMain" is called with reason 1 (attach) and,
      when that answers FALSE, with reason 0 (detach) before the load fails; the
      last FreeLibrary calls the entry with reason 0 and unmaps the file. On
      Windows the system's loader maps the file and runs the entry itself.

    Not simulated: search paths, loading by bare name from disk, thread attach and
    detach, and everything else of kernel32.
*/

/** The calling convention of the platform's functions that are bound by decorated
    names ("_FicGetMaximumNativeQuantum@0", "_FicCreatePlugInSpec@16": standard
    call, and the bytes of arguments the callee takes off the stack) and of a
    module's entry. Windows uses standard call there, which a 32-bit build would
    otherwise not; there, a caller that passes another number of arguments than the
    callee takes corrupts its stack. This build has one convention only.
*/
#if defined (_WIN32)
 #define TENVARO_STDCALL __stdcall
#else
 #define TENVARO_STDCALL
#endif

struct Win32ModuleRecord;

using HMODULE = Win32ModuleRecord*;
using DWORD   = uint32_t;
using UINT    = uint32_t;
using BOOL    = int32_t;

/** Any exported function, as GetProcAddress answers it: cast it to its real type
    (a generic function pointer, which converts to any other without a warning). */
using FARPROC = void (*)();

/** A module's entry, which the loader calls on attach and detach. */
using DllEntryProc = BOOL (TENVARO_STDCALL*) (HMODULE instance, DWORD reason, void* reserved);

constexpr DWORD kDllProcessDetach = 0;
constexpr DWORD kDllProcessAttach = 1;

/** What GetLastError answers after a failed call. */
constexpr DWORD kErrorModNotFound  = 126;    ///< no such module, or the file could not be mapped
constexpr DWORD kErrorProcNotFound = 127;    ///< the module has no export of that name
constexpr DWORD kErrorDllInitFailed = 1114;  ///< the module's entry refused the attach

/** The module whose file name (the last path component, compared without regard to
    case) or full path is `moduleName`; null when no such module is loaded.
*/
HMODULE GetModuleHandleA (const char* moduleName);

/** Copies the module's path into `fileName`, cut to `size` - 1 characters and
    terminated. Returns the number of characters copied, `size` when the path was
    cut, and 0 for an unknown module or a zero size. A module file is also known
    by the handle that the platform's loader gives its entry (on Windows, the
    system's module handle), from the moment the loader runs the entry.
*/
DWORD GetModuleFileNameA (HMODULE module, char* fileName, DWORD size);

/** A module already loaded (found as GetModuleHandleA finds it) gains a reference;
    otherwise `fileName`, when it holds a '/' or a '\\', is taken as the path of a
    module file and loaded. Null
    when neither works; GetLastError then says why.
*/
HMODULE LoadLibraryA (const char* fileName);

/** Drops one reference; the last one unloads a module file. FALSE for a module
    that is not loaded.
*/
BOOL FreeLibrary (HMODULE module);

/** The module's export of that name; null, with kErrorProcNotFound, when it has none. */
FARPROC GetProcAddress (HMODULE module, const char* procName);

/** The error of the last failed call of this library on the calling thread. */
DWORD GetLastError();
