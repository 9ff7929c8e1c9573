#pragma once

#include "win32_module/Win32Module.h"

#include <cstdint>

//==============================================================================
/** The module between the loader and its process group: the module entry, the
    open and close procedures with their count, and the work of the exports
    WinPlugInOpen and WinPlugInClose.

    The first open builds the plug-in's resource path, attaches the resource file
    with its byte-order callback and creates the group; further opens only count.
    The close that takes the count back to 0 destroys the group and detaches the
    resource file. A first open that fails leaves the module closed (count 0), so
    the next open tries again; a close without an open changes nothing.
*/

/** What the module's entry does: records the module handle on attach, then, only
    when the host engine "HostEngine.dll" is loaded, runs PlugInDllMain. TRUE otherwise.
*/
BOOL RunModuleEntry (HMODULE instance, DWORD reason, void* reserved) noexcept;

/** Attach: hands the open and close procedures to the host engine when it offers
    "SetPlugInOpenAndCloseProcs" (TRUE), otherwise opens the module now (TRUE when
    that succeeds). Detach: closes the module unless the host took the procedures.
    Anything thrown answers FALSE. The open works with the module handle that
    RunModuleEntry recorded.
*/
BOOL PlugInDllMain (HMODULE instance, DWORD reason, void* reserved) noexcept;

/** The open procedure: 0, or the status of a failed first open (a 16-bit status;
    -7400 when the module's path cannot be read whole).
*/
int32_t PlugInOpenProc() noexcept;

/** The close procedure; always 0. The close that ends the last open also forgets
    that the module was opened through WinPlugInOpen.
*/
int32_t PlugInCloseProc() noexcept;

/** WinPlugInOpen: first forgets any earlier open this way; then -1, with nothing
    opened, unless `value` is 73; otherwise marks the module as opened this way and
    answers the open procedure's status (a failed open leaves it unmarked).
*/
int32_t OpenByWinPlugInOpen (int32_t value) noexcept;

/** WinPlugInClose: the close procedure's status. */
int32_t CloseByWinPlugInClose() noexcept;

/** How many opens are not yet closed. */
int32_t GetPlugInOpenCount() noexcept;
