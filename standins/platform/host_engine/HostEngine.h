#pragma once

#include "win32_module/Win32Module.h"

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
      without that service;
    - the shared-data token service: names and their ids, listener objects with
      their attributes, dispatched tokens (recorded), and incoming tokens (a queue
      the test fills) handed out with the task value of the listener they reach;
      the personality layer's idle call (counted);
    - the connection preparation and the talker and listener switches, logged,
      each with a status a test may set, and the plug-in spec records they use;
    - the largest Native block, as an optional export;
    - the main-thread run loop that the query 'rnlp' hands over (IFicRunLoop),
      whose timer handlers run when the host's main thread turns its loop.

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

/** The export of the host's largest block of Native audio, in samples; only some
    host engines have it, and only when the capability query 'vqta' answers non-zero
    do its blocks differ from 32 samples.
*/
inline constexpr char kMaximumNativeQuantumExport[] = "_FicGetMaximumNativeQuantum@0";

/** The host's largest Native block, exported under kMaximumNativeQuantumExport:
    a standard call, as its decorated name says.
*/
extern "C" int32_t TENVARO_STDCALL FicGetMaximumNativeQuantum();

/** The export's type, by which a module calls it once it has bound it by name. */
using MaximumNativeQuantumProc = decltype (&FicGetMaximumNativeQuantum);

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

//==============================================================================
/** The shared-data token service. Names form a tree of texts joined by "/"; a
    name's handle is also its id. Parent 0 is the root, under which the host keeps
    "Plug-Ins".
*/

/** Status of a name that is already reserved, or of one that does not exist. */
constexpr int32_t kFicNameTaken = -5553;
constexpr int32_t kFicNoSuchName = -5554;

/** Reserves `name` under the name `parent` and writes its handle. */
extern "C" int32_t _FicSDSReserveName (int32_t parent, const char* name, int32_t* handle);

/** Writes the id of the existing name `name` under `parent`. */
extern "C" int32_t _FicSDSGetNameId (int32_t parent, const char* name, int32_t* id);

/** Frees the name `name` under the handle `handle`, or the handle's own name when
    `name` is null.
*/
extern "C" int32_t _FicSDSFreeName (int32_t handle, const char* name);

/** The attributes a listener object is given after its name, by their codes. */
enum EFicListenerField : int32_t
{
    kFicListenerType         = 0x74797065,   ///< 'type': the token command it listens for
    kFicListenerSubtype      = 0x73756274,   ///< 'subt': the token kind
    kFicListenerGoal         = 0x676F616C,   ///< 'goal'
    kFicListenerCritical     = 0x63726974,   ///< 'crit'
    kFicListenerLatest       = 0x6C617465,   ///< 'late'
    kFicListenerTaskValue    = 0x7476616C,   ///< 'tval': handed out with every token it takes
    kFicListenerTask         = 0x7461736B,   ///< 'task': the shared-data object that drains it
    kFicListenerProtocol     = 0x70726F74,   ///< 'prot'
    kFicListenerManufacturer = 0x6D616E75    ///< 'manu'
};

/** Makes the listener object listen to tokens addressed to the name id `nameId`. */
extern "C" int32_t _FicSDSSetListenerName (FicObject listener, int32_t nameId, int32_t flags);

/** Sets one attribute of a listener object. */
extern "C" int32_t _FicSDSSetListenerField (FicObject listener, int32_t field, intptr_t value);

/** Sends a token; the token's length is the 16-bit number at byte 36. */
extern "C" int16_t _FicSDSDispatchToken (const void* token);

/** Hands out the next incoming token for the shared-data object `sds` (null in
    `token` when none waits) with the task value of the listener it reached (null
    when none listens to it). The token stays the host's until given back.
*/
extern "C" int32_t _FicSDSGetTokenAndTaskVal (FicObject sds, int32_t* word, void** taskValue, void** token);

/** Gives a token handed out above back to the host. */
extern "C" void _FicSDSDoneWithToken (void* token);

/** Lets the host's personality layer run. */
extern "C" void _FicPersonalityDoIdle();

//==============================================================================
/** Connections. A preparation brackets talker and listener switches so that the
    host engine sees them together.
*/

/** Non-zero while a preparation is open. */
extern "C" int32_t _FicPrepareForConnectionsStatus (int32_t which);

/** Opens (`open` 1) or closes (0) a preparation. */
extern "C" int32_t _FicPrepareForConnections (int32_t which, int32_t open);

/** The host's record of a plug-in spec. */
using FicPlugInSpec = struct FicPlugInSpecRecord*;

/** The plug-in's spec record: 13 32-bit words (the framework defines its fields). */
struct SFicPlugInSpec;

/** Makes the host's record of the plug-in spec `spec`, whose words 8, 9 and 10 come
    first, by value; the host may complete `spec`. Bound by its decorated name
    "_FicCreatePlugInSpec@16": four arguments, in standard call.
*/
extern "C" FicPlugInSpec TENVARO_STDCALL _FicCreatePlugInSpec (uint32_t word8, uint32_t word9, uint32_t word10,
                                                               SFicPlugInSpec* spec);

/** What the connection services know of one process instance, built by the plug-in. */
struct SConversantInfo
{
    int16_t typeNumber = 0;
    int16_t instanceId = 0;
    int32_t hostWordA = 0;
    int32_t hostWordB = 0;
    FicPlugInSpec spec = nullptr;

    /** A connection property of one port of the instance. */
    virtual int32_t GetConnectionProperty (int32_t port, int32_t property) = 0;

protected:
    ~SConversantInfo() = default;
};

extern "C" int32_t _FicDeactivateTalker (SConversantInfo* conversant);
extern "C" int32_t _FicDeactivateListener (SConversantInfo* conversant);
extern "C" int32_t _FicReactivateTalker (SConversantInfo* conversant);
extern "C" int32_t _FicReactivateListener (SConversantInfo* conversant);

//==============================================================================
/** The capability query that answers the host's main-thread run loop. */
inline constexpr char kRunLoopGestaltText[] = "rnlp";

/** A handler that the run loop calls on the host's main thread. */
using FicRunLoopTimerProc = void (*) (void* context);

/** The host's main-thread run loop, which the capability query 'rnlp' answers
    with: a plug-in registers a timer handler and the host calls it on its main
    thread, between its other work, each time its loop turns once the interval has
    passed, as a host's message loop serves a plug-in's message window. A plug-in
    whose toolkit keeps a message queue of its own dispatches it there. The
    service belongs to the host; statuses are 0 or kFicNoSuchObject.
*/
class IFicRunLoop
{
public:
    virtual int32_t RegisterTimer (FicRunLoopTimerProc proc, void* context, int32_t milliseconds) = 0;
    virtual int32_t UnregisterTimer (FicRunLoopTimerProc proc, void* context) = 0;

protected:
    ~IFicRunLoop() = default;
};
