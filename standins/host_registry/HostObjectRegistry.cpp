/*
 * Hands out one registry object, records the calls made to it and gives data objects memory
 * blocks. HostCallback passes the registry to the caller; Register notes an object's kind, and
 * Send goes by that kind to bind a block to a data object or to tie blocks to a worker. The calls
 * share one RegistryState behind its mutex, while the two atomic counters are read without it.
 * Unregister and Reset collect under the lock what has to go and finish after unlocking: first the
 * watches, which may wait, then the blocks held for workers.
 */
#include "host_registry/HostObjectRegistry.h"
#include "host_registry/HostObjectRegistrySimulation.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>

namespace
{
    constexpr int32_t kWorkerKind = 7;
    constexpr int32_t kDataObjectKind = 8;
    // Send takes a data object's message as a publication only when it has exactly this many
    // slots. Slot 2 gives the size, slot 3 the address of the pointer to fill in.
    constexpr std::size_t kDataMessageSlots = 4;
    constexpr std::size_t kDataSizeSlot = 2;
    constexpr std::size_t kSharedFieldSlot = 3;
    constexpr intptr_t kDescription = 1;
    // A worker's description has this value in slot 0, the number of its data objects in slot 3
    // and their addresses from slot 4 on.
    constexpr std::size_t kWorkerDataSet = 3;

    using Event = HostObjectRegistrySimulation::Event;
    using RegistrationWatch = HostObjectRegistrySimulation::RegistrationWatch;
    using SharedBlock = std::shared_ptr<std::byte[]>;

    /** The data objects a worker's description lists, and the blocks of theirs
        that it keeps alive while it stays registered.
    */
    struct WorkerHold
    {
        // Includes objects that have no block yet; blockFor searches this list when it makes one.
        std::vector<const void*> dataObjects;
        std::vector<SharedBlock> blocks;
    };

    /** The unregistrations waiting for a call in progress, for the tests to see. */
    std::atomic<int> waitingUnregistrations { 0 };

    /** What an object's unregistration lets go of, once the registry's lock is
        released: the watches wait for a call in progress.
    */
    struct Released
    {
        std::vector<std::shared_ptr<RegistrationWatch>> watches;
        std::vector<WorkerHold> holds;

        // Must be called without the registry's lock: a call in progress that itself needs the
        // registry could otherwise never finish, and the wait for it would not end.
        void Withdraw()
        {
            for (auto& watch : watches)
            {
                if (watch->TryWithdraw())
                    continue;

                ++waitingUnregistrations;
                watch->Withdraw();
                --waitingUnregistrations;
            }

            // Only now may the blocks the routines read go.
            holds.clear();
        }
    };

    struct RegistryState
    {
        std::mutex lock;
        int16_t requestStatus = 0;
        bool givesRegistry = true;
        int requestCount = 0;
        std::vector<Event> events;
        std::map<const void*, int32_t> registered;
        // Belongs to the caller of BindSharedBlocks and is not deleted here. While set, it is
        // bound for every publication and no own block is made.
        void* sharedBlock = nullptr;
        bool sharesDataObjects = false;
        // The registry's share in each block; a worker's hold can keep the block alive after its
        // entry here is gone.
        std::map<const void*, SharedBlock> ownBlocks;
        std::map<const void*, WorkerHold> workers;
        std::multimap<const void*, std::shared_ptr<RegistrationWatch>> watches;
        // Counts the blocks not yet deleted, whoever holds them. The deleter lowers it, so Reset
        // leaves it alone.
        std::atomic<int> liveBlocks { 0 };
    };

    /** Takes the watches and the worker hold of `object` (of every object when null). */
    Released release (RegistryState& s, const void* object)
    {
        Released released;
        auto [first, last] = object != nullptr ? s.watches.equal_range (object)
                                               : std::make_pair (s.watches.begin(), s.watches.end());

        for (auto watch = first; watch != last; ++watch)
            released.watches.push_back (watch->second);

        s.watches.erase (first, last);

        for (auto worker = s.workers.begin(); worker != s.workers.end();)
        {
            if (object != nullptr && worker->first != object)
            {
                ++worker;
                continue;
            }

            released.holds.push_back (std::move (worker->second));
            worker = s.workers.erase (worker);
        }

        return released;
    }

    /** A worker describing itself: the blocks of the data objects it lists stay
        while it does.
    */
    void holdBlocksOf (RegistryState& s, const void* worker, const std::vector<intptr_t>& slots)
    {
        // The size test comes first because it covers the slot reads after it and keeps the
        // subtraction from wrapping. A negative count is refused before the cast would make it
        // huge. With {1, x, y, 2, a, b} there are 6 - 3 - 1 = 2 slots for 2 members, which passes;
        // a count of 3 would be ignored.
        if (slots.size() <= kWorkerDataSet || slots.front() != kDescription || slots[kWorkerDataSet] < 0
            || slots.size() - kWorkerDataSet - 1 < static_cast<std::size_t> (slots[kWorkerDataSet]))
            return;

        WorkerHold hold;
        const auto first = slots.begin() + static_cast<std::ptrdiff_t> (kWorkerDataSet + 1);

        for (auto member = first; member != first + slots[kWorkerDataSet]; ++member)
        {
            const auto* dataObject = reinterpret_cast<const void*> (*member);
            hold.dataObjects.push_back (dataObject);

            if (const auto block = s.ownBlocks.find (dataObject); block != s.ownBlocks.end())
                hold.blocks.push_back (block->second);
        }

        // Replaces the hold of an earlier description. The new hold already has its shares, so a
        // block listed in both survives the change.
        s.workers[worker] = std::move (hold);
    }

    /** The block to bind for a data object's publication; null for none. A new
        block is held by the workers that already list the object.
    */
    void* blockFor (RegistryState& s, const void* object, intptr_t size)
    {
        if (s.sharedBlock != nullptr)
            return s.sharedBlock;

        if (! s.sharesDataObjects || size <= 0)
            return nullptr;

        // The first publication creates a null entry, filled in below; later ones get the same
        // block until the object is unregistered.
        auto& block = s.ownBlocks[object];

        if (block == nullptr)
        {
            s.liveBlocks.fetch_add (1);
            // The braces zero the bytes. The deleter must not take the registry's lock, as the
            // last share may go while that lock is held, for example in Unregister.
            block = SharedBlock (new std::byte[static_cast<std::size_t> (size)] {}, [&s] (std::byte* gone)
            {
                delete[] gone;
                s.liveBlocks.fetch_sub (1);
            });

            // A worker may have described itself before this data object published; without this
            // step its hold would lack the block.
            for (auto& [worker, hold] : s.workers)
                if (std::find (hold.dataObjects.begin(), hold.dataObjects.end(), object) != hold.dataObjects.end())
                    hold.blocks.push_back (block);
        }

        return block.get();
    }

    RegistryState& state()
    {
        static RegistryState instance;
        return instance;
    }

    std::vector<intptr_t> slotsOf (const SPlugInMessageBlock* message)
    {
        if (message == nullptr || message->data == nullptr || message->size <= 0)
            return {};

        const auto* slots = static_cast<const intptr_t*> (message->data);
        // Only whole slots count: where a slot has 8 bytes, a size of 36 gives 4 slots and the
        // last 4 bytes are left out.
        return { slots, slots + static_cast<std::size_t> (message->size) / sizeof (intptr_t) };
    }

    class RecordingRegistry final : public IHostObjectRegistry
    {
    public:
        int32_t Register (void* object, int32_t kind) override
        {
            auto& s = state();
            const std::lock_guard<std::mutex> guard (s.lock);
            s.events.push_back ({ Event::Kind::registered, object, kind, {} });
            s.registered[object] = kind;
            return 0;
        }

        int32_t Unregister (void* object) override
        {
            auto& s = state();
            Released released;

            {
                const std::lock_guard<std::mutex> guard (s.lock);
                s.events.push_back ({ Event::Kind::unregistered, object, 0, {} });
                s.registered.erase (object);
                // Drops just the registry's share. A worker that lists the object keeps the block
                // until it unregisters or describes itself anew.
                s.ownBlocks.erase (object);
                released = release (s, object);
            }

            released.Withdraw();
            return 0;
        }

        int32_t Send (void* object, const SPlugInMessageBlock* message) override
        {
            auto& s = state();
            const std::lock_guard<std::mutex> guard (s.lock);
            auto slots = slotsOf (message);
            const auto found = s.registered.find (object);
            const bool isDataObject = found != s.registered.end() && found->second == kDataObjectKind;

            // Slot 3 is the address of a pointer on the sender's side. It is written only when
            // there is a block, so otherwise that pointer keeps its value.
            if (isDataObject && slots.size() == kDataMessageSlots)
                if (auto* block = blockFor (s, object, slots[kDataSizeSlot]))
                    *reinterpret_cast<void**> (slots[kSharedFieldSlot]) = block;

            if (found != s.registered.end() && found->second == kWorkerKind)
                holdBlocksOf (s, object, slots);

            s.events.push_back ({ Event::Kind::sent, object, 0, std::move (slots) });
            return 0;
        }
    };

    RecordingRegistry& registry()
    {
        static RecordingRegistry instance;
        return instance;
    }
}

namespace HostObjectRegistrySimulation
{
    void Reset()
    {
        auto& s = state();
        Released released;

        {
            const std::lock_guard<std::mutex> guard (s.lock);
            s.requestStatus = 0;
            s.givesRegistry = true;
            s.requestCount = 0;
            s.events.clear();
            s.registered.clear();
            s.sharedBlock = nullptr;
            s.sharesDataObjects = false;
            s.ownBlocks.clear();
            // With a null object, release takes the watches and holds of all objects.
            released = release (s, nullptr);
        }

        released.Withdraw();
    }

    void SetRequestAnswer (int16_t status, bool givesRegistry)
    {
        auto& s = state();
        const std::lock_guard<std::mutex> guard (s.lock);
        s.requestStatus = status;
        s.givesRegistry = givesRegistry;
    }

    int GetRequestCount()
    {
        auto& s = state();
        const std::lock_guard<std::mutex> guard (s.lock);
        return s.requestCount;
    }

    std::vector<Event> GetEvents()
    {
        auto& s = state();
        const std::lock_guard<std::mutex> guard (s.lock);
        return s.events;
    }

    void ClearEvents()
    {
        auto& s = state();
        const std::lock_guard<std::mutex> guard (s.lock);
        s.events.clear();
    }

    int GetRegisteredCount()
    {
        auto& s = state();
        const std::lock_guard<std::mutex> guard (s.lock);
        return static_cast<int> (s.registered.size());
    }

    void BindSharedBlocks (void* block)
    {
        auto& s = state();
        const std::lock_guard<std::mutex> guard (s.lock);
        s.sharedBlock = block;
    }

    void ShareDataObjects (bool share)
    {
        auto& s = state();
        const std::lock_guard<std::mutex> guard (s.lock);
        s.sharesDataObjects = share;
    }

    void* GetSharedBlock (const void* dataObject)
    {
        auto& s = state();
        const std::lock_guard<std::mutex> guard (s.lock);
        // Looks among the registry's own shares: neither a block from BindSharedBlocks nor one
        // that only a worker still holds is found here.
        const auto found = s.ownBlocks.find (dataObject);
        return found != s.ownBlocks.end() ? found->second.get() : nullptr;
    }

    int GetSharedBlockCount()
    {
        return state().liveBlocks.load();
    }

    int32_t GetRegisteredKind (const void* object)
    {
        auto& s = state();
        const std::lock_guard<std::mutex> guard (s.lock);
        const auto found = s.registered.find (object);
        return found != s.registered.end() ? found->second : 0;
    }

    int GetWaitingUnregistrationCount()
    {
        return waitingUnregistrations.load();
    }

    std::shared_ptr<RegistrationWatch> WatchRegistration (const void* object, int32_t kind)
    {
        auto& s = state();
        const std::lock_guard<std::mutex> guard (s.lock);
        const auto found = s.registered.find (object);
        const bool isRegistered = object != nullptr && found != s.registered.end() && found->second == kind;
        auto watch = std::make_shared<RegistrationWatch> (isRegistered);

        // The lookup and this entry happen under one lock, so no unregistration can come between
        // them and miss the watch. For an unregistered object, another kind or null, the watch is
        // created with false and not stored.
        if (isRegistered)
            s.watches.emplace (object, watch);

        return watch;
    }

    int16_t HostCallback (int16_t message, ComponentRecord*, HostExt::Handle record)
    {
        constexpr int16_t kRefused = -1;

        // A refused message does not count as a request and leaves record untouched.
        if (message != kHostObjectRegistryRequest || record == nullptr)
            return kRefused;

        auto& s = state();
        const std::lock_guard<std::mutex> guard (s.lock);
        ++s.requestCount;

        // Registry and status are independent: with a nonzero status and givesRegistry true,
        // record is filled in all the same.
        if (s.givesRegistry)
            *reinterpret_cast<IHostObjectRegistry**> (record) = &registry();

        return s.requestStatus;
    }
}
