#pragma once

#include "abi/RoutineSelectors.h"
#include "win32_module/Win32Module.h"

#include <cstdint>

//==============================================================================
/** The functions a plug-in module exports, by name and prototype, for the module
    that defines them and the host that looks them up. The module exports these
    and its entry, and nothing else.
*/

/** Creates the module's process group; a 16-bit status in 32 bits. The argument is not used. */
using NewPlugInProc = int32_t (*) (int32_t unused);

/** Answers in `routine` the routine of a selector; 0, or -9007 (with a null
    routine) for a selector that is not served.
*/
using GetRoutineDescriptorProc = int32_t (*) (uint32_t selector, RoutinePtr* routine);

/** Opens the module for a host that calls in itself: -1 unless `value` is 73. */
using WinPlugInOpenProc = int32_t (*) (int32_t value);

/** Closes what WinPlugInOpen opened; always 0. */
using WinPlugInCloseProc = int32_t (*)();

inline constexpr const char* kNewPlugInExport            = "NewPlugIn";
inline constexpr const char* kGetRoutineDescriptorExport = "_PI_GetRoutineDescriptor";
inline constexpr const char* kWinPlugInOpenExport        = "WinPlugInOpen";
inline constexpr const char* kWinPlugInCloseExport       = "WinPlugInClose";

/** A module's resource file is the module's path with this appended. */
inline constexpr char kResourceFileSuffix[] = ".rsr";

/** The value WinPlugInOpen accepts. */
constexpr int32_t kWinPlugInOpenKey = 73;
