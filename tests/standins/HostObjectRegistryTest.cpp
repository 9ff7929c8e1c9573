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
        EXPECT_TRUE (watched->load());
        EXPECT_FALSE (HostObjectRegistrySimulation::WatchRegistration (&worker, kPortKind)->load()) << "another kind";
        EXPECT_FALSE (HostObjectRegistrySimulation::WatchRegistration (nullptr, kWorkerKind)->load());

        ASSERT_EQ (registry.Unregister (&worker), 0);
        EXPECT_FALSE (watched->load());
        EXPECT_TRUE (otherWatched->load()) << "only the object that went";

        ASSERT_EQ (registry.Register (&worker, kWorkerKind), 0);
        EXPECT_FALSE (watched->load()) << "an address registered again is another object";

        HostObjectRegistrySimulation::Reset();
        EXPECT_FALSE (otherWatched->load());
    }
}
