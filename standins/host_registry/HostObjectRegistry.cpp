#include "host_registry/HostObjectRegistry.h"
#include "host_registry/HostObjectRegistrySimulation.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

namespace
{
    constexpr int32_t kDataObjectKind = 8;
    constexpr std::size_t kDataMessageSlots = 4;
    constexpr std::size_t kDataSizeSlot = 2;
    constexpr std::size_t kSharedFieldSlot = 3;

    using Event = HostObjectRegistrySimulation::Event;

    struct RegistryState
    {
        std::mutex lock;
        int16_t requestStatus = 0;
        bool givesRegistry = true;
        int requestCount = 0;
        std::vector<Event> events;
        std::map<const void*, int32_t> registered;
        void* sharedBlock = nullptr;
        bool sharesDataObjects = false;
        std::map<const void*, std::unique_ptr<std::byte[]>> ownBlocks;
        std::multimap<const void*, std::shared_ptr<std::atomic<bool>>> watches;
    };

    /** Clears the flags of the watches on `object` (every watch when null) and forgets them. */
    void clearWatches (RegistryState& s, const void* object)
    {
        auto [first, last] = object != nullptr ? s.watches.equal_range (object)
                                               : std::make_pair (s.watches.begin(), s.watches.end());

        for (auto watch = first; watch != last; ++watch)
            watch->second->store (false, std::memory_order_release);

        s.watches.erase (first, last);
    }

    /** The block to bind for a data object's publication; null for none. */
    void* blockFor (RegistryState& s, const void* object, intptr_t size)
    {
        if (s.sharedBlock != nullptr)
            return s.sharedBlock;

        if (! s.sharesDataObjects || size <= 0)
            return nullptr;

        auto& block = s.ownBlocks[object];

        if (block == nullptr)
            block = std::make_unique<std::byte[]> (static_cast<std::size_t> (size));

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
            const std::lock_guard<std::mutex> guard (s.lock);
            s.events.push_back ({ Event::Kind::unregistered, object, 0, {} });
            s.registered.erase (object);
            s.ownBlocks.erase (object);
            clearWatches (s, object);
            return 0;
        }

        int32_t Send (void* object, const SPlugInMessageBlock* message) override
        {
            auto& s = state();
            const std::lock_guard<std::mutex> guard (s.lock);
            auto slots = slotsOf (message);
            const auto found = s.registered.find (object);
            const bool isDataObject = found != s.registered.end() && found->second == kDataObjectKind;

            if (isDataObject && slots.size() == kDataMessageSlots)
                if (auto* block = blockFor (s, object, slots[kDataSizeSlot]))
                    *reinterpret_cast<void**> (slots[kSharedFieldSlot]) = block;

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
        const std::lock_guard<std::mutex> guard (s.lock);
        s.requestStatus = 0;
        s.givesRegistry = true;
        s.requestCount = 0;
        s.events.clear();
        s.registered.clear();
        s.sharedBlock = nullptr;
        s.sharesDataObjects = false;
        s.ownBlocks.clear();
        clearWatches (s, nullptr);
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
        const auto found = s.ownBlocks.find (dataObject);
        return found != s.ownBlocks.end() ? found->second.get() : nullptr;
    }

    int32_t GetRegisteredKind (const void* object)
    {
        auto& s = state();
        const std::lock_guard<std::mutex> guard (s.lock);
        const auto found = s.registered.find (object);
        return found != s.registered.end() ? found->second : 0;
    }

    std::shared_ptr<const std::atomic<bool>> WatchRegistration (const void* object, int32_t kind)
    {
        auto& s = state();
        const std::lock_guard<std::mutex> guard (s.lock);
        const auto found = s.registered.find (object);
        const bool isRegistered = object != nullptr && found != s.registered.end() && found->second == kind;
        auto flag = std::make_shared<std::atomic<bool>> (isRegistered);

        if (isRegistered)
            s.watches.emplace (object, flag);

        return flag;
    }

    int16_t HostCallback (int16_t message, ComponentRecord*, HostExt::Handle record)
    {
        constexpr int16_t kRefused = -1;

        if (message != kHostObjectRegistryRequest || record == nullptr)
            return kRefused;

        auto& s = state();
        const std::lock_guard<std::mutex> guard (s.lock);
        ++s.requestCount;

        if (s.givesRegistry)
            *reinterpret_cast<IHostObjectRegistry**> (record) = &registry();

        return s.requestStatus;
    }
}
