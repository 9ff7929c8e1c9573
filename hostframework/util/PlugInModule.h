#pragma once

#include "win32_module/Win32Module.h"

//==============================================================================
/** The plug-in's own module, as the operating system named it when it loaded the
    module. The module entry records it on attach; the utilities that read the
    plug-in's version and copyright ask for it here. Null before attach.
*/
void SetPlugInModuleHandle (HMODULE module) noexcept;
HMODULE GetPlugInModuleHandle() noexcept;
