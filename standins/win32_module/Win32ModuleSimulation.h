#pragma once

#include "win32_module/Win32Module.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

//==============================================================================
/** What a test or the module host sets up for the Win32 module stand-in. */
namespace Win32ModuleSimulation
{
    /** One named export of a stand-in library. */
    using Export = std::pair<std::string, FARPROC>;

    /** Forgets every module of the table. Module files still mapped stay mapped:
        only FreeLibrary unloads them, with their entry's detach.
    */
    void Reset();

    /** Makes a module with this path loaded, without exports, and answers its handle. */
    HMODULE AddModule (const std::string& path);

    /** Makes a stand-in library loaded under `name`, with these exports. */
    HMODULE AddLibrary (const std::string& name, std::vector<Export> exports);

    /** Unloads a stand-in library or module added above; nothing when none has that name. */
    void RemoveModule (const std::string& name);

    /** The loader's message for the last module file that could not be mapped. */
    std::string GetLastLoadErrorText();

    /** Gives a module of the table a resource of that name and type (a text, or
        MakeIntResource of a number); the module's Reset or removal takes it away.
    */
    void AddResource (HMODULE module, const char* name, const char* type, std::vector<uint8_t> data);
}
