#pragma once

#include "win32_module/Win32Module.h"

#include <cstdint>

//==============================================================================
/** The Windows resources of modules: those compiled into a module file, as
    opposed to the plug-in's resource file that the host's resource service reads.
*/

/** The data of `module`'s resource of `type` with the number `id`, which stays
    valid while the module is loaded, and its size in `size`. Null, with `size` 0,
    when there is none or `id` is no resource number (0 to 65535).
*/
const void* LoadModuleResource (HMODULE module, const char* type, int32_t id, int32_t* size);

/** Loads the library at `path` for its resources, copies at most `maxBytes` bytes
    of its resource of `type` with the number `id` into `buffer` and reports the
    resource's full size in `size`; the library is freed again on every path.
    False, with `size` 0, when the library cannot be loaded or has no such
    resource. A null buffer or a `maxBytes` of 0 or less copies nothing.
*/
bool CopyResourceFromLibrary (const char* path, const char* type, int32_t id, int32_t* size, int32_t maxBytes, void* buffer);
