#pragma once

#include "host_registry/HostObjectRegistry.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

//==============================================================================
/** What a test sets up for the registry stand-in, and what it reads back. */
namespace HostObjectRegistrySimulation
{
    /** One call the registry received. */
    struct Event
    {
        enum class Kind { registered, unregistered, sent };

        Kind kind;
        const void* object;
        int32_t objectKind;               ///< for registered
        std::vector<intptr_t> message;    ///< for sent: the message's slots
    };

    /** The registry is handed out again, with status 0; the log and counts are
        cleared and no shared block is bound.
    */
    void Reset();

    /** From now on the registry request answers `status` and hands the registry out
        only when `givesRegistry` is set.
    */
    void SetRequestAnswer (int16_t status, bool givesRegistry);

    /** How often the registry was requested since the last reset. */
    int GetRequestCount();

    /** The calls received since the last reset, in order. */
    std::vector<Event> GetEvents();
    void ClearEvents();

    /** Objects registered and not yet unregistered. */
    int GetRegisteredCount();

    /** When a data object publishes itself ([1, kind, size, address of its shared
        pointer]), the registry writes `block` there, as a host that shares the
        object's fields does; null (the start) binds nothing.
    */
    void BindSharedBlocks (void* block);

    /** From now on (`share` true), each data object that publishes itself and is not
        bound to the block of BindSharedBlocks gets a zeroed block of its own of the
        size it published, as the host engine shares the fields of a plug-in's data
        object. The host frees it once the object and every worker whose
        description lists the object have unregistered: a worker's routine reads
        the block until the worker goes. Off after a reset.
    */
    void ShareDataObjects (bool share);

    /** The block the host shares with a data object; null when it shares none. */
    void* GetSharedBlock (const void* dataObject);

    /** The blocks the host shares with data objects that it has not freed yet. */
    int GetSharedBlockCount();

    /** The kind with which `object` is registered now; 0 when it is not. */
    int32_t GetRegisteredKind (const void* object);

    /** What the host's audio thread holds on an object it calls into: calls are
        made only while the object stays registered, and the object's
        unregistration (or a reset) waits for a call in progress, so that a
        withdrawn routine is never entered again nor left running on what the
        plug-in frees after withdrawing it.
    */
    class RegistrationWatch
    {
    public:
        explicit RegistrationWatch (bool registered) : fRegistered (registered) {}

        /** Runs `call` unless the object went; answers whether it ran. */
        template <typename Call>
        bool CallWhileRegistered (Call&& call)
        {
            const std::lock_guard<std::mutex> guard (fLock);

            if (fRegistered)
                call();

            return fRegistered;
        }

        bool IsRegistered()
        {
            const std::lock_guard<std::mutex> guard (fLock);
            return fRegistered;
        }

        /** Clears the watch for good, after the call in progress, if any. */
        void Withdraw()
        {
            const std::lock_guard<std::mutex> guard (fLock);
            fRegistered = false;
        }

        /** Clears the watch for good unless a call is in progress; answers whether it did. */
        bool TryWithdraw()
        {
            const std::unique_lock<std::mutex> guard (fLock, std::try_to_lock);

            if (guard.owns_lock())
                fRegistered = false;

            return guard.owns_lock();
        }

    private:
        std::mutex fLock;
        bool fRegistered;
    };

    /** The unregistrations (and resets) now waiting for a call in progress on
        the object to end.
    */
    int GetWaitingUnregistrationCount();

    /** A watch that holds while `object` stays registered with `kind`; clear from
        the start when `object` is not registered with `kind` now.
    */
    std::shared_ptr<RegistrationWatch> WatchRegistration (const void* object, int32_t kind);

    /** A host callback that answers the registry request and refuses every other
        message with -1.
    */
    int16_t HostCallback (int16_t message, ComponentRecord* component, HostExt::Handle record);
}
