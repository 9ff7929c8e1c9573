#pragma once

#include "win32_module/Win32Module.h"

#include <string>

//==============================================================================
/** The folders of loaded modules. A folder is the module's path without its last
    component, with the separator that ends it ('\\' or '/'), so that a file name
    appended to it names a file beside the module. Empty when the module is not
    loaded or its path names no folder.
*/

/** The folder of the loaded module whose file name (or path) is `fileName`. */
std::string GetModuleFolder (const char* fileName);

std::string GetModuleFolderOfHandle (HMODULE module);
