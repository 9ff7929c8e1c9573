/*
 * Holds the process-wide facts about the loaded plug-in: its handle, its paths and how it was
 * opened. All functions work on one shared state object. The handle and the path are set
 * separately, so SetUpPlugInResourcePath does not record the handle it is given, and the path
 * getters return empty texts until it has succeeded.
 */
#include "util/PlugInModule.h"

#include <atomic>
#include <cstring>

namespace
{
    // The handle and flags are atomic, but the paths are plain arrays: they must be set before
    // other threads read them.
    struct ModuleState
    {
        std::atomic<HMODULE> module { nullptr };
        std::atomic<bool> openedByWinPlugInOpen { false };
        std::atomic<bool> noUserInterface { false };
        char modulePath[kMaxModulePathLength + 1] {};
        char resourcePath[kMaxModulePathLength + sizeof (kResourceFileSuffix)] {};
    };

    ModuleState& state()
    {
        // Built on first use, so it is ready even for callers running during static
        // initialisation.
        static ModuleState instance;
        return instance;
    }
}

void SetPlugInModuleHandle (HMODULE module) noexcept
{
    state().module.store (module);
}

HMODULE GetPlugInModuleHandle() noexcept
{
    return state().module.load();
}

bool SetUpPlugInResourcePath (HMODULE module)
{
    auto& s = state();
    char path[kMaxModulePathLength + 2] {};
    const auto length = GetModuleFileNameA (module, path, sizeof (path));

    // One character more than the kept form allows tells a path that does not fit.
    const bool fits = length > 0 && length <= kMaxModulePathLength;
    std::memcpy (s.modulePath, path, fits ? length + 1 : 1);
    // On failure this overwrites the one byte copied above, leaving an empty path; the resource
    // path then stays empty as well.
    s.modulePath[fits ? length : 0] = '\0';
    std::strcpy (s.resourcePath, s.modulePath);

    if (fits)
        std::strcat (s.resourcePath, kResourceFileSuffix);

    return fits;
}

const char* GetPlugInModulePath() noexcept
{
    return state().modulePath;
}

const char* GetPlugInResourcePath() noexcept
{
    return state().resourcePath;
}

bool IsOpenedByWinPlugInOpen() noexcept
{
    return state().openedByWinPlugInOpen.load();
}

void SetOpenedByWinPlugInOpen (bool opened) noexcept
{
    state().openedByWinPlugInOpen.store (opened);
}

bool IsUserInterfaceSuppressed() noexcept
{
    // Either reason is enough, so clearing the flag does not bring the interface back while the
    // module counts as opened through WinPlugInOpen.
    return IsOpenedByWinPlugInOpen() || state().noUserInterface.load();
}

void SetUserInterfaceSuppressed (bool suppressed) noexcept
{
    state().noUserInterface.store (suppressed);
}
