#pragma once

#include "abi/PlugInExports.h"
#include "win32_module/Win32Module.h"

#include <cstdint>

//==============================================================================
/** The state of the loaded plug-in module, kept in one place: the module handle,
    its file's path and the resource file's path, and how the module was opened.
    The module entry sets it; the layers above read it.
*/

/** The plug-in's own module, as the operating system named it when it loaded the
    module. The module entry records it on attach; the utilities that read the
    plug-in's version and copyright ask for it here. Null before attach.
*/
void SetPlugInModuleHandle (HMODULE module) noexcept;
HMODULE GetPlugInModuleHandle() noexcept;

//==============================================================================
/** The longest module path the module keeps: the host's path form holds 255 characters. */
constexpr int32_t kMaxModulePathLength = 255;

/** Reads the path of `module` and builds the resource path from it. False, with
    both paths empty, when the path cannot be read or is longer than
    kMaxModulePathLength: the resource path would name another file.
*/
bool SetUpPlugInResourcePath (HMODULE module);

const char* GetPlugInModulePath() noexcept;
const char* GetPlugInResourcePath() noexcept;

//==============================================================================
/** Whether the host opened the module through WinPlugInOpen (a host that calls in
    itself) rather than through the host engine's open procedure.
*/
bool IsOpenedByWinPlugInOpen() noexcept;
void SetOpenedByWinPlugInOpen (bool opened) noexcept;

/** Whether instances show no window and build no view: the host opened the module
    through WinPlugInOpen, or the module-wide no-user-interface flag is set (for a
    program that drives instances without a window).
*/
bool IsUserInterfaceSuppressed() noexcept;
void SetUserInterfaceSuppressed (bool suppressed) noexcept;
