#pragma once

#include "NativeRenderRoad.h"

#include "abi/PlugInExports.h"
#include "host_engine/HostEngine.h"
#include "host_extension/HostExtensionSimulation.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

//==============================================================================
/** Plays the host engine for one plug-in module: sets the platform stand-ins up
    as a host of the chosen kind would have them, loads the module file through
    the Win32 module stand-in (which runs the module's entry), finds its exports,
    opens and closes it the host's way, and calls its routine selectors through
    the prototypes that the module is built from.

    One module at a time: loading resets every stand-in. Unloading (also on
    destruction) runs the module's detach and unmaps it.
*/
class PlugInModuleHost
{
public:
    /** How the host opens the module. */
    enum class EOpenWay
    {
        kHostEngine,                 ///< "HostEngine.dll" with "SetPlugInOpenAndCloseProcs": the host calls the module's procedures
        kHostEngineWithoutRegistry,  ///< an older "HostEngine.dll" without it: the module opens on attach, closes on detach
        kWinPlugInOpen               ///< no host engine: the host calls WinPlugInOpen(73) and WinPlugInClose
    };

    struct Setup
    {
        EOpenWay way = EOpenWay::kHostEngine;

        /** The version of the lock service that 'pisi' answers with; none when empty. */
        std::optional<int32_t> lockServiceVersion = 2;

        /** Whether the host offers its shared-data service ('sdsh'). */
        bool hasSharedDataService = false;

        /** Whether the host has a DSP manager ("DSPManager.dll"). */
        bool hasDSPManager = true;

        /** What starting the host's stand-alone DSP driver answers (0: it starts). */
        int16_t dspDriverStatus = 0;

        /** The time the platform's clock answers, fixed so that a plug-in seeding
            from it repeats itself; the clock runs when empty.
        */
        std::optional<int64_t> clockSeconds;

        /** The resources of the module's resource file (its path with ".rsr"), in
            the file's byte order; they come after those of the file on disk beside
            the module, if there is one (host_extension/ResourceText.h).
        */
        std::vector<HostExtensionSimulation::Resource> resources;

        /** The host's Native block size, which it answers to 'vqta'; 0 answers that
            its blocks are always of the default 32 samples.
        */
        int32_t nativeQuantum = 0;

        /** What the host engine's export of its largest Native block answers; none
            when it has no such export.
        */
        std::optional<int32_t> maximumNativeQuantum;
    };

    /** An instance made for rendering, and its road; a null road when the instance
        could not be made (`status` says why) or published no render routine.
    */
    struct NativeInstance
    {
        int32_t status = 0;
        int32_t instanceId = 0;
        std::unique_ptr<NativeRenderRoad> road;
    };

    /** The module's exports, all found once Load succeeded. */
    struct Exports
    {
        NewPlugInProc newPlugIn = nullptr;
        GetRoutineDescriptorProc getRoutineDescriptor = nullptr;
        WinPlugInOpenProc winPlugInOpen = nullptr;
        WinPlugInCloseProc winPlugInClose = nullptr;
    };

    /** What Open and Close answer when the module gave the host nothing to call. */
    static constexpr int32_t kNoProcedure = -1;

    PlugInModuleHost();
    explicit PlugInModuleHost (Setup setup);
    ~PlugInModuleHost();

    PlugInModuleHost (const PlugInModuleHost&) = delete;
    PlugInModuleHost& operator= (const PlugInModuleHost&) = delete;

    /** Sets the stand-ins up and loads the module at `path`. False, with `error`
        saying why, when there is no such file, its resource file is malformed,
        the file cannot be mapped, it lacks one of the plug-in exports, or its
        entry refused the attach.
    */
    bool Load (const std::string& path, std::string& error);

    /** Opens the module the host's way; answers the open's status (for the older
        host engine, the open ran on attach and succeeded, or Load failed).
    */
    int32_t Open();

    /** Closes the module the host's way; answers the close's status. */
    int32_t Close();

    /** Runs the module's detach and unmaps it; nothing when it is not loaded. */
    void Unload();

    bool IsLoaded() const noexcept                  { return fModule != nullptr; }
    const Exports& GetExports() const noexcept      { return fExports; }
    const std::string& GetModulePath() const noexcept    { return fModulePath; }
    std::string GetResourcePath() const             { return fModulePath + kResourceFileSuffix; }

    //==============================================================================
    /** The render road, as the host engine drives it:

            auto instance = host.NewNativeInstance (typeId);
            instance.road->ConnectAll (host);
            instance.road->Render (inputs, outputs, numSamples);   // once per block or buffer
            host.DeleteInstance (typeId, instance.instanceId);     // the road stops rendering

        NewNativeInstance gives the module the host callback (through which its
        objects find the host's object registry) unless it has it, makes an
        instance of `typeId` (selector 19) and builds its road from what it
        published. With `inPlace`, each input shares its buffer with the output of
        the same number.
    */
    NativeInstance NewNativeInstance (uint32_t typeId, bool inPlace = false);

    /** Deletes an instance (selector 20); its road, if any, renders no more. */
    int32_t DeleteInstance (uint32_t typeId, int32_t instanceId) const;

    /** Turns the host's main-thread loop once, as a host does between its other
        work: the module's handlers on the host's run loop that are due run (the
        product module's dispatches JUCE's messages); answers how many ran.
        NewNativeInstance turns it once after making the instance, before any
        control is set, so that nothing that a module's loop does later can change
        a render that starts before the next turn.
    */
    int RunMainLoopOnce() const;

    /** The size of the blocks the host renders: its Native quantum, or 32. */
    int32_t GetNativeBlockSize() const noexcept;

    /** Asks the module for the routine of `selector`; answers the status. */
    int32_t GetRoutine (uint32_t selector, RoutinePtr& routine) const;

    /** Calls the routine of `Selector` with the host's arguments; answers its
        status, or the status of the routine lookup when there is none.
    */
    template <uint32_t Selector, typename... Arguments>
    int32_t Call (Arguments... arguments) const
    {
        RoutinePtr routine = nullptr;
        const auto status = GetRoutine (Selector, routine);
        return status != 0 ? status : reinterpret_cast<RoutineOf<Selector>> (routine) (arguments...);
    }

private:
    bool SetUpPlatform (std::string& error);
    bool FindExports (std::string& error);

    /** The host engine calls what the module registered; a host that calls in
        itself calls the module's export; the older host engine has nothing to call.
    */
    template <typename ByItself>
    int32_t OpenOrClose (PlugInOpenCloseProc registered, ByItself byItself) const;

    Setup fSetup;
    bool fGaveHostCallback = false;
    HMODULE fModule = nullptr;
    std::string fModulePath;
    Exports fExports;
};
