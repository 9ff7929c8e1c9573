/*
 * Drives a plug-in module the way a host does, against simulated platform services. Load resets
 * and configures those services, loads the library and resolves its exports; later calls go
 * through these exports or through procedures the module registered. Making an instance has a
 * fixed order: the host callback is given once per load, then the instance is made, and its render
 * road is built from what the registry recorded. Unload frees the module and forgets its
 * addresses.
 */
#include "PlugInModuleHost.h"

#include "dsp_interface/DSPInterfaceSimulation.h"
#include "dsp_manager/DSPManagerSimulation.h"
#include "host_engine/HostEngineMIDISimulation.h"
#include "host_engine/HostEngineSimulation.h"
#include "host_extension/HostDrawingSimulation.h"
#include "host_extension/ResourceText.h"
#include "host_registry/HostObjectRegistrySimulation.h"
#include "system_clock/SystemClockSimulation.h"
#include "win32_module/Win32ModuleSimulation.h"
#include "win32_window/Win32WindowSimulation.h"

#include <filesystem>

namespace
{
    template <typename Proc>
    bool findExport (HMODULE module, const char* name, Proc& proc, std::string& error)
    {
        proc = reinterpret_cast<Proc> (GetProcAddress (module, name));

        if (proc == nullptr)
            error = "not a plug-in module: it has no export " + std::string (name);

        return proc != nullptr;
    }

    std::string loadFailure (const std::string& path)
    {
        // Reads the thread's last error, so it must run before another system call can replace the
        // code that LoadLibraryA left.
        if (GetLastError() == kErrorDllInitFailed)
            return path + ": the module refused to load (its open failed)";

        return path + ": cannot be loaded: " + Win32ModuleSimulation::GetLastLoadErrorText();
    }
}

PlugInModuleHost::PlugInModuleHost() : PlugInModuleHost (Setup {}) {}

PlugInModuleHost::PlugInModuleHost (Setup setup) : fSetup (std::move (setup)) {}

PlugInModuleHost::~PlugInModuleHost()
{
    Unload();
}

bool PlugInModuleHost::SetUpPlatform (std::string& error)
{
    // The services outlive a single module, so they are cleared before the setup's values go in
    // and before the next module loads, whose start-up code may already use them.
    HostEngineSimulation::Reset();
    HostEngineMIDISimulation::Reset();
    HostExtensionSimulation::Reset();
    HostDrawingSimulation::Reset();
    Win32WindowSimulation::Reset();
    DSPInterfaceSimulation::Reset();
    DSPManagerSimulation::Reset();
    Win32ModuleSimulation::Reset();
    HostObjectRegistrySimulation::Reset();
    HostObjectRegistrySimulation::ShareDataObjects (true);
    HostEngineSimulation::SetGestalt (kHostQuantumGestalt, 0, fSetup.nativeQuantum);
    HostEngineSimulation::SetMaximumNativeQuantum (fSetup.maximumNativeQuantum);
    SystemClockSimulation::Fix (fSetup.clockSeconds);
    // The registry was just reset and the next module has not received the callback, so
    // NewNativeInstance must give it again.
    fGaveHostCallback = false;

    // The argument is true only for kHostEngine; kHostEngineWithoutRegistry passes false, and
    // kWinPlugInOpen skips the call.
    if (fSetup.way != EOpenWay::kWinPlugInOpen)
        HostEngineSimulation::LoadHostEngine (fSetup.way == EOpenWay::kHostEngine);

    if (fSetup.lockServiceVersion.has_value())
        HostEngineSimulation::InstallLockService (*fSetup.lockServiceVersion);

    HostEngineSimulation::SetSharedDataServiceAvailable (fSetup.hasSharedDataService);
    HostEngineSimulation::InstallRunLoop();
    DSPInterfaceSimulation::SetInitSADriverStatus (fSetup.dspDriverStatus);
    DSPManagerSimulation::SetAvailable (fSetup.hasDSPManager);

    // The resource file beside the module, as the host's resource service reads it.
    std::vector<HostExtensionSimulation::Resource> resources;

    // A module without a resource file is accepted; a file that is there but cannot be read fails
    // the load.
    if (std::filesystem::exists (GetResourcePath())
        && ! HostExtensionSimulation::ReadResourceTextFile (GetResourcePath(), resources, error))
        return false;

    resources.insert (resources.end(), fSetup.resources.begin(), fSetup.resources.end());
    HostExtensionSimulation::AddResourceFile (GetResourcePath(), std::move (resources));
    return true;
}

bool PlugInModuleHost::Load (const std::string& path, std::string& error)
{
    // The old module goes before the services are reset for the new one.
    Unload();
    std::error_code failure;
    // The overload with an error code reports a path that does not exist without throwing.
    const auto resolved = std::filesystem::canonical (path, failure);

    if (failure)
    {
        error = path + ": " + failure.message();
        return false;
    }

    fModulePath = resolved.string();

    if (! SetUpPlatform (error))
        return false;

    fModule = LoadLibraryA (fModulePath.c_str());

    if (fModule == nullptr)
    {
        error = loadFailure (path);
        return false;
    }

    if (FindExports (error))
        return true;

    // A library that lacks an export is taken out again, so no module stays held after a failed
    // Load.
    Unload();
    return false;
}

bool PlugInModuleHost::FindExports (std::string& error)
{
    // Stops at the first missing export, which is the one the error names.
    return findExport (fModule, kNewPlugInExport, fExports.newPlugIn, error)
        && findExport (fModule, kGetRoutineDescriptorExport, fExports.getRoutineDescriptor, error)
        && findExport (fModule, kWinPlugInOpenExport, fExports.winPlugInOpen, error)
        && findExport (fModule, kWinPlugInCloseExport, fExports.winPlugInClose, error);
}

int32_t PlugInModuleHost::Open()
{
    return OpenOrClose (HostEngineSimulation::GetRegisteredOpenProc(),
                        [this] { return fExports.winPlugInOpen (kWinPlugInOpenKey); });
}

int32_t PlugInModuleHost::Close()
{
    return OpenOrClose (HostEngineSimulation::GetRegisteredCloseProc(),
                        [this] { return fExports.winPlugInClose(); });
}

template <typename ByItself>
int32_t PlugInModuleHost::OpenOrClose (PlugInOpenCloseProc registered, ByItself byItself) const
{
    // The registered procedure is called only in the kHostEngine way and the module's own export
    // only in the kWinPlugInOpen way; without the registry nothing is called and the answer is 0.
    switch (fSetup.way)
    {
        case EOpenWay::kHostEngine:
            return registered != nullptr ? registered() : kNoProcedure;
        case EOpenWay::kWinPlugInOpen:
            return fModule != nullptr ? byItself() : kNoProcedure;
        case EOpenWay::kHostEngineWithoutRegistry:
            break;
    }

    return 0;
}

void PlugInModuleHost::Unload()
{
    if (fModule == nullptr)
        return;

    FreeLibrary (fModule);
    fModule = nullptr;
    // With the exports null, GetRoutine answers kNoProcedure instead of calling into freed code.
    fExports = {};

    // The procedures the module registered went with it.
    SetPlugInOpenAndCloseProcs (nullptr, nullptr);
}

int32_t PlugInModuleHost::GetRoutine (uint32_t selector, RoutinePtr& routine) const
{
    routine = nullptr;
    return fExports.getRoutineDescriptor != nullptr ? fExports.getRoutineDescriptor (selector, &routine)
                                                    : kNoProcedure;
}

//==============================================================================
PlugInModuleHost::NativeInstance PlugInModuleHost::NewNativeInstance (uint32_t typeId, bool inPlace)
{
    NativeInstance instance;

    if (! fGaveHostCallback)
    {
        instance.status = Call<14> (&HostObjectRegistrySimulation::HostCallback);
        // Set only on status 0, so a refused callback is offered again with the next instance.
        fGaveHostCallback = instance.status == 0;
    }

    if (instance.status == 0)
        instance.status = Call<19> (typeId, &instance.instanceId);

    if (instance.status == 0)
    {
        // The road can be null while the status is 0, when the instance published no usable
        // worker, so callers must check both.
        instance.road = NativeRenderRoad::FromPublications (typeId, instance.instanceId, GetNativeBlockSize(), inPlace);
        RunMainLoopOnce();
    }

    return instance;
}

int PlugInModuleHost::RunMainLoopOnce() const
{
    return HostEngineSimulation::RunMainLoopOnce();
}

int32_t PlugInModuleHost::DeleteInstance (uint32_t typeId, int32_t instanceId) const
{
    return Call<20> (typeId, instanceId);
}

int32_t PlugInModuleHost::GetNativeBlockSize() const noexcept
{
    // A quantum of 0 or less falls back to the default block.
    return fSetup.nativeQuantum > 0 ? fSetup.nativeQuantum : kNativeDefaultBlockSize;
}
