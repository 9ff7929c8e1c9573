// An adapter instance driven in this process through the group, as the routine
// table drives it, with the processor within reach.

#include "adapter/JucePlugInGroup.h"
#include "adapter/JucePlugInProcess.h"
#include "AdapterTestHost.h"
#include "ChunkBytes.h"
#include "LockWaiting.h"
#include "MutationFuzzer.h"
#include "TemporaryHome.h"
#include "WaitUntil.h"

#include "processor/JucePlugin.h"

#include "abi/NormalisedControlValue.h"
#include "process/CProcessType.h"
#include "util/DSPManagerInterface.h"
#include "util/HostQueries.h"
#include "util/PlugInModule.h"
#include "util/PlugInResourceFile.h"

#include "dsp_manager/DSPManagerSimulation.h"
#include "host_engine/HostEngineMIDISimulation.h"
#include "host_engine/HostEngineSimulation.h"
#include "host_extension/HostExtensionSimulation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
    using Log = std::vector<std::string>;

    constexpr uint32_t kType = static_cast<uint32_t> (JucePlugInGroup::kTypeId);
    // These are the host's control indexes, which lie 2 above the processor's parameter indexes:
    // control 3 is parameter 1 and control 5 is parameter 3. The tests below use both countings.
    constexpr int32_t kDitherControl = 3;
    constexpr int32_t kBitsControl = 5;
    constexpr int kFrames = 64;

    // Each test calls start() itself, because it chooses whether the host has shared data and may
    // set up more of the host between start() and the first instance. Instances made by
    // newInstance() are recorded in ids and deleted at the end.
    class JucePlugInProcessTest : public ::testing::Test
    {
    protected:
        // Resets the simulations, so anything a test wants to set on them has to come after this
        // call.
        void start (bool withSharedData = false)
        {
            ResetAdapterHost (withSharedData);
            group = std::make_unique<JucePlugInGroup>();
            ASSERT_EQ (group->Initialize(), 0);
        }

        // Returns a reference to an instance the group owns, valid until it is deleted. A wrong
        // class makes the cast throw. The check does not stop the test, as the fatal kind can only
        // stand in a function that returns void.
        JucePlugInProcess& newInstance()
        {
            int32_t id = 0;
            EXPECT_EQ (group->NewProcessInstance (kType, &id), 0);
            ids.push_back (id);
            return dynamic_cast<JucePlugInProcess&> (*group->FindTypeById (kType)->FindInstanceById (id));
        }

        void deleteInstances()
        {
            for (const auto id : ids)
                EXPECT_EQ (group->DeleteProcessInstance (kType, id), 0);

            // Deleted ids are forgotten, so a second call does nothing. A test that deletes
            // instances itself has to clear the list too.
            ids.clear();
        }

        void TearDown() override
        {
            // The instances have to be deleted through the group, so they go first.
            deleteInstances();
            group.reset();
        }

        /** Samples on the 24-bit grid, which the engine keeps as they are while
            every parameter is off.
        */
        static std::vector<float> ramp (float start)
        {
            std::vector<float> samples (kFrames);

            // The step is 1/4096, so the 64 samples rise by 63/4096 in all. With a start such as
            // -0.375 every sample is an exact float on the grid, and the tests can compare for
            // equality without a tolerance.
            for (int i = 0; i < kFrames; ++i)
                samples[(size_t) i] = start + (float) i * 0x1.0p-12f;

            return samples;
        }

        TemporaryHome home;
        std::unique_ptr<JucePlugInGroup> group;
        std::vector<int32_t> ids;
    };

    //==============================================================================
    TEST_F (JucePlugInProcessTest, TheLastInstanceTakesJuceDownAndTheNextBringsItBack)
    {
        start();
        newInstance();
        newInstance();
        EXPECT_EQ (JucePlugInProcess::getNumLiveInstances(), 2);
        ASSERT_NE (juce::MessageManager::getInstanceWithoutCreating(), nullptr);

        EXPECT_EQ (group->DeleteProcessInstance (kType, ids[0]), 0);
        // One instance is still alive, so the message manager they share has to stay.
        EXPECT_NE (juce::MessageManager::getInstanceWithoutCreating(), nullptr);
        EXPECT_EQ (group->DeleteProcessInstance (kType, ids[1]), 0);
        // Both were deleted above; without this TearDown would delete them a second time and fail.
        ids.clear();
        EXPECT_EQ (JucePlugInProcess::getNumLiveInstances(), 0);
        EXPECT_EQ (juce::MessageManager::getInstanceWithoutCreating(), nullptr);

        // Starting JUCE again after it was taken down has to give a working instance, not merely a
        // message manager.
        auto& again = newInstance();
        EXPECT_NE (juce::MessageManager::getInstanceWithoutCreating(), nullptr);
        EXPECT_NE (again.getProcessor(), nullptr);
    }

    /** A host may hand the same buffer as input and output of a channel, and
        another pair of buffers for the next: each channel is judged on its own,
        and both pass the audio.
    */
    TEST_F (JucePlugInProcessTest, ASharedBufferAndAPairOfBuffersBothPassTheAudio)
    {
        start();
        auto& process = newInstance();
        const auto left = ramp (-0.375f), right = ramp (0.125f);

        // The render writes into the shared buffer, so the untouched original is kept in left for
        // the comparison.
        auto sharedLeft = left;
        // The output starts at 9.0, a value not in the ramp, so a channel that was never written
        // would show.
        std::vector<float> rightIn = right, rightOut (kFrames, 9.0f);
        float* inputs[] = { sharedLeft.data(), rightIn.data() };
        float* outputs[] = { sharedLeft.data(), rightOut.data() };
        process.RenderAudio (inputs, outputs, kFrames);

        // All parameters off: the audio passes bit for bit.
        EXPECT_EQ (sharedLeft, left);
        EXPECT_EQ (rightOut, right);
        // With separate buffers the input belongs to the host and has to stay as it was.
        EXPECT_EQ (rightIn, right);
    }

    /** The render holds the processor's callback lock for the whole block: while
        another thread holds it, the block waits.
    */
    TEST_F (JucePlugInProcessTest, TheRenderWaitsForTheProcessorsCallbackLock)
    {
        start();
        auto& process = newInstance();
        const auto left = ramp (-0.375f), right = ramp (0.125f);
        std::vector<float> outLeft (kFrames), outRight (kFrames);
        float* inputs[] = { const_cast<float*> (left.data()), const_cast<float*> (right.data()) };
        float* outputs[] = { outLeft.data(), outRight.data() };
        std::atomic<bool> rendered { false };
        // 0 means that the thread has not yet reported its id.
        std::atomic<pid_t> audioThreadId { 0 };
        // Declared outside the block that holds the lock, because it can only be joined after the
        // lock is released.
        std::thread audio;

        {
            const auto& lock = process.getProcessor()->getCallbackLock();
            // JUCE's critical section lets the thread that holds it enter again, so a render on
            // this thread would not wait. That is why the render gets a thread of its own.
            const juce::ScopedLock held (lock);

            audio = std::thread ([&]
            {
                // Published before the render starts, since the thread can no longer report
                // anything once it waits.
                audioThreadId = LockWaiting::currentThreadId();
                process.RenderAudio (inputs, outputs, kFrames);
                rendered = true;
            });

            // The block either comes to wait for the lock, as the kernel shows, or, wrongly, runs through.
            EXPECT_TRUE (waitUntil ([&]
            {
                // The lock's address and size tell a wait for this lock from a wait for anything
                // else in the render. An id of 0 is not looked up.
                return rendered.load() || (audioThreadId.load() != 0 && LockWaiting::isWaitingFor (audioThreadId.load(), &lock, sizeof (lock)));
            }));
            // A check that does not end the test, as leaving here with the thread unjoined would
            // terminate the whole program.
            EXPECT_FALSE (rendered.load()) << "the block ran while another thread held the lock";
        }

        // The lock was released at the end of the block above, so the render can now finish.
        // Joining inside the block would deadlock.
        audio.join();
        EXPECT_TRUE (rendered.load());
        EXPECT_EQ (outLeft, left);
    }

    TEST_F (JucePlugInProcessTest, TheRenderBypassFollowsTheMasterBypassRuling)
    {
        start();
        auto& process = newInstance();
        // Dither and bits are set halfway so that the engine changes the audio. With every
        // parameter off the audio would pass unchanged, and bypassed and active could not be told
        // apart.
        EXPECT_EQ (process.SetControlValue (kDitherControl, NormalisedToControlValue (0.5f)), 0);
        EXPECT_EQ (process.SetControlValue (kBitsControl, NormalisedToControlValue (0.5f)), 0);

        // A value of 0 shows "On" on the bypass control, so it bypasses the audio too.
        const struct { int32_t value; bool bypassed; } rows[] = {
            { INT32_MIN, false }, { -1, false }, { 0, true }, { 1, true }, { INT32_MAX, true } };

        // The sign decides: -1 is the last value that leaves the processing on and 0 the first
        // that bypasses it. The answer to the host and the rendered audio have to agree in every
        // row.
        for (const auto& row : rows)
        {
            EXPECT_EQ (process.SetControlValue (JucePlugInProcess::kMasterBypassControl, row.value), 0);
            // 2 would count as bypassed, so a call that wrote nothing would fail the rows that
            // expect false.
            uint8_t reported = 2;
            EXPECT_EQ (process.IsBypassed (0, &reported), 0);
            EXPECT_EQ (reported != 0, row.bypassed) << row.value;

            const auto left = ramp (-0.375f), right = ramp (0.125f);
            std::vector<float> outLeft (kFrames), outRight (kFrames);
            float* inputs[] = { const_cast<float*> (left.data()), const_cast<float*> (right.data()) };
            float* outputs[] = { outLeft.data(), outRight.data() };
            process.RenderAudio (inputs, outputs, kFrames);
            // Bypassed means that both channels come out bit for bit. Otherwise at least one
            // sample of either channel has to differ.
            EXPECT_EQ (outLeft == left && outRight == right, row.bypassed) << row.value;
        }
    }

    TEST_F (JucePlugInProcessTest, ASuspendedProcessorLeavesSilence)
    {
        start();
        auto& process = newInstance();
        // In JUCE this only sets a flag on the processor; it is for the caller of the audio
        // callback to heed it.
        process.getProcessor()->suspendProcessing (true);

        auto left = ramp (0.25f), right = ramp (0.375f);
        // Filled with 1.0, so the zeros expected below have to be written by the render and cannot
        // be left over.
        std::vector<float> outLeft (kFrames, 1.0f), outRight (kFrames, 1.0f);
        float* inputs[] = { left.data(), right.data() };
        float* outputs[] = { outLeft.data(), outRight.data() };
        process.RenderAudio (inputs, outputs, kFrames);

        EXPECT_EQ (outLeft, std::vector<float> (kFrames, 0.0f));
        EXPECT_EQ (outRight, std::vector<float> (kFrames, 0.0f));
    }

    using Bytes = std::vector<uint8_t>;

    // Appends the lowest byte first on any machine: 0x12345678 becomes 78 56 34 12.
    void appendWord (Bytes& bytes, uint32_t word)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back (static_cast<uint8_t> (word >> (8 * i)));
    }

    /** A token as the host receives it, spelt out byte by byte: little-endian
        words, each four-character code as a 32-bit value.
    */
    Bytes tokenBytes (int32_t target, const char* command, const char* kind, uint8_t length, Bytes payload)
    {
        // The first character becomes the highest byte, so once appendWord() has written the code,
        // its characters stand in reverse: "Ctrl" becomes l, r, t, C. The inner cast to uint8_t
        // keeps a negative char from spreading its sign over the other bytes.
        const auto code = [] (const char* text)
        {
            return (uint32_t) (uint8_t) text[0] << 24 | (uint32_t) (uint8_t) text[1] << 16
                 | (uint32_t) (uint8_t) text[2] << 8 | (uint32_t) (uint8_t) text[3];
        };

        Bytes bytes;
        // Six words make 24 bytes, 12 zeros bring them to 36, and the length with its zero byte to
        // 38. The length counts the whole token: 38 without a payload, 42 with a value of 4 bytes
        // and 44 with a touch of 6. It is passed in by the caller and not worked out here, so a
        // wrong one shows.
        appendWord (bytes, (uint32_t) target);
        appendWord (bytes, code (command));
        appendWord (bytes, code (kind));
        appendWord (bytes, 0x4447444E);
        appendWord (bytes, code ("Ctrl"));
        // The target stands in the token twice, as the first word and again as the sixth.
        appendWord (bytes, (uint32_t) target);
        bytes.insert (bytes.end(), 12, 0);
        bytes.insert (bytes.end(), { length, 0 });
        bytes.insert (bytes.end(), payload.begin(), payload.end());
        return bytes;
    }

    TEST_F (JucePlugInProcessTest, HostChangesAndProcessorChangesBecomeTheirTokens)
    {
        // With shared data the changes travel as tokens; the case without it is tested further
        // down.
        start (true);
        auto& process = newInstance();
        const auto dither = process.GetControlSdsIdOf (kDitherControl);
        const auto root = HostEngineSimulation::GetNameId ("Plug-Ins");
        ASSERT_NE (dither, 0);
        ASSERT_NE (root, 0);
        // Making the instance may have sent tokens of its own, which would spoil the exact
        // comparisons below.
        HostEngineSimulation::ClearDispatchedTokens();

        // The host sets a value: the instance confirms it once.
        EXPECT_EQ (process.SetControlValue (kDitherControl, 0x12345678), 0);
        // Exactly one token, carrying the value unchanged; a second one would make the lists
        // differ.
        EXPECT_EQ (HostEngineSimulation::GetDispatchedTokens(),
                   (std::vector<Bytes> { tokenBytes (dither, "CURV", "CAVL", 42, { 0x78, 0x56, 0x34, 0x12 }) }));
        HostEngineSimulation::ClearDispatchedTokens();

        // A change from the processor's side, inside a gesture or, as the editor
        // makes it, without one: the host sees the same touch, value and release.
        const std::vector<Bytes> expected {
            tokenBytes (dither, "SETV", "CTCH", 44, { 1, 0, 1, 0, 0, 0 }),
            tokenBytes (root, "SETV", "GIAC", 38, {}),
            tokenBytes (dither, "SETV", "CAVL", 42, { 0xFF, 0xFF, 0xFF, 0x7F }),
            tokenBytes (dither, "SETV", "CTCH", 44, { 0, 0, 1, 0, 0, 0 }) };

        auto& processor = *process.getProcessor();

        for (const bool withGesture : { true, false })
        {
            // The parameter goes back to 0 before each round, so that the step to 1.0 is a real
            // change both times. This call is not to tell the host, and the expected list has no
            // token for it.
            JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
            processor.setParameter (1, 0.0f);

            if (withGesture)
                processor.beginParameterChangeGesture (1);

            // 1.0 is INT32_MAX to the host, the bytes FF FF FF 7F of the third expected token.
            // Without a gesture around it, the instance has to add the touch and the release
            // itself.
            processor.setParameterNotifyingHost (1, 1.0f);

            if (withGesture)
                processor.endParameterChangeGesture (1);
            JUCE_END_IGNORE_WARNINGS_GCC_LIKE

            EXPECT_EQ (HostEngineSimulation::GetDispatchedTokens(), expected) << withGesture;
            HostEngineSimulation::ClearDispatchedTokens();
        }
    }

    /** A host value for a control index below the processor's first reaches no
        parameter, the extremes of 32 bits among them: the change the processor
        reports stays that of the one parameter the host did set.
    */
    TEST_F (JucePlugInProcessTest, ControlIndexesBelowTheFirstParameterReachNoParameter)
    {
        start();
        // The engine's record of the changed parameter is only within reach on the concrete
        // plug-in class.
        auto& plugin = dynamic_cast<JucePlugin&> (*newInstance().getProcessor());

        // Control indexes are turned into parameter indexes by taking off an offset. For INT32_MIN
        // that would overflow in 32 bits and could come out as a large positive index, so the
        // check has to come before the subtraction.
        for (const int32_t control : { 0, -1, INT32_MIN, INT32_MIN + 1 })
        {
            plugin.engineSettings.change.clear();
            // Sets one real parameter so that the record holds a known mark, against which a stray
            // change would show.
            EXPECT_EQ (group->SetControlValue (kType, ids.front(), kBitsControl, 0), 0);
            const auto marked = plugin.engineSettings.change.get();
            // Without a mark the comparison below would prove nothing.
            ASSERT_GE (marked, 0);

            // Only the mark is judged here; the status returned is left open.
            group->SetControlValue (kType, ids.front(), control, INT32_MIN);
            EXPECT_EQ (plugin.engineSettings.change.get(), marked) << control;
        }
    }

    TEST_F (JucePlugInProcessTest, WithoutSharedDataAProcessorChangeSetsTheControlDirectly)
    {
        start();
        // Parameter 3 is control 5, and 0.5 is 0 on the host's scale. The value starts at 1 below,
        // so a call that wrote nothing would fail.
        auto& process = newInstance();
        JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
        process.getProcessor()->setParameterNotifyingHost (3, 0.5f);
        JUCE_END_IGNORE_WARNINGS_GCC_LIKE

        int32_t value = 1;
        EXPECT_EQ (process.GetControlValue (kBitsControl, &value), 0);
        EXPECT_EQ (value, 0);
    }

    TEST_F (JucePlugInProcessTest, ThePlayHeadReadsTheHostsTransport)
    {
        HostEngineMIDISimulation::Transport transport;
        transport.tempo = 140.0;
        transport.playing = true;
        transport.playingSample = 44100;
        start();
        HostEngineMIDISimulation::SetTransport (transport);
        auto& process = newInstance();

        const auto position = process.getProcessor()->getPlayHead()->getPosition();
        // The position is optional, and reading it when the host gave none is not allowed, so the
        // test stops here in that case.
        ASSERT_TRUE (position.hasValue());
        EXPECT_EQ (*position->getBpm(), 140.0);
        EXPECT_TRUE (position->getIsPlaying());
        EXPECT_EQ (*position->getTimeInSamples(), 44100);
        // Sample 44100 is one second at 44100 samples a second, so the play head has to divide by
        // the host's sample rate.
        EXPECT_EQ (*position->getTimeInSeconds(), 1.0);
    }

    /** The chunk 'juce' comes from a host's session file: whatever its bytes, the
        instance goes on answering with a whole state of its own.
    */
    TEST_F (JucePlugInProcessTest, AnyJuceChunkFromTheHostLeavesAStateToSave)
    {
        start();
        auto& process = newInstance();
        // Moves a parameter before the first save, so the seed is taken from a state the host has
        // changed.
        EXPECT_EQ (process.SetControlValue (kDitherControl, INT32_MAX), 0);

        // Asks as a host does: first the size, then the bytes into a buffer made for that size. A
        // size that did not fit the bytes written would therefore show here.
        const auto save = [&process]
        {
            int32_t size = 0;
            EXPECT_EQ (process.GetChunkSize (JucePlugInProcess::kJuceChunkId, &size), 0);
            ChunkBytes chunk (static_cast<size_t> (size));
            EXPECT_EQ (process.GetChunk (JucePlugInProcess::kJuceChunkId, chunk.get()), 0);
            return chunk;
        };

        // The mutations start from a genuine chunk, so many inputs keep enough of its form to get
        // past the first checks of the reader.
        const auto seed = save();
        MutationFuzzer::Options options;
        options.inputs = MutationFuzzer::inputsForThisBuild (100000);
        // Pieces of the saved form, its leading mark and parts of its XML among them, which random
        // changes of bytes would seldom hit upon.
        options.dictionary = { "VC2!", "<", "/>", "=\"", "fxDitherType", "A_Buf0" };

        const auto result = MutationFuzzer::run ({ std::string (seed.bytes.begin(), seed.bytes.end()) }, [&] (std::string_view input)
        {
            auto chunk = ChunkBytes::fromInput (input);
            // Accepted with 0 whatever the bytes are. All inputs go to the same instance, so each
            // one meets the state that the earlier ones left.
            EXPECT_EQ (process.SetChunk (JucePlugInProcess::kJuceChunkId, chunk.get()), 0);

            const auto saved = save().body();
            // The next line reads four bytes, so a shorter state has to end this input first. The
            // return leaves only the lambda.
            ASSERT_GE (saved.size(), 4u);
            // The mark with which JUCE begins XML saved as binary. A state that merely echoed a
            // broken input would in general lack it.
            EXPECT_EQ (std::string (saved.begin(), saved.begin() + 4), "VC2!");
        }, options);

        // Shows that the run went through all its inputs and did not end early.
        EXPECT_EQ (result.inputsRun, options.inputs);
    }

    TEST_F (JucePlugInProcessTest, TheLatencyIsTheProcessors)
    {
        start();
        auto& process = newInstance();
        int32_t latency = -1;
        EXPECT_EQ (process.GetLatency (&latency), 0);
        EXPECT_EQ (latency, 0);

        // Changed after the instance was made, so the latency has to be read from the processor at
        // each call and not kept from the start.
        process.getProcessor()->setLatencySamples (17);
        EXPECT_EQ (process.GetLatency (&latency), 0);
        EXPECT_EQ (latency, 17);
        // A host that passes no place for the answer gets success and no write.
        EXPECT_EQ (process.GetLatency (nullptr), 0);
    }

    TEST_F (JucePlugInProcessTest, StemFormatsByChannelCount)
    {
        // The index is the channel count: 1 gives 0, 2 gives 1 and 8 gives 10. The formats are not
        // consecutive, as 4 channels give 3 but 5 give 5, so they cannot be computed from the
        // count. Counts of 0 and 9, just outside the supported range, give -1.
        const int32_t expected[] = { -1, 0, 1, 2, 3, 5, 6, 9, 10, -1 };

        for (int channels = 0; channels < (int) std::size (expected); ++channels)
            EXPECT_EQ (JucePlugInGroup::getStemFormatForChannels (channels), expected[channels]) << channels;
    }
}
