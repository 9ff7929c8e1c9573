/*
 * Checks how PlayHeadPosition::make fills JUCE's position info from a MIDI transport, a sample
 * rate and a time code with its frame origin. Tempo, meter and position come from the simulated
 * host engine through a registered client and a MidiTransport, or from defaults when the transport
 * is null. The simulated transport is shared state, so the fixture sets it before each test and a
 * test that needs another replaces it before calling make.
 */
#include "adapter/PlayHeadPosition.h"

#include "effect/MidiTransport.h"

#include "host_engine/HostEngineMIDISimulation.h"

#include "PlayingTransport.h"
#include "RegisteredMidiClient.h"

#include <gtest/gtest.h>

namespace
{
    using FrameRateType = juce::AudioPlayHead::FrameRateType;

    constexpr double sampleRate = 48000.0;

    // These fields hold the same values with and without a transport. The bar start and loop
    // points are dereferenced, so make must set them even when they are zero.
    void expectFixedFields (const juce::AudioPlayHead::PositionInfo& info)
    {
        EXPECT_FALSE (info.getIsRecording());
        EXPECT_FALSE (info.getIsLooping());
        EXPECT_EQ (*info.getPpqPositionOfLastBarStart(), 0.0);
        EXPECT_EQ (info.getLoopPoints()->ppqStart, 0.0);
        EXPECT_EQ (info.getLoopPoints()->ppqEnd, 0.0);
    }

    class PlayHeadPositionTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            SetPlayingTransport (96000, 480000, 20);
        }
    };

    TEST_F (PlayHeadPositionTest, WithoutATransportEveryFieldHasItsDefault)
    {
        // The fixture's transport is running, yet a null pointer must give the defaults and a
        // stopped state.
        const auto info = PlayHeadPosition::make (nullptr, sampleRate, { 5, 0 });

        EXPECT_EQ (*info.getBpm(), 120.0);
        EXPECT_EQ (info.getTimeSignature()->numerator, 4);
        EXPECT_EQ (info.getTimeSignature()->denominator, 4);
        EXPECT_FALSE (info.getIsPlaying());
        EXPECT_EQ (*info.getTimeInSamples(), 0);
        EXPECT_EQ (*info.getTimeInSeconds(), 0.0);
        EXPECT_EQ (*info.getPpqPosition(), 0.0);
        expectFixedFields (info);
    }

    TEST_F (PlayHeadPositionTest, ARunningTransportGivesItsPlayingPositionAndTicks)
    {
        const auto client = RegisteredMidiClient (7);
        // The transport is given the client's address, so the client is declared first and
        // outlives it.
        const MidiTransport transport (&client);
        const auto info = PlayHeadPosition::make (&transport, sampleRate, { 5, 0 });

        EXPECT_EQ (*info.getBpm(), 97.5);
        EXPECT_EQ (info.getTimeSignature()->numerator, 7);
        EXPECT_EQ (info.getTimeSignature()->denominator, 8);
        EXPECT_TRUE (info.getIsPlaying());
        EXPECT_EQ (*info.getTimeInSamples(), 96000);
        EXPECT_EQ (*info.getTimeInSeconds(), 2.0);
        // The tick origin plus 20 ticks for each sample, at 960,000 ticks a quarter note: (480,000
        // + 1,920,000) / 960,000 = 2.5.
        EXPECT_EQ (*info.getPpqPosition(), (480000.0 + 96000.0 * 20.0) / 960000.0);
        expectFixedFields (info);
    }

    TEST_F (PlayHeadPositionTest, AStoppedTransportGivesItsStoppedPosition)
    {
        // The two sample positions differ so that reading the playing one while stopped would show
        // up as 96000.
        auto transportState = HostEngineMIDISimulation::Transport {};
        transportState.stoppedSample = 1000;
        transportState.playingSample = 96000;
        HostEngineMIDISimulation::SetTransport (transportState);

        const auto client = RegisteredMidiClient (7);
        const MidiTransport transport (&client);
        const auto info = PlayHeadPosition::make (&transport, sampleRate, { 5, 0 });

        EXPECT_FALSE (info.getIsPlaying());
        EXPECT_EQ (*info.getTimeInSamples(), 1000);
    }

    TEST_F (PlayHeadPositionTest, AnInterfaceWithoutPositionsReportsTempoAndMeterAtPositionZero)
    {
        // With 6 in place of 7, tempo, meter and the playing state are still available, but the
        // position stays at zero although the transport stands at sample 96000.
        const auto client = RegisteredMidiClient (6);
        const MidiTransport transport (&client);
        const auto info = PlayHeadPosition::make (&transport, sampleRate, { 5, 0 });

        EXPECT_EQ (*info.getBpm(), 97.5);
        EXPECT_TRUE (info.getIsPlaying());
        EXPECT_EQ (*info.getTimeInSamples(), 0);
        EXPECT_EQ (*info.getTimeInSeconds(), 0.0);
        EXPECT_EQ (*info.getPpqPosition(), 0.0);
    }

    /** An origin of 36,000 frames, in the seconds a host shows for each rate: an
        hour and a quarter at 24 frames, 20 minutes at 30, 20 minutes and 1.2 s at
        the NTSC rate of 30,000 / 1,001 frames; 23.976 reports as 24 frames.
    */
    TEST_F (PlayHeadPositionTest, TheTimeCodeGivesTheFrameRateAndTheOriginInSeconds)
    {
        // Codes 0 and 8 lie just outside the known range: their type is unknown, but the origin is
        // still divided by 24, giving 1500 s. Code 7 divides by 23.976 itself, 36,000 / 23.976 =
        // 1501.5015; the exact 24,000 / 1,001 would give 1501.5 and miss the tolerance below.
        const struct { int32_t code; FrameRateType type; double seconds; } rows[] =
        {
            { 1, FrameRateType::fps24,       1500.0 },
            { 2, FrameRateType::fps25,       1440.0 },
            { 3, FrameRateType::fps2997,     1201.2 },
            { 4, FrameRateType::fps2997drop, 1201.2 },
            { 5, FrameRateType::fps30,       1200.0 },
            { 6, FrameRateType::fps30drop,   1200.0 },
            { 7, FrameRateType::fps24,       1501.5015 },
            { 0, FrameRateType::fpsUnknown,  1500.0 },
            { 8, FrameRateType::fpsUnknown,  1500.0 },
        };

        for (const auto& row : rows)
        {
            // Frame rate and origin come from the time code argument alone, so no transport is
            // needed.
            const auto info = PlayHeadPosition::make (nullptr, sampleRate, { row.code, 36000 });
            EXPECT_EQ (info.getFrameRate()->getType(), row.type) << row.code;
            EXPECT_NEAR (*info.getEditOriginTime(), row.seconds, 1.0e-4) << row.code;
        }
    }
}
