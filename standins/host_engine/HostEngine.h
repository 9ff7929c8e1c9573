#pragma once

#include <cstdint>

//==============================================================================
/** Stand-in for the part of the host engine library "HostEngine.dll" that the framework
    calls. Its functions have C linkage, as the library exports them by name.

    Simulated:
    - the capability query: it answers what HostEngineSimulation set up for a
      selector; a selector nobody set up answers kGestaltUndefinedSelector and
      leaves the answer alone, as a host without that service would;
    - the lock service that the query 'pisi' hands over (IFicLockService), with
      real, recursive locks that block other threads;
    - the registration of a module's open and close procedures;
    - the shared-data server and object calls, present only while the simulation
      offers the service 'sdsh'; without it they create nothing, as on a host
      without that service.

    Not simulated: everything else in the library.
*/

/** The library's file name, by which a module finds it among the loaded ones. */
inline constexpr char kHostEngineLibraryName[] = "HostEngine.dll";

/** The export through which a module hands over its open and close procedures;
    older host engines lack it.
*/
inline constexpr char kOpenCloseRegistrationExport[] = "SetPlugInOpenAndCloseProcs";

/** The host's answer to a capability query for a selector it does not know. */
constexpr int32_t kGestaltUndefinedSelector = -5551;

/** Status of a shared-data call on a host without that service, or on an object
    it does not know.
*/
constexpr int32_t kFicNoSuchObject = -5552;

/** Asks the host engine about one of its capabilities or services.

    The selector is a four-character code. The answer slot is pointer-sized because
    some answers are service pointers (the lock service behind 'pisi', for example).
    Returns 0 when the host answered; the answer is written only then. A null
    answer slot is refused with kGestaltUndefinedSelector.
*/
extern "C" int32_t _FicGestalt (int32_t selector, intptr_t* answer);

//==============================================================================
/** A module's open or close procedure: no arguments, a 16-bit status in 32 bits. */
using PlugInOpenCloseProc = int32_t (*)();

/** Hands the host the procedures that open and close a plug-in module; from then
    on the host calls them itself. A later call replaces the earlier procedures.
*/
extern "C" void SetPlugInOpenAndCloseProcs (PlugInOpenCloseProc openProc, PlugInOpenCloseProc closeProc);

//==============================================================================
/** A lock object of the host's lock service. */
using FicLock = struct FicLockRecord*;

/** The host's lock service, which the capability query 'pisi' answers with.

    Its operations are in the host's slot order (0 to 6). Locks are recursive: the
    thread that holds one may acquire it again and releases it as often. The
    service belongs to the host; a module never deletes it.
*/
class IFicLockService
{
public:
    virtual int32_t Version() = 0;                              ///< 0
    virtual FicLock NewLock() = 0;                              ///< 1: null when none can be made
    virtual void DisposeLock (FicLock lock) = 0;                ///< 2
    virtual int32_t Acquire (FicLock lock) = 0;                 ///< 3: waits; 0 when acquired
    virtual bool TryAcquire (FicLock lock) = 0;                 ///< 4: true when acquired without waiting
    virtual int32_t Release (FicLock lock) = 0;                 ///< 5: non-zero when the caller does not hold it
    virtual FicLock NewNamedLock (const char* name) = 0;        ///< 6: null when none can be made

protected:
    ~IFicLockService() = default;
};

//==============================================================================
/** A shared-data object of the host (server, type or object). */
using FicObject = struct FicObjectRecord*;

/** 1 when the shared-data service that the capability query 'sdsh' answered with
    is running, else 0.
*/
extern "C" int32_t _FicIsAlive (intptr_t service);

/** A new shared-data server; null without the service. */
extern "C" FicObject _FicNewServer();

/** The server's standard type of that kind; null without the service or server. */
extern "C" FicObject _FicFindStandardType (FicObject server, int32_t kind);

/** A new object of `type` in `server`; null when either is unknown. */
extern "C" FicObject _FicNewObject (FicObject server, FicObject type);

/** Deletes a server or object; kFicNoSuchObject for one the host does not know. */
extern "C" int32_t _FicDelete (FicObject object);
