#include "host_registry/HostObjectRegistrySimulation.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int32_t kWorkerKind = 7;
    constexpr int32_t kPortKind = 5;

    IHostObjectRegistry& requestRegistry()
    {
        IHostObjectRegistry* registry = nullptr;
        EXPECT_EQ (HostObjectRegistrySimulation::HostCallback (kHostObjectRegistryRequest, nullptr,
                                                                reinterpret_cast<HostExt::Handle> (&registry)), 0);
        return *registry;
    }

    /** The flag a host's audio thread reads instead of a lookup: set only for an
        object registered with the kind asked for, cleared for good by its
        unregistration or a reset, and not set again when the address comes back.
    */
    TEST (HostObjectRegistry, AWatchedRegistrationIsClearedWhenTheObjectGoes)
    {
        HostObjectRegistrySimulation::Reset();
        auto& registry = requestRegistry();
        int worker = 0, other = 0;
        ASSERT_EQ (registry.Register (&worker, kWorkerKind), 0);
        ASSERT_EQ (registry.Register (&other, kWorkerKind), 0);

        const auto watched = HostObjectRegistrySimulation::WatchRegistration (&worker, kWorkerKind);
        const auto otherWatched = HostObjectRegistrySimulation::WatchRegistration (&other, kWorkerKind);
        EXPECT_TRUE (watched->IsRegistered());
        EXPECT_FALSE (HostObjectRegistrySimulation::WatchRegistration (&worker, kPortKind)->IsRegistered()) << "another kind";
        EXPECT_FALSE (HostObjectRegistrySimulation::WatchRegistration (nullptr, kWorkerKind)->IsRegistered());

        ASSERT_EQ (registry.Unregister (&worker), 0);
        EXPECT_FALSE (watched->IsRegistered());
        EXPECT_TRUE (otherWatched->IsRegistered()) << "only the object that went";

        ASSERT_EQ (registry.Register (&worker, kWorkerKind), 0);
        EXPECT_FALSE (watched->IsRegistered()) << "an address registered again is another object";

        HostObjectRegistrySimulation::Reset();
        EXPECT_FALSE (otherWatched->IsRegistered());
    }

    /** A worker's routine reads its data object's shared block: the host keeps the
        block until the data object and every worker that lists it have gone,
        whichever goes first and whether the worker described itself before or
        after the block was bound.
    */
    TEST (HostObjectRegistry, ASharedBlockOutlivesTheWorkersThatListItsObject)
    {
        constexpr int32_t kDataKind = 8;
        constexpr intptr_t kBlockSize = 28;

        for (const bool workerFirst : { true, false })
        {
            SCOPED_TRACE (workerFirst);
            HostObjectRegistrySimulation::Reset();
            HostObjectRegistrySimulation::ShareDataObjects (true);
            auto& registry = requestRegistry();
            int worker = 0, data = 0;
            void* shared = nullptr;
            const intptr_t dataMessage[] { 1, kDataKind, kBlockSize, reinterpret_cast<intptr_t> (&shared) };
            const intptr_t workerMessage[] { 1, 0x1234, 4, 1, reinterpret_cast<intptr_t> (&data), 0, 0, 0, 0, 0 };
            const SPlugInMessageBlock dataBlock { dataMessage, nullptr, static_cast<int32_t> (sizeof (dataMessage)) };
            const SPlugInMessageBlock workerBlock { workerMessage, nullptr, static_cast<int32_t> (sizeof (workerMessage)) };
            ASSERT_EQ (registry.Register (&worker, kWorkerKind), 0);
            ASSERT_EQ (registry.Register (&data, kDataKind), 0);

            if (workerFirst)
                registry.Send (&worker, &workerBlock);

            registry.Send (&data, &dataBlock);

            if (! workerFirst)
                registry.Send (&worker, &workerBlock);

            ASSERT_NE (shared, nullptr);
            EXPECT_EQ (HostObjectRegistrySimulation::GetSharedBlockCount(), 1);

            ASSERT_EQ (registry.Unregister (&data), 0);
            EXPECT_EQ (HostObjectRegistrySimulation::GetSharedBlockCount(), 1) << "the worker still lists it";

            ASSERT_EQ (registry.Unregister (&worker), 0);
            EXPECT_EQ (HostObjectRegistrySimulation::GetSharedBlockCount(), 0);
        }

        HostObjectRegistrySimulation::Reset();
    }
}
