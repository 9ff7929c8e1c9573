#pragma once

#include "win32_module/Win32Module.h"

#include <string>

//==============================================================================
/** What the parts of the Win32 module stand-in ask of each other. */
namespace Win32ModuleInternals
{
    /** The mapping of a module file that the table knows by this handle; null for
        a stand-in library, a module added by path, or an unknown handle.
    */
    void* GetMapping (HMODULE module);

    /** Forgets the simulated resources of the module with that path; an empty
        path forgets every resource. Called without the module table's lock.
    */
    void ForgetResources (const std::string& path);
}
