#pragma once

#include "host_engine/HostEngine.h"

#include <array>
#include <cstdint>
#include <optional>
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

    /** The answer of the export kMaximumNativeQuantumExport, which "HostEngine.dll"
        has when it is loaded after this is set; none (the start): no such export.
    */
    void SetMaximumNativeQuantum (std::optional<int32_t> quantum);

    /** Makes "HostEngine.dll" not loaded. */
    void UnloadHostEngine();

    /** The procedures a module registered; null before any registration. */
    PlugInOpenCloseProc GetRegisteredOpenProc();
    PlugInOpenCloseProc GetRegisteredCloseProc();

    //==============================================================================
    /** Offers the main-thread run loop through the capability query 'rnlp'. */
    void InstallRunLoop();

    /** Turns the host's main-thread loop once: dispatches the thread's waiting
        window messages (on Windows), then runs each timer handler that was
        registered since the last turn or whose interval has passed since it last
        ran; answers how many handlers ran. Handlers run on the calling thread,
        without any lock of the stand-in held.
    */
    int RunMainLoopOnce();

    /** The run loop's registered timer handlers. */
    int GetRunLoopTimerCount();

    /** Offers the lock service of this version through the capability query 'pisi'. */
    void InstallLockService (int32_t version);

    /** The capability query 'pisi' is no longer answered. */
    void RemoveLockService();

    /** What the lock service was asked, in order: "new", "new <name>" (a named
        lock), "acquire", "try-acquire", "try-acquire failed", "release",
        "release refused", "dispose"; and its profiling half (HostProfiling.h):
        "profile-id" (answering 41), "profile-register <name>" (answering 42),
        "profile-begin <id>", "profile-end <id>", "profile-release <id>".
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

    //==============================================================================
    /** The names reserved and not freed, as full paths, in the order of reservation
        ("Plug-Ins" is there from the start).
    */
    std::vector<std::string> GetReservedNames();

    /** The id of the name at `path`; 0 when it is not reserved. */
    int32_t GetNameId (const std::string& path);

    /** Listener objects that exist, in the order of their creation. */
    std::vector<FicObject> GetListeners();

    /** The attributes a listener was given, in order: "name <id>", "type <4cc>",
        "subtype <4cc>", "goal <n>", "critical <n>", "latest <n>", "task value <n>",
        "task <n>", "protocol <4cc>", "manufacturer <hex>".
    */
    std::vector<std::string> GetListenerAttributes (FicObject listener);

    /** The tokens dispatched, byte for byte (as long as each said it was). */
    std::vector<std::vector<uint8_t>> GetDispatchedTokens();
    void ClearDispatchedTokens();

    /** Queues a token for the plug-in to drain. */
    void QueueIncomingToken (std::vector<uint8_t> token);

    /** Tokens queued and not handed out; tokens handed out and not given back;
        tokens given back.
    */
    int GetQueuedTokenCount();
    int GetTokensHandedOut();
    int GetTokensGivenBack();

    /** How often the personality layer's idle ran. */
    int GetPersonalityIdleCount();

    //==============================================================================
    /** The connection calls, in order: "status", "open", "close",
        "deactivate talker <id>", "deactivate listener <id>", "reactivate talker <id>",
        "reactivate listener <id>" (the instance id), "spec <word 8> <word 9> <word 10>"
        with the words in hex.
    */
    std::vector<std::string> GetConnectionLog();
    void ClearConnectionLog();

    /** What one call of the plug-in spec service received: its three words, the
        address of the spec and the spec's 13 words as they were then.
    */
    struct PlugInSpecCall
    {
        std::array<uint32_t, 3> words {};
        const void* address = nullptr;
        std::array<uint32_t, 13> spec {};
    };

    /** The calls of the plug-in spec service since the last reset, in order. */
    std::vector<PlugInSpecCall> GetPlugInSpecCalls();

    /** From now on the connection call named as in the log ("open", "deactivate
        talker" and so on, without the id) answers `status`; "status" answers it
        with the open flag in its lowest bit.
    */
    void SetConnectionStatus (const std::string& call, int32_t status);

    /** Whether a preparation counts as already open. */
    void SetPreparationOpen (bool open);
}
