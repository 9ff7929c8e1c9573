#pragma once

#include "win32_module/Win32Module.h"

#include <cstdint>
#include <string>

//==============================================================================
/** The version and copyright of modules, read from their version resources.

    A version is four numbers, most significant first: the high and low halves of
    the file version's high word, then those of its low word.
*/

/** Reads the file version of the file at `path`; false when the file has no version
    resource or its fixed part is shorter than the 52 bytes it should have.
*/
bool GetFileVersionOfPath (const char* path, uint16_t (&version)[4]);

bool GetModuleFileVersion (HMODULE module, uint16_t (&version)[4]);

/** The version of a loaded module found by name; false when it is not loaded. */
bool GetNamedModuleFileVersion (const char* moduleName, uint16_t (&version)[4]);

/** The plug-in module's version as "a.b.c.d"; empty when it cannot be read. */
std::string GetPlugInVersionText();

/** Copies the "LegalCopyright" value of the file's first translation into `text`,
    which holds `maxLength` + 1 bytes; false, with `text` untouched, when there is
    none or `maxLength` is negative.
*/
bool GetLegalCopyrightOfPath (const char* path, char* text, int32_t maxLength);

bool GetModuleLegalCopyright (HMODULE module, char* text, int32_t maxLength);

bool GetPlugInCopyrightText (char* text, int32_t maxLength);
