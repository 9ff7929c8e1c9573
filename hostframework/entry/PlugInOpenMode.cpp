/*
 * Keeps two independent module-wide flags, atomic so that threads can set and read them without a
 * lock; either one is enough to suppress the user interface.
 */
#include "entry/PlugInOpenMode.h"

#include <atomic>

namespace
{
    std::atomic<bool> openedByWinPlugInOpen { false };
    std::atomic<bool> userInterfaceSuppressed { false };
}

bool IsOpenedByWinPlugInOpen() noexcept
{
    return openedByWinPlugInOpen.load();
}

void SetOpenedByWinPlugInOpen (bool opened) noexcept
{
    openedByWinPlugInOpen.store (opened);
}

bool IsUserInterfaceSuppressed() noexcept
{
    return openedByWinPlugInOpen.load() || userInterfaceSuppressed.load();
}

void SetUserInterfaceSuppressed (bool suppressed) noexcept
{
    userInterfaceSuppressed.store (suppressed);
}
