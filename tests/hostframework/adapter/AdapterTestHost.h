#pragma once

#include "util/DSPManagerInterface.h"
#include "util/HostQueries.h"
#include "util/PlugInModule.h"
#include "util/PlugInResourceFile.h"

#include "dsp_manager/DSPManagerSimulation.h"
#include "host_engine/HostEngineMIDISimulation.h"
#include "host_engine/HostEngineSimulation.h"
#include "host_extension/HostDrawingSimulation.h"
#include "host_extension/HostExtensionSimulation.h"
#include "win32_window/Win32WindowSimulation.h"

#include <cstring>
#include <vector>

/** The plug-in's resource file in the adapter's tests. */
inline constexpr const char* kAdapterResourceFile = "TenvaroDither.rsr";

/** Sets the stand-ins up as a host has them for the adapter driven in this process,
    with the plug-in's resource file holding `resources`.
*/
inline void ResetAdapterHost (bool withSharedData, std::vector<HostExtensionSimulation::Resource> resources = {})
{
    HostEngineSimulation::Reset();
    HostEngineMIDISimulation::Reset();
    HostEngineMIDISimulation::SetHighestVersion (7);
    HostExtensionSimulation::Reset();
    HostDrawingSimulation::Reset();
    Win32WindowSimulation::Reset();
    DSPManagerSimulation::Reset();
    ForgetHostGestaltCache();
    ForgetDSPManagerInterface();
    HostEngineSimulation::SetSharedDataServiceAvailable (withSharedData);

    static constexpr unsigned char resourceFile[] = "\021TenvaroDither.rsr";
    HostExt::FSSpec spec {};
    std::memcpy (spec.name, resourceFile, sizeof (resourceFile));
    SetPlugInFileSpec (spec);
    HostExtensionSimulation::AddResourceFile (kAdapterResourceFile, std::move (resources));
    SetOpenedByWinPlugInOpen (false);
}
