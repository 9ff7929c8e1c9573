/*
 * Asks a MIDI client's transport for tempo, meter, play state and sample positions, and checks
 * both the status and the outputs of each query. What is answered depends on the interface version
 * of the client: from version 2 the transport queries work, from version 7 the position queries
 * too. A query that is refused returns its status and leaves the outputs as they were.
 */
#include "effect/MidiTransport.h"

#include "PlayingTransport.h"
#include "RegisteredMidiClient.h"

#include <gtest/gtest.h>

namespace
{
    class MidiTransportTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            SetPlayingTransport (44100, 5, 3);
        }
    };

    /** What each query answers on an interface of one version: -9145 and untouched
        outputs below the version it needs.
    */
    TEST_F (MidiTransportTest, EachQueryNeedsTheVersionItCameWith)
    {
        // The versions sit on both sides of each step: 1 and 2 around the transport queries, 6 and
        // 7 around the position queries.
        const struct { int32_t version; bool hasTransport, hasPositions; } cases[] = {
            { 1, false, false }, { 2, true, false }, { 6, true, false }, { 7, true, true } };

        for (const auto& c : cases)
        {
            const auto client = RegisteredMidiClient (c.version);
            const MidiTransport transport (&client);
            const int32_t transportStatus = c.hasTransport ? 0 : -9145;
            const int32_t positionStatus = c.hasPositions ? 0 : -9145;

            // Starting values that differ from each expected answer, so an output that was written
            // can be told from one left alone.
            double tempo = -1.0;
            int32_t numerator = -1, denominator = -1;
            bool playing = false;
            int64_t stopped = -1, position = -1, ticks = -1;

            EXPECT_EQ (transport.GetTempo (&tempo), transportStatus) << c.version;
            EXPECT_EQ (transport.GetTimeSignature (&numerator, &denominator), transportStatus);
            EXPECT_EQ (transport.IsPlaying (&playing), transportStatus);
            EXPECT_EQ (transport.GetStoppedSampleLocation (&stopped), positionStatus) << c.version;
            EXPECT_EQ (transport.GetPlayingSampleLocation (&position), positionStatus);
            EXPECT_EQ (transport.GetTicksAtSample (&ticks, 10), positionStatus);

            EXPECT_EQ (tempo, c.hasTransport ? 97.5 : -1.0);
            EXPECT_EQ (numerator, c.hasTransport ? 7 : -1);
            EXPECT_EQ (denominator, c.hasTransport ? 8 : -1);
            EXPECT_EQ (playing, c.hasTransport);
            EXPECT_EQ (stopped, c.hasPositions ? 1000 : -1);
            EXPECT_EQ (position, c.hasPositions ? 44100 : -1);
            // The 35 fits the 5 and 3 given in SetUp: 5 + 3 * 10 for sample 10.
            EXPECT_EQ (ticks, c.hasPositions ? 35 : -1);
        }
    }

    TEST_F (MidiTransportTest, WithoutARegisteredClientNothingIsAnswered)
    {
        const SDirectMIDIClient unregistered {};
        double tempo = -1.0;

        // The cast gives both list elements the same pointer type; with a bare nullptr the loop
        // could not deduce the type of the list.
        for (const auto* client : { &unregistered, static_cast<const SDirectMIDIClient*> (nullptr) })
        {
            const MidiTransport transport (client);
            EXPECT_EQ (transport.GetTempo (&tempo), -9145);
        }

        EXPECT_EQ (tempo, -1.0);

        // Version 7 answers all the queries, so the failures below come from the null outputs and
        // not from the version.
        const auto client = RegisteredMidiClient (7);
        const MidiTransport transport (&client);
        int32_t numerator = 0;
        EXPECT_EQ (transport.GetTempo (nullptr), -7053);
        // One missing output is enough to fail the call, even though the other one is valid.
        EXPECT_EQ (transport.GetTimeSignature (&numerator, nullptr), -7053);
        EXPECT_EQ (transport.GetTicksAtSample (nullptr, 0), -7053);
    }
}
