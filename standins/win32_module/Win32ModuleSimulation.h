#pragma once

#include "win32_module/Win32Module.h"

#include <string>

//==============================================================================
/** What a test sets up for the Win32 module stand-in. */
namespace Win32ModuleSimulation
{
    /** Unloads every module. */
    void Reset();

    /** Makes a module with this path loaded and answers its handle. */
    HMODULE AddModule (const std::string& path);
}
