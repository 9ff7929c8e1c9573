/*
 * Runs a MIDI client through registration, unregistration and the saving and restoring of its node
 * id against a simulated host. The client reserves its id in the group it was made with, so the
 * tests look at three places that must agree: the client, its record and the group's reservations.
 * A restored chunk gives the old id back before the new one is reserved, and a refused chunk must
 * leave all of this as it was. The simulation is shared by the tests and is reset in SetUp.
 */
#include "effect/CMidiClient.h"

#include "abi/FourCharCode.h"

#include "host_engine/HostEngineMIDISimulation.h"

#include "ChunkBytes.h"
#include "MutationFuzzer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
    using Bytes = std::vector<uint8_t>;

    /** A node object that notes each time it is published again. */
    class RecordingNode final : public IDirectMIDINode
    {
    public:
        const char* GetNodeName() override          { return "Dither In"; }
        void SetNodeName (const char* name) override { published.push_back (name); }

        std::vector<std::string> published;
    };

    class CMidiClientTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            HostEngineMIDISimulation::Reset();
            // The simulated host takes any version up to this one, so with 7 the first attempt
            // already succeeds.
            HostEngineMIDISimulation::SetHighestVersion (7);
        }

        // Clients are locals of the test bodies and hold a pointer to this group. They are
        // destroyed before the fixture's members, so the group outlives them.
        CEffectGroupMIDI group;
    };

    TEST_F (CMidiClientTest, RegistrationTriesTheVersionsFromSevenDown)
    {
        // The host refuses 7 and 6 and takes 5, so the log holds three attempts and the record
        // keeps the version that was accepted.
        HostEngineMIDISimulation::SetHighestVersion (5);
        CMidiClient client (&group);

        EXPECT_EQ (client.Register (nullptr), 0);
        EXPECT_TRUE (client.IsRegistered());
        EXPECT_EQ (client.GetRecord().version, 5);
        EXPECT_EQ (client.GetRecord().nodeId, 1);
        EXPECT_EQ (HostEngineMIDISimulation::GetLastRegisteredNodeId(), 1);
        EXPECT_EQ (HostEngineMIDISimulation::GetRegistrationLog(), (std::vector<int32_t> { 7, 6, 5 }));

        EXPECT_EQ (client.Register (nullptr), 0);   // once registered, nothing more is asked
        EXPECT_EQ (HostEngineMIDISimulation::GetRegisteredClientCount(), 1);
    }

    TEST_F (CMidiClientTest, AHostWithoutTheServiceLeavesTheClientUnregisteredAndItsIdFree)
    {
        // With 0 every version from 7 down to 1 is refused. The id reserved for the attempts has
        // to be given back, or each failed registration would use one up.
        HostEngineMIDISimulation::SetHighestVersion (0);
        CMidiClient client (&group);

        EXPECT_EQ (client.Register (nullptr), kDirectMIDIVersionRefused);
        EXPECT_FALSE (client.IsRegistered());
        EXPECT_EQ (client.GetRecord().clientInterface, nullptr);
        EXPECT_EQ (HostEngineMIDISimulation::GetRegistrationLog(), (std::vector<int32_t> { 7, 6, 5, 4, 3, 2, 1 }));
        EXPECT_FALSE (group.IsMidiNodeIdReserved (1));
        EXPECT_EQ (client.GetChunkSize(), 60);
    }

    TEST_F (CMidiClientTest, InstancesOfOneGroupGetDistinctIdsAndADeletedOneFreesItsId)
    {
        auto first = std::make_unique<CMidiClient> (&group);
        CMidiClient second (&group);
        first->Register (nullptr);
        second.Register (nullptr);
        EXPECT_EQ (first->GetNodeId(), 1);
        EXPECT_EQ (second.GetNodeId(), 2);

        // Destroying the client unregisters it and frees its id. The third client then gets 1 and
        // not 3, because the lowest free id is taken.
        first.reset();
        EXPECT_EQ (HostEngineMIDISimulation::GetRegisteredClientCount(), 1);

        CMidiClient third (&group);
        third.Register (nullptr);
        EXPECT_EQ (third.GetNodeId(), 1);
    }

    // The host may refuse to let a client go. Were the id freed all the same, another client could
    // get it while the host still knows this one by it. The later calls show that a retry succeeds
    // and that unregistering twice returns 0.
    TEST_F (CMidiClientTest, AFailedUnregistrationKeepsTheIdAndTheRegistration)
    {
        CMidiClient client (&group);
        client.Register (nullptr);

        HostEngineMIDISimulation::SetUnregistrationFails (true);
        EXPECT_EQ (client.Unregister(), kDirectMIDIUnknownClient);
        EXPECT_TRUE (client.IsRegistered());
        EXPECT_TRUE (group.IsMidiNodeIdReserved (1));

        HostEngineMIDISimulation::SetUnregistrationFails (false);
        EXPECT_EQ (client.Unregister(), 0);
        EXPECT_FALSE (client.IsRegistered());
        EXPECT_FALSE (group.IsMidiNodeIdReserved (1));
        EXPECT_EQ (client.Unregister(), 0);
    }

    TEST_F (CMidiClientTest, TheChunkHoldsTheNodeIdBigEndianAndItsSizeFollowsTheRegistration)
    {
        CMidiClient client (&group);
        client.Register (nullptr);
        EXPECT_EQ (client.GetNodeId(), 1);

        // Restore an id with four distinct bytes, then write it.
        auto stored = ChunkBytes::withLong ("Instance ID", 0x01020305);
        ASSERT_EQ (client.SetChunk (stored.get()), 0);

        // "l_Instance ID" has 13 characters; its zero byte and two of padding make 16, and the
        // value adds 4. With the header of 56 and the marker of 4 that is 80.
        ASSERT_EQ (client.GetChunkSize(), 80);
        ChunkBytes written (80);
        ASSERT_EQ (client.GetChunk (written.get()), 0);
        EXPECT_EQ (ReadChunkSize (*written.get()), 80);

        const std::string name = "l_Instance ID";
        Bytes expected { 1, 1, 1, 1 };
        expected.insert (expected.end(), name.begin(), name.end());
        expected.insert (expected.end(), { 0, 0, 0,   0x01, 0x02, 0x03, 0x05 });
        EXPECT_EQ (written.body(), expected);

        // A size asked after the client went is that of the chunk written then.
        client.Unregister();
        EXPECT_EQ (client.GetChunkSize(), 60);
        ChunkBytes empty (60);
        EXPECT_EQ (client.GetChunk (empty.get()), 0);
        EXPECT_EQ (empty.body(), (Bytes { 1, 1, 1, 1 }));
    }

    TEST_F (CMidiClientTest, ARestoredIdThatIsTakenMovesToTheNextFreeOne)
    {
        // They get the ids 1 and 2, so the stored 1 below collides with the first client's.
        CMidiClient first (&group), second (&group);
        first.Register (nullptr);
        second.Register (nullptr);

        RecordingNode node;
        // A slot away from the start of the table shows that the nodes are looked for beyond the
        // first one.
        second.GetRecord().nodes[2][15] = &node;

        auto stored = ChunkBytes::withLong ("OMS Node ID", 1);
        EXPECT_EQ (second.SetChunk (stored.get()), 0);
        EXPECT_EQ (second.GetNodeId(), 2);   // 1 is the first one's; 2 was given back first
        EXPECT_EQ (second.GetRecord().nodeId, 2);
        EXPECT_EQ (node.published, (std::vector<std::string> { "Dither In" }));

        // The id 9 is free, so the client moves there and 2 is released. The chunks here and above
        // use two other keys than "Instance ID", and both are accepted.
        auto elsewhere = ChunkBytes::withLong ("Node ID", 9);
        EXPECT_EQ (second.SetChunk (elsewhere.get()), 0);
        EXPECT_EQ (second.GetNodeId(), 9);
        EXPECT_FALSE (group.IsMidiNodeIdReserved (2));
        EXPECT_TRUE (group.IsMidiNodeIdReserved (9));
    }

    /** Chunks that name no id, or reach a client that is not registered, change nothing. */
    TEST_F (CMidiClientTest, RefusedChunksKeepTheNodeId)
    {
        CMidiClient client (&group), unregistered (&group);
        client.Register (nullptr);

        // The size word is corrected to match, so the refusal comes from the value with 3 of its 4
        // bytes and not from a wrong size.
        auto truncated = ChunkBytes::withLong ("Instance ID", 5);
        truncated.bytes.resize (truncated.bytes.size() - 1);
        WriteChunkSize (*truncated.get(), static_cast<int32_t> (truncated.bytes.size()));

        auto forgedSize = ChunkBytes::withLong ("Instance ID", 5);
        // One less than the 60 that header and marker need.
        WriteChunkSize (*forgedSize.get(), 59);

        auto noMarker = ChunkBytes::withLong ("Instance ID", 5);
        // Byte 56 is the first one after the header, where the marker starts.
        noMarker.bytes[56] = 0;

        // A name past the longest the format allows hides the id stored after it.
        ChunkDataParser oversizedBody;
        oversizedBody.AddLong (std::string (252, 'k'), 1);
        oversizedBody.AddLong ("Instance ID", 5);
        ChunkBytes oversized (static_cast<std::size_t> (oversizedBody.GetChunkSize()));
        oversizedBody.WriteChunk (oversized.get());
        // This overwrites the zero byte after the 254 characters of the name. The padding byte
        // behind it now ends a name of 255, and the entries that follow keep their places.
        oversized.bytes[56 + 4 + 2 + 252] = 'k';

        auto otherKey = ChunkBytes::withLong ("Port ID", 5);
        auto wrongType = ChunkBytes::withLong ("Instance ID", 5);
        wrongType.bytes[56 + 4] = 'd';   // now a double entry whose value runs past the end

        // That id 1 is still reserved after each refusal shows that the old id is not given up
        // before the chunk has proved to hold a new one.
        for (auto* chunk : { &truncated, &forgedSize, &noMarker, &oversized, &otherKey, &wrongType })
        {
            EXPECT_EQ (client.SetChunk (chunk->get()), -7082);
            EXPECT_EQ (client.GetNodeId(), 1);
            EXPECT_TRUE (group.IsMidiNodeIdReserved (1));
        }

        // The chunk itself is valid here; the missing registration alone makes it fail, and 5 must
        // not stay reserved. A null chunk is told apart by its own status, -7053.
        auto good = ChunkBytes::withLong ("Instance ID", 5);
        EXPECT_EQ (unregistered.SetChunk (good.get()), -7082);
        EXPECT_EQ (unregistered.GetNodeId(), 0);
        EXPECT_FALSE (group.IsMidiNodeIdReserved (5));
        EXPECT_EQ (client.SetChunk (nullptr), -7053);
    }

    /** Whatever a stored chunk holds, the client keeps exactly one reserved id. */
    TEST_F (CMidiClientTest, FuzzedChunksLeaveTheClientWithItsOneReservedId)
    {
        CMidiClient client (&group);
        client.Register (nullptr);
        const auto seed = ChunkBytes::withLong ("Instance ID", 3);

        MutationFuzzer::Options options;
        options.inputs = MutationFuzzer::inputsForThisBuild (200000);
        // The keys, the entry prefix and the marker are offered whole, since random bytes alone
        // would rarely form a chunk that is accepted.
        options.dictionary = { "Instance ID", "Node ID", "OMS Node ID", "l_", std::string (4, '\x01') };

        long refused = 0;
        const auto result = MutationFuzzer::run ({ std::string (seed.bytes.begin(), seed.bytes.end()) }, [&] (std::string_view input)
        {
            auto chunk = ChunkBytes::fromInput (input);

            const auto before = client.GetNodeId();
            const auto status = client.SetChunk (chunk.get());
            refused += status != 0 ? 1 : 0;
            // An accepted chunk may name the id the client already has, so success does not
            // require a change; a refusal forbids one.
            EXPECT_TRUE (status == 0 || (status == -7082 && client.GetNodeId() == before));
            EXPECT_TRUE (group.IsMidiNodeIdReserved (client.GetNodeId()));

            if (client.GetNodeId() != before)
            {
                EXPECT_FALSE (group.IsMidiNodeIdReserved (before));
            }
        }, options);

        EXPECT_EQ (result.inputsRun, options.inputs);
        // Without these two checks the run would also pass if it had met nothing but refused
        // chunks, or nothing but accepted ones.
        EXPECT_GT (refused, 0) << "the run reaches chunks that are refused";
        EXPECT_LT (refused, result.inputsRun) << "the run reaches chunks that are taken";
    }

    // With no group there is nothing to reserve an id in: registration leaves it at 0, and a
    // stored one is used without looking for a collision.
    TEST_F (CMidiClientTest, WithoutAMIDIGroupTheStoredIdIsTakenAsItIs)
    {
        CMidiClient client (nullptr);
        client.Register (nullptr);
        EXPECT_EQ (client.GetNodeId(), 0);

        auto stored = ChunkBytes::withLong ("Instance ID", 3);
        EXPECT_EQ (client.SetChunk (stored.get()), 0);
        EXPECT_EQ (client.GetNodeId(), 3);
    }
}
