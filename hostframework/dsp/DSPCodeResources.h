#pragma once

#include "host_extension/HostExtension.h"

#include <cstdint>

//==============================================================================
/** The resources that the DSP card services read from the plug-in's resource file.
    Each lookup runs with that file current; a file that cannot be opened holds
    nothing. A resource comes back as a copy in a new block of its own, which the
    caller gives back with ReleaseDSPCode.
*/

/** Whether the resource file holds a resource of type 'PEN '. */
bool PlugInHasPENResources();

/** The module-wide 'PEN ' flag, which every new CDSP refreshes. */
bool GetPENResourceFlag() noexcept;
void SetPENResourceFlag (bool hasPENResources) noexcept;

/** The resource of `type` with `id`, detached from the file; null when there is
    none or the file cannot be opened.
*/
HostExt::Handle CopyDSPResource (uint32_t type, int16_t id);

/** A copy of the "DSPCODE" resource with `id`; null when there is none. */
HostExt::Handle LoadDSPCodeResource (int16_t id);

/** The same from the resource file `file` names, opened for the lookup and closed
    again; the file current before stays current. Null when the file cannot be
    opened or holds no such resource.
*/
HostExt::Handle LoadDSPCodeResourceFromFile (const HostExt::FSSpec& file, int16_t id);

/** Gives back a block that one of the above answered; null is ignored. */
void ReleaseDSPCode (void* code);
