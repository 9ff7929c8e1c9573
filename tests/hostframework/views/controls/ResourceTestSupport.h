#pragma once

#include "host_extension/HostExtension.h"
#include "host_extension/HostExtensionSimulation.h"
#include "util/PlugInResourceFile.h"

#include <cstring>
#include <string>
#include <vector>

/** A plug-in resource file that holds `resources`, in a freshly reset host. */
inline void UsePlugInResources (std::vector<HostExtensionSimulation::Resource> resources)
{
    HostExtensionSimulation::Reset();

    static constexpr unsigned char kName[] = "\015Views.dpm.rsr";
    HostExt::FSSpec spec {};
    std::memcpy (spec.name, kName, sizeof (kName));
    SetPlugInFileSpec (spec);
    HostExtensionSimulation::AddResourceFile ("Views.dpm.rsr", std::move (resources));
}

/** Whether the host is back where it was before a lookup: its own resource file
    current, the plug-in's file closed, no resource left held.
*/
inline bool ResourceLookupsRestored()
{
    return HostExt::CurResFile() == HostExt::kHostResourceFile
        && HostExtensionSimulation::GetOpenResourceFiles().empty()
        && HostExtensionSimulation::GetHeldResourceCount() == 0;
}
