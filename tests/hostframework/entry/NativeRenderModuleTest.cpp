// The Native render road of the test module, driven as the host engine drives it:
// instances made through the routine selectors, their render routine and custom
// block taken from what they published, their ports connected through the
// selectors, and blocks rendered over the host's own buffers.

#include "PlugInModuleHost.h"
#include "abi/FourCharCode.h"

#include "host_engine/HostEngineSimulation.h"
#include "host_registry/HostObjectRegistrySimulation.h"

#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
    // The type codes choose what the test module builds. In the tests below kStereo has two inputs
    // and two outputs, and kSideChain has a third input for its side chain.
    constexpr uint32_t kStereo = static_cast<uint32_t> (FourCC ("tstn"));
    constexpr uint32_t kSideChain = static_cast<uint32_t> (FourCC ("tsns"));
    constexpr int32_t kBypassControl = 1;
    // The trigger samples and kUntouched must stay clear of what ramp() yields. Its largest value
    // here is the last sample of the third channel in the side-chain test, 3 * 0.001 * 1100 = 3.3,
    // so a 7 left in an output is a sample that nothing wrote.
    constexpr float kThrowingSample = 1234.0f;
    constexpr float kHoldingSample = 4321.0f;
    constexpr int32_t kHoldGestalt = FourCC ("hold");
    constexpr float kUntouched = 7.0f;

    /** What the test module's render calls for a block that starts with
        kHoldingSample: it says that the block is in flight and waits until the
        test lets it go on.
    */
    struct BlockHold
    {
        std::mutex lock;
        std::condition_variable changed;
        // Neither flag goes back to false, so the object serves one held block in a process: once
        // Release() has run, a later Hold() returns at once and WaitUntilEntered() no longer
        // waits.
        bool entered = false;
        bool released = false;

        // Hold() is handed over as a plain address with no object beside it, so it finds its state
        // here. The language initialises a local static once, even when two threads arrive
        // together.
        static BlockHold& Get()
        {
            static BlockHold hold;
            return hold;
        }

        // Runs on the rendering thread. It announces the block before it sleeps, and the wait
        // gives up the mutex, without which Release() could not take it to set its flag.
        static void Hold()
        {
            auto& h = Get();
            std::unique_lock<std::mutex> guard (h.lock);
            h.entered = true;
            h.changed.notify_all();
            h.changed.wait (guard, [&h] { return h.released; });
        }

        // The predicate is tested before the thread sleeps, so a block that came in earlier than
        // this call is not missed.
        void WaitUntilEntered()
        {
            std::unique_lock<std::mutex> guard (lock);
            changed.wait (guard, [this] { return entered; });
        }

        // The flag changes under the mutex. Otherwise Hold() could find it false, miss the
        // notification and then sleep for good.
        void Release()
        {
            const std::lock_guard<std::mutex> guard (lock);
            released = true;
            changed.notify_all();
        }
    };

    using Channels = std::vector<std::vector<float>>;

    // Each channel gets its own slope, so swapped channels and shifted samples show up in a
    // comparison: sample 0 is 0.001 on channel 0 and 0.002 on channel 1. Counting from one keeps
    // every sample above zero, so a negated sample differs both from its input and from silence.
    Channels ramp (int channels, int32_t samples)
    {
        Channels ramps (static_cast<std::size_t> (channels), std::vector<float> (static_cast<std::size_t> (samples)));

        for (std::size_t c = 0; c < ramps.size(); ++c)
            for (std::size_t i = 0; i < ramps[c].size(); ++i)
                ramps[c][i] = static_cast<float> (c + 1) * 0.001f * static_cast<float> (i + 1);

        return ramps;
    }

    // The pointers are borrowed from the vectors. They hold only while no channel is resized or
    // destroyed, so callers give the channels their final size first.
    std::vector<float*> pointers (Channels& channels)
    {
        std::vector<float*> result;

        for (auto& channel : channels)
            result.push_back (channel.data());

        return result;
    }

    class NativeRenderModuleTest : public ::testing::Test
    {
    protected:
        // Makes a fresh host, loads the module into it and opens it; make() needs all three done.
        // A failed ASSERT returns from this helper only, not from the test that called it.
        void load (int32_t nativeQuantum)
        {
            PlugInModuleHost::Setup setup;
            setup.nativeQuantum = nativeQuantum;
            host = std::make_unique<PlugInModuleHost> (setup);
            std::string error;
            ASSERT_TRUE (host->Load (TENVARO_TEST_MODULE, error)) << error;
            ASSERT_EQ (host->Open(), 0);
        }

        // Uses EXPECT because a fatal gtest assertion can stand only in a function that returns
        // void. A failure is recorded and the instance is still returned.
        PlugInModuleHost::NativeInstance make (uint32_t type, bool inPlace = false)
        {
            auto instance = host->NewNativeInstance (type, inPlace);
            EXPECT_EQ (instance.status, 0);
            EXPECT_NE (instance.road, nullptr);
            return instance;
        }

        /** Renders `input` through the road and answers the outputs. */
        static Channels render (NativeRenderRoad& road, Channels input, int32_t samples)
        {
            // The outputs are counted separately from the inputs, as the side-chain type takes
            // three channels and gives two. Filling them with kUntouched makes a sample that the
            // road skipped differ from a silent one.
            Channels output (static_cast<std::size_t> (road.GetNumOutputs()),
                             std::vector<float> (static_cast<std::size_t> (samples), kUntouched));
            const auto in = pointers (input);
            auto out = pointers (output);
            EXPECT_TRUE (road.Render (in.data(), out.data(), samples));
            return output;
        }

        void TearDown() override
        {
            // Tests that load several hosts close and reset each one themselves, so the pointer
            // can be null here and the host must not be closed twice.
            if (host != nullptr)
            {
                EXPECT_EQ (host->Close(), 0);
            }
        }

        std::unique_ptr<PlugInModuleHost> host;
    };

    //==============================================================================
    /** The road's own buffers, distinct or shared, and the host's own buffers
        handed in place, which the road renders where they are: its own buffers
        stay as they were.
    */
    TEST_F (NativeRenderModuleTest, SamplesReachTheProcessorAndComeBackWithDistinctSharedAndTheHostsBuffers)
    {
        enum class Way { distinct, sharedByTheRoad, inTheHostsBuffers };
        load (64);

        for (const auto way : { Way::distinct, Way::sharedByTheRoad, Way::inTheHostsBuffers })
        {
            SCOPED_TRACE (static_cast<int> (way));
            // Both in-place ways ask for an instance whose input and output share one buffer. They
            // differ in what Render() is given below: separate host buffers, or the same pointers
            // for input and output.
            const bool inPlace = way != Way::distinct;
            auto instance = make (kStereo, inPlace);
            ASSERT_NE (instance.road, nullptr);
            auto& road = *instance.road;
            ASSERT_EQ (road.GetNumInputs(), 2);
            ASSERT_EQ (road.GetNumOutputs(), 2);
            EXPECT_EQ (road.GetInputBuffer (0) == road.GetOutputBuffer (0), inPlace);
            ASSERT_EQ (road.ConnectAll (*host), 0);

            // The marks tell whether the road's own buffers took part. After a render in the
            // host's buffers, all of them must still be there.
            for (int c = 0; c < 2; ++c)
                std::fill_n (road.GetOutputBuffer (c), road.GetBufferCapacity(), kUntouched);

            // 150 samples: two whole blocks of 64 and a part block.
            const auto input = ramp (2, 150);
            // A copy, because the in-place render overwrites its source and the comparison at the
            // end needs the original samples.
            auto output = input;

            if (way == Way::inTheHostsBuffers)
            {
                const auto buffers = pointers (output);
                ASSERT_TRUE (road.Render (buffers.data(), buffers.data(), 150));

                for (int c = 0; c < 2; ++c)
                    EXPECT_EQ (std::count (road.GetOutputBuffer (c), road.GetOutputBuffer (c) + road.GetBufferCapacity(),
                                           kUntouched), road.GetBufferCapacity()) << "channel " << c;
            }
            else
            {
                output = render (road, input, 150);
            }

            for (std::size_t c = 0; c < 2; ++c)
                for (std::size_t i = 0; i < 150; ++i)
                    ASSERT_EQ (output[c][i], -input[c][i]) << "channel " << c << ", sample " << i;

            // The same host serves all three ways, so each instance is deleted before the next is
            // made.
            EXPECT_EQ (host->DeleteInstance (kStereo, instance.instanceId), 0);
        }
    }

    /** A plug-in that renders whole default blocks would run past the end of the
        host's buffers at a part block: those go through the road's own buffers.
    */
    TEST_F (NativeRenderModuleTest, APlugInOfWholeDefaultBlocksWritesNothingPastTheHostsBuffers)
    {
        // With blocks of 32, 40 samples are one whole block and 8 more. A second whole block
        // written straight to the host's buffer would reach sample 64, 24 past the end.
        constexpr int32_t samples = 40;
        load (0);
        auto instance = make (kStereo);
        ASSERT_EQ (instance.road->ConnectAll (*host), 0);
        const auto input = ramp (2, samples);
        auto output = input;

        // The extra default block at the end of each channel belongs to the test, so an overrun
        // lands there and shows as a changed mark. The pointers are taken afterwards, since
        // resizing can move the samples.
        for (auto& channel : output)
            channel.resize (static_cast<std::size_t> (samples + kNativeDefaultBlockSize), kUntouched);

        const auto buffers = pointers (output);
        ASSERT_TRUE (instance.road->Render (buffers.data(), buffers.data(), samples));

        for (std::size_t c = 0; c < 2; ++c)
            for (std::size_t i = 0; i < output[c].size(); ++i)
                ASSERT_EQ (output[c][i], i < samples ? -input[c][i] : kUntouched) << "channel " << c << ", sample " << i;
    }

    TEST_F (NativeRenderModuleTest, TheCustomBlockDescribesTheInstance)
    {
        struct Case
        {
            int32_t quantum;
            uint32_t type;
            std::vector<int32_t> inputIndexes;
            int32_t numInputs;
            int32_t sideChain;
            int32_t useHostBlockSize;
        };

        // Indexes count from one, and numInputs leaves the side chain out: the last case lists
        // inputs 1, 2 and 3 but reports 2, with 3 as the side chain. A side chain of 0 goes with
        // having none. The host's block size is used only by the stereo type, and only when the
        // quantum is not 0.
        const Case cases[] {
            { 64, kStereo,    { 1, 2 },    2, 0, 1 },
            { 0,  kStereo,    { 1, 2 },    2, 0, 0 },
            { 64, kSideChain, { 1, 2, 3 }, 2, 3, 0 },
        };

        for (const auto& c : cases)
        {
            load (c.quantum);
            auto instance = make (c.type);
            ASSERT_NE (instance.road, nullptr);
            const auto* block = instance.road->GetCustomBlock();
            ASSERT_NE (block, nullptr);
            EXPECT_NE (block->process, 0);
            EXPECT_NE (block->inputChannels, 0);
            EXPECT_NE (block->outputChannels, 0);
            EXPECT_EQ (block->numInputs, c.numInputs);
            EXPECT_EQ (block->numOutputs, 2);
            EXPECT_EQ (block->sideChainInput, c.sideChain);
            EXPECT_EQ (block->useHostBlockSize, c.useHostBlockSize);
            EXPECT_EQ (instance.road->GetInputIndexes(), c.inputIndexes);
            EXPECT_EQ (host->DeleteInstance (c.type, instance.instanceId), 0);
            EXPECT_EQ (host->Close(), 0);
            // The next load() starts from nothing, and TearDown() finds no host to close a second
            // time.
            host.reset();
        }
    }

    TEST_F (NativeRenderModuleTest, ABlockIs32SamplesUnlessTheHostGivesItsCount)
    {
        for (const int32_t quantum : { 0, 64 })
        {
            SCOPED_TRACE (quantum);
            load (quantum);
            auto instance = make (kStereo);
            auto& road = *instance.road;

            for (int c = 0; c < 2; ++c)
            {
                // Input of 1 comes out as -1 and the rest of the output stays at 7, so counting
                // the -1 samples gives the length that was really rendered.
                std::fill_n (road.GetInputBuffer (c), road.GetBufferCapacity(), 1.0f);
                std::fill_n (road.GetOutputBuffer (c), road.GetBufferCapacity(), kUntouched);
            }

            // The same request for 10 samples renders 32 when the quantum is 0, and exactly 10
            // when it is 64.
            EXPECT_EQ (road.RenderBlock (10), 2);

            const auto* out = road.GetOutputBuffer (1);
            const auto rendered = std::count (out, out + road.GetBufferCapacity(), -1.0f);
            EXPECT_EQ (rendered, quantum == 0 ? 32 : 10);
            EXPECT_EQ (host->Close(), 0);
            host.reset();
        }
    }

    /** The side-chain type renders blocks of 32 whatever the host's block: the
        road calls it in blocks of that size, so that every sample is rendered.
    */
    TEST_F (NativeRenderModuleTest, TheSideChainReachesTheProcessorAsTheInputAfterTheOthersWhateverTheHostsBlock)
    {
        // 1100 samples are 34 blocks of 32 and a rest of 12, so the last block is a partial one.
        // The length is no multiple of 64 or 512 either.
        constexpr int32_t samples = 1100;

        for (const int32_t quantum : { 0, 64, 512 })
        {
            SCOPED_TRACE (quantum);
            load (quantum);
            auto instance = make (kSideChain);
            auto& road = *instance.road;
            ASSERT_EQ (road.GetNumInputs(), 3);
            EXPECT_EQ (road.GetBlockSize(), kNativeDefaultBlockSize);
            ASSERT_EQ (road.ConnectAll (*host), 0);

            auto input = ramp (3, samples);
            const auto output = render (road, input, samples);

            for (std::size_t i = 0; i < samples; ++i)
            {
                // Both outputs are their own input negated plus the side chain. For sample 0 that
                // is -0.001 + 0.003 = 0.002 on the left and -0.002 + 0.003 = 0.001 on the right,
                // so a side chain taken from a wrong input would not match.
                ASSERT_EQ (output[0][i], -input[0][i] + input[2][i]) << "sample " << i;
                ASSERT_EQ (output[1][i], -input[1][i] + input[2][i]) << "sample " << i;
            }

            EXPECT_EQ (host->Close(), 0);
            host.reset();
        }
    }

    TEST_F (NativeRenderModuleTest, TheMasterBypassPassesTheAudioFromZeroUp)
    {
        load (32);
        auto instance = make (kStereo);
        const auto input = ramp (2, 32);

        // The sign of the control value decides: from 0 up the audio passes unchanged, below 0 it
        // is processed and comes out negated. The last case follows INT32_MAX to show that the
        // bypass can be left again.
        const struct { int32_t value; float sign; } cases[] {
            { INT32_MIN, -1.0f }, { -1, -1.0f }, { 0, 1.0f }, { INT32_MAX, 1.0f }, { -5, -1.0f } };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.value);
            ASSERT_EQ (host->Call<99> (kStereo, instance.instanceId, kBypassControl, c.value), 0);
            const auto output = render (*instance.road, input, 32);
            EXPECT_EQ (output[0][5], c.sign * input[0][5]);
        }
    }

    TEST_F (NativeRenderModuleTest, AThrowingRenderGivesASilentBlockAndTheNextBlockRendersAgain)
    {
        load (32);
        auto instance = make (kStereo);
        auto input = ramp (2, 64);
        // The trigger sits in the first block of 32 and on channel 0 only, yet both outputs of
        // that block must be silent.
        input[0][3] = kThrowingSample;

        // What the render leaves in the road's buffers must not pass for silence.
        for (int c = 0; c < 2; ++c)
            std::fill_n (instance.road->GetOutputBuffer (c), instance.road->GetBufferCapacity(), kUntouched);

        const auto output = render (*instance.road, input, 64);

        for (std::size_t c = 0; c < 2; ++c)
            for (std::size_t i = 0; i < 32; ++i)
                ASSERT_EQ (output[c][i], 0.0f) << "the refused block is silent on every output: channel " << c;

        // Sample 40 lies in the second block (32 to 63), which holds no trigger. Its input is
        // 0.002 * 41 = 0.082, so a processed sample is told apart from lasting silence.
        EXPECT_EQ (output[1][40], -input[1][40]);
    }

    TEST_F (NativeRenderModuleTest, ConnectionsAnswerThroughTheSelectors)
    {
        load (32);
        auto instance = make (kStereo);
        const auto id = instance.instanceId;
        // Starts at neither 0 nor 1, so a selector that returns 0 without writing its answer fails
        // the next check.
        uint8_t connected = 9;

        EXPECT_EQ (host->Call<27> (kStereo, id, 1, &connected), 0);
        EXPECT_EQ (connected, 0);
        ASSERT_EQ (instance.road->ConnectAll (*host), 0);
        EXPECT_EQ (host->Call<27> (kStereo, id, 1, &connected), 0);
        EXPECT_EQ (connected, 1);
        EXPECT_EQ (host->Call<29> (kStereo, id, 2, &connected), 0);
        EXPECT_EQ (connected, 1);

        // ConnectAll() has filled the ports, so a further connection is refused with a code that
        // differs between selectors 30 and 31. Indexes 0 and 49 are out of range and answer -7106,
        // which comes before any question of being occupied.
        EXPECT_EQ (host->Call<30> (kStereo, id, 1, intptr_t { 0x1234 }), -7100) << "occupied";
        EXPECT_EQ (host->Call<31> (kStereo, id, 1, intptr_t { 0x1234 }), -7101);
        EXPECT_EQ (host->Call<30> (kStereo, id, 49, intptr_t { 0x1234 }), -7106);
        EXPECT_EQ (host->Call<30> (kStereo, id, 0, intptr_t { 0x1234 }), -7106);

        EXPECT_EQ (instance.road->DisconnectAll (*host), 0);
        EXPECT_EQ (host->Call<32> (kStereo, id, 1), -7107) << "already empty";
        EXPECT_EQ (host->Call<27> (kStereo, id, 1, &connected), 0);
        EXPECT_EQ (connected, 0);
    }

    TEST_F (NativeRenderModuleTest, DeletingTheInstanceWithdrawsItsRoutineBeforeItsArraysGo)
    {
        load (32);
        auto instance = make (kStereo);
        // The count is taken while the instance lives, to prove that something was registered;
        // otherwise the zero after the deletion would say nothing.
        const auto registeredWithIt = HostObjectRegistrySimulation::GetRegisteredCount();
        EXPECT_GT (registeredWithIt, 0);

        EXPECT_EQ (host->DeleteInstance (kStereo, instance.instanceId), 0);
        EXPECT_EQ (HostObjectRegistrySimulation::GetRegisteredCount(), 0);
        // The road object belongs to the test's instance and outlives the deletion, so it can
        // still be asked to render and must refuse.
        EXPECT_EQ (instance.road->RenderBlock (32), -1) << "the host renders no withdrawn routine";

        // Nor in the host's own buffers, which keep what they held.
        const auto input = ramp (2, 64);
        auto buffers = input;
        const auto pointersToThem = pointers (buffers);
        EXPECT_FALSE (instance.road->Render (pointersToThem.data(), pointersToThem.data(), 64));
        EXPECT_EQ (buffers, input);
    }

    /** The host deletes an instance on its main thread while its audio thread is
        inside the instance's routine: the deletion waits until the block is done,
        the block completes on what it was given, and no block starts after it.
    */
    TEST_F (NativeRenderModuleTest, DeletingAnInstanceWaitsForTheBlockInFlight)
    {
        load (64);
        auto instance = make (kStereo);
        auto& road = *instance.road;
        ASSERT_EQ (road.ConnectAll (*host), 0);
        // Gives the module the address of Hold(), which its render calls. It has to be in place
        // before the audio thread starts.
        HostEngineSimulation::SetGestalt (kHoldGestalt, 0, reinterpret_cast<intptr_t> (&BlockHold::Hold));

        auto input = ramp (2, 64);
        input[0][0] = kHoldingSample;
        Channels output (2, std::vector<float> (64, kUntouched));
        const auto in = pointers (input);
        const auto out = pointers (output);
        // A plain bool is enough, as it is read only after the join. The same holds for the status
        // below, while `deleted` is polled during the run and so must be atomic.
        bool rendered = false;
        std::thread audio ([&] { rendered = road.Render (in.data(), out.data(), 64); });
        // The deletion may start only once the block is inside the routine; otherwise it could
        // finish first and there would be nothing to wait for.
        BlockHold::Get().WaitUntilEntered();

        std::atomic<bool> deleted { false };
        int32_t status = -1;
        std::thread main ([&] { status = host->DeleteInstance (kStereo, instance.instanceId); deleted = true; });

        // The deletion either comes to wait in the worker's unregistration, as the
        // registry sees, or, wrongly, runs through.
        EXPECT_TRUE (waitUntil ([&] { return HostObjectRegistrySimulation::GetWaitingUnregistrationCount() == 1 || deleted.load(); }));
        // EXPECT and not ASSERT: leaving the test here would destroy two running threads, which
        // ends the process, and the block would never be released.
        EXPECT_FALSE (deleted.load()) << "the deletion went ahead with a block in flight";

        // The release must come before the joins, since the audio thread sleeps in Hold() and the
        // deletion waits for that thread.
        BlockHold::Get().Release();
        audio.join();
        main.join();
        HostEngineSimulation::ClearGestalt (kHoldGestalt);

        EXPECT_TRUE (rendered);
        EXPECT_EQ (status, 0);

        // Starts at sample 1, because sample 0 of channel 0 carries the trigger instead of a ramp
        // value.
        for (std::size_t c = 0; c < 2; ++c)
            for (std::size_t i = 1; i < 64; ++i)
                ASSERT_EQ (output[c][i], -input[c][i]) << "channel " << c << ", sample " << i;

        EXPECT_EQ (road.RenderBlock (64), -1) << "no block after the deletion";
    }

    /** The same pair at random moments, 300 times: one thread renders until the
        routine is withdrawn, the other deletes the instance (clean under the
        address and thread sanitizers).
    */
    TEST_F (NativeRenderModuleTest, RendersOnOneThreadWhileAnotherDeletes)
    {
        load (64);

        for (int round = 0; round < 300; ++round)
        {
            auto instance = make (kStereo, true);
            ASSERT_NE (instance.road, nullptr);
            auto& road = *instance.road;
            ASSERT_EQ (road.ConnectAll (*host), 0);
            std::atomic<int> blocks { 0 };
            std::atomic<bool> stop { false };

            std::thread audio ([&]
            {
                auto buffers = ramp (2, 256);
                const auto channels = pointers (buffers);

                // Counts calls of Render(), each of 256 samples or four blocks of 64. The loop
                // normally ends when the road refuses a withdrawn routine; `stop` ends it if the
                // road goes on accepting.
                while (road.Render (channels.data(), channels.data(), 256) && ! stop.load())
                    ++blocks;

                // Tells the waiting loop below that rendering has ended; without it an early
                // refusal would leave that loop spinning for ever.
                blocks = -1;
            });

            // A few blocks first, more in some rounds.
            while (blocks.load() >= 0 && blocks.load() < 1 + round % 4)
                std::this_thread::yield();

            // Waits for 1 to 4 finished renders depending on the round, which shifts the moment of
            // the deletion. A value of -1 here means the road refused while the instance was still
            // alive.
            EXPECT_GE (blocks.load(), 0) << "the routine stopped before the deletion";
            EXPECT_EQ (host->DeleteInstance (kStereo, instance.instanceId), 0);
            stop = true;
            audio.join();
            EXPECT_EQ (road.RenderBlock (64), -1);
        }
    }
}
