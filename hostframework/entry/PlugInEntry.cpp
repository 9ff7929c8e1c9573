/*
 * Carries the module from load to unload, with an open count in one shared state that decides when
 * the group and the resource file are really set up and torn down. On attach the open and close
 * procedures are handed to the host engine, or the open one is called at once; detach calls the
 * close one only where nothing was handed over. WinPlugInOpen and WinPlugInClose end in the same
 * two procedures, so both routes share the count.
 */
#include "entry/PlugInEntry.h"

#include "abi/EngineStatus.h"
#include "abi/PlugInExports.h"
#include "entry/PlugInGroup.h"
#include "util/CallCatchingEngineErrors.h"
#include "util/DSPManagerInterface.h"
#include "util/HostQueries.h"
#include "util/PlugInModule.h"
#include "util/PlugInResourceFile.h"

#include "host_engine/HostEngine.h"

#include <atomic>

namespace
{
    using RegistrationProc = decltype (&SetPlugInOpenAndCloseProcs);

    /** The open count and flags change only in the open and close procedures, which
        the host calls on its main thread.
    */
    struct ModuleEntryState
    {
        std::atomic<RegistrationProc> registration { nullptr };
        int32_t openCount = 0;
        bool isOpened = false;
    };

    ModuleEntryState& state()
    {
        static ModuleEntryState instance;
        return instance;
    }

    int32_t openFirstTime()
    {
        if (! SetUpPlugInResourcePath (GetPlugInModuleHandle()))
            return kStatus_ConditionFalse;

        InstallResourceSwapper();
        const auto status = NewPlugInGroup();
        state().isOpened = status == kStatus_NoError;

        // isOpened stays false here, so no later close would undo the steps above; they are undone
        // on the spot.
        if (status != kStatus_NoError)
        {
            DeletePlugInGroup();
            ClosePlugInResourceFile();
        }

        return status;
    }

    BOOL attach()
    {
        // GetModuleHandleA only looks up a library that is already loaded and adds no reference,
        // so there is nothing to free.
        const auto engine = GetModuleHandleA (kHostEngineLibraryName);
        const auto registration = engine != nullptr
            ? reinterpret_cast<RegistrationProc> (GetProcAddress (engine, kOpenCloseRegistrationExport))
            : nullptr;
        // Kept for detach, where null means that this side opened the module and has to close it
        // too.
        state().registration = registration;

        if (registration != nullptr)
        {
            registration (PlugInOpenProc, PlugInCloseProc);
            return 1;
        }

        return static_cast<int16_t> (PlugInOpenProc()) == kStatus_NoError ? 1 : 0;
    }

    BOOL detach()
    {
        if (state().registration.load() == nullptr)
            PlugInCloseProc();

        return 1;
    }
}

BOOL RunModuleEntry (HMODULE instance, DWORD reason, void* reserved) noexcept
{
    if (reason == kDllProcessAttach)
        SetPlugInModuleHandle (instance);

    // Loaded by anything other than the host engine, the module waits to be
    // opened through WinPlugInOpen.
    if (GetModuleHandleA (kHostEngineLibraryName) == nullptr)
        return 1;

    return PlugInDllMain (instance, reason, reserved);
}

BOOL PlugInDllMain (HMODULE, DWORD reason, void*) noexcept
{
    try
    {
        if (reason == kDllProcessAttach)
            return attach();

        if (reason == kDllProcessDetach)
            return detach();

        return 1;
    }
    catch (...)
    {
        return 0;
    }
}

int32_t PlugInOpenProc() noexcept
{
    auto& s = state();

    // Counted before the work: a second open finds 2 and returns without setting anything up.
    if (++s.openCount != 1)
        return kStatus_NoError;

    const auto status = static_cast<int16_t> (CallCatchingEngineErrors (openFirstTime));

    // Back to 0, so that the next open counts to 1 again and repeats the whole setup.
    if (status != kStatus_NoError)
        --s.openCount;

    return status;
}

int32_t PlugInCloseProc() noexcept
{
    auto& s = state();

    // An unmatched close must not take the count to -1, or the next open would count to 0 and skip
    // the setup.
    if (s.openCount <= 0)
        return kStatus_NoError;

    if (--s.openCount != 0)
        return kStatus_NoError;

    // A later first open, by whichever way, starts from a closed module.
    SetOpenedByWinPlugInOpen (false);

    if (s.isOpened)
    {
        s.isOpened = false;
        DeletePlugInGroup();
        ClosePlugInResourceFile();
        ForgetHostGestaltCache();
        ForgetDSPManagerInterface();
    }

    return kStatus_NoError;
}

int32_t OpenByWinPlugInOpen (int32_t value) noexcept
{
    // Even a refused call forgets an earlier open this way.
    SetOpenedByWinPlugInOpen (false);

    if (value != kWinPlugInOpenKey)
        return kStatus_Refused;

    // Marked before opening, so that code running inside the open, such as the group's Initialize,
    // already sees the mode.
    SetOpenedByWinPlugInOpen (true);
    const auto status = static_cast<int16_t> (PlugInOpenProc());

    if (status != kStatus_NoError)
        SetOpenedByWinPlugInOpen (false);

    return status;
}

int32_t CloseByWinPlugInClose() noexcept
{
    return static_cast<int16_t> (PlugInCloseProc());
}

int32_t GetPlugInOpenCount() noexcept
{
    return state().openCount;
}
