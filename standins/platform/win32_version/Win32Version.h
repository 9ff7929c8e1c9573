#pragma once

#include "win32_module/Win32Module.h"

//==============================================================================
/** Stand-in for the module version services of VERSION.dll that the framework calls.

    Simulated: the version resources of the files that Win32VersionSimulation
    registered: the fixed file information ("\\"), the translation table
    ("\\VarFileInfo\\Translation") and string values
    ("\\StringFileInfo\\llllcccc\\Name"). The version block is this stand-in's own
    format; only VerQueryValueA reads it.

    Not simulated: version resources of real files, and every other sub-block.
*/

/** The fixed part of a version resource; 52 bytes. */
struct VS_FIXEDFILEINFO
{
    DWORD dwSignature;
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
};

static_assert (sizeof (VS_FIXEDFILEINFO) == 52, "the host reads this record by its bytes");

/** The size of the file's version block; 0 when it has none. `handle` receives 0. */
DWORD GetFileVersionInfoSizeA (const char* fileName, DWORD* handle);

/** Copies the file's version block into `data`; FALSE when it has none or `length`
    is smaller than the block.
*/
BOOL GetFileVersionInfoA (const char* fileName, DWORD handle, DWORD length, void* data);

/** Finds a sub-block in a version block: `buffer` points into the block, `length`
    receives its size in bytes (characters with the terminator for a string).
    FALSE when the block has no such value.
*/
BOOL VerQueryValueA (const void* block, const char* subBlock, void** buffer, UINT* length);
