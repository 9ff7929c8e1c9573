// The module's exports: the only symbols the module shows to the loader and the
// host. Each does nothing but hand over to the framework.

#include "abi/PlugInExports.h"
#include "entry/PlugInEntry.h"
#include "entry/PlugInGroup.h"
#include "entry/RoutineDescriptor.h"

#include <type_traits>

#if defined (_WIN32)
 #define TENVARO_EXPORT extern "C"   // exported by name through ModuleExports.def
#else
 #define TENVARO_EXPORT extern "C" __attribute__ ((visibility ("default")))
#endif

TENVARO_EXPORT int32_t NewPlugIn (int32_t)
{
    return NewPlugInGroup();
}

TENVARO_EXPORT int32_t _PI_GetRoutineDescriptor (uint32_t selector, RoutinePtr* routine)
{
    return GetRoutineDescriptor (selector, routine);
}

TENVARO_EXPORT int32_t WinPlugInOpen (int32_t value)
{
    return OpenByWinPlugInOpen (value);
}

TENVARO_EXPORT int32_t WinPlugInClose()
{
    return CloseByWinPlugInClose();
}

/** The loader calls this in place of the Windows module entry, on attach and detach. */
TENVARO_EXPORT BOOL TENVARO_STDCALL DllMain (HMODULE instance, DWORD reason, void* reserved)
{
    return RunModuleEntry (instance, reason, reserved);
}

static_assert (std::is_same_v<decltype (&NewPlugIn), NewPlugInProc>, "export prototype");
static_assert (std::is_same_v<decltype (&_PI_GetRoutineDescriptor), GetRoutineDescriptorProc>, "export prototype");
static_assert (std::is_same_v<decltype (&WinPlugInOpen), WinPlugInOpenProc>, "export prototype");
static_assert (std::is_same_v<decltype (&WinPlugInClose), WinPlugInCloseProc>, "export prototype");
static_assert (std::is_same_v<decltype (&DllMain), DllEntryProc>, "export prototype");
