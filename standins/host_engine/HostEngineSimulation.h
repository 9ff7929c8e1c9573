#pragma once

#include "host_engine/HostEngine.h"

#include <cstdint>
#include <string>
#include <vector>

//==============================================================================
/** What a test or the module host sets up for the host engine stand-in, and
    what it can read back.
*/
namespace HostEngineSimulation
{
    /** Forgets every gestalt answer and count, the lock service with its locks and
        log, the shared-data service with its objects, and the registered
        procedures.
    */
    void Reset();

    /** From now on, a capability query for `selector` returns `status` and, when
        that is 0, writes `answer`.
    */
    void SetGestalt (int32_t selector, int32_t status, intptr_t answer);

    /** From now on, a capability query for `selector` is not answered. */
    void ClearGestalt (int32_t selector);

    /** How often `selector` was asked for since the last reset. */
    int GetGestaltQueryCount (int32_t selector);

    //==============================================================================
    /** Makes the library "HostEngine.dll" loaded in the Win32 module stand-in, exporting
        "SetPlugInOpenAndCloseProcs" only when `withOpenCloseRegistration` is set
        (an older host lacks it).
    */
    void LoadHostEngine (bool withOpenCloseRegistration);

    /** Makes "HostEngine.dll" not loaded. */
    void UnloadHostEngine();

    /** The procedures a module registered; null before any registration. */
    PlugInOpenCloseProc GetRegisteredOpenProc();
    PlugInOpenCloseProc GetRegisteredCloseProc();

    //==============================================================================
    /** Offers the lock service of this version through the capability query 'pisi'. */
    void InstallLockService (int32_t version);

    /** The capability query 'pisi' is no longer answered. */
    void RemoveLockService();

    /** What the lock service was asked, in order: "new", "new <name>" (a named
        lock), "acquire", "try-acquire", "try-acquire failed", "release",
        "release refused", "dispose".
    */
    std::vector<std::string> GetLockLog();

    void ClearLockLog();

    /** Locks made and not yet disposed of. */
    int GetLiveLockCount();

    /** Threads waiting in Acquire for a lock that another thread holds. */
    int GetLockWaiterCount();

    //==============================================================================
    /** Offers the shared-data service (capability query 'sdsh') or takes it away. */
    void SetSharedDataServiceAvailable (bool available);

    /** Shared-data servers and objects made and not yet deleted; a server's standard
        type lives and goes with its server and is not counted.
    */
    int GetLiveSharedDataObjectCount();
}
