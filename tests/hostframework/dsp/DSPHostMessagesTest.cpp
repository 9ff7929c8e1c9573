/*
 * Tests the messages sent to the host through its callback, each with a block of 32-bit words in a
 * handle. A recording callback copies the block, writes a reply into it and returns a status that
 * the test chooses. The tests then compare the copies, the answer read back from the block, the
 * statuses and the number of handles still alive.
 */
#include "dsp/DSPHostMessages.h"

#include "util/CEngineError.h"

#include "dsp_interface/DSPInterfaceSimulation.h"
#include "host_extension/HostExtensionSimulation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
    // A message as the host saw it. The words are copied, since the block is released once the
    // callback has returned.
    struct Received
    {
        int16_t message;
        std::vector<int32_t> words;
    };

    // The callback is a plain function without a context argument, so its records and its status
    // sit at file scope and SetUp has to clear them.
    std::vector<Received> received;
    int16_t callbackStatus = 0;

    /** The host: notes each message's block and writes 500 into the word after the first. */
    int16_t recordingHost (int16_t message, ComponentRecord*, HostExt::Handle block)
    {
        // The size is in bytes: a block of 12 gives three words.
        const auto size = HostExt::GetHandleSize (block);
        std::vector<int32_t> words (static_cast<std::size_t> (size) / 4);
        std::memcpy (words.data(), *block, static_cast<std::size_t> (size));
        received.push_back ({ message, words });

        // A reply needs a second word, so a block under 8 bytes is left alone. The words were
        // noted before this, so the records show what was sent and not the reply.
        if (size >= 8)
        {
            const int32_t reply = 500;
            std::memcpy (*block + 4, &reply, 4);
        }

        return callbackStatus;
    }

    class DSPHostMessagesTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            HostExtensionSimulation::Reset();
            DSPInterfaceSimulation::Reset();
            received.clear();
            callbackStatus = 0;
        }
    };

    TEST_F (DSPHostMessagesTest, EachMessageHasItsBlock)
    {
        int32_t answer = 0;
        EXPECT_EQ (AnnounceProcessDSP (recordingHost, 1, 2, 3), 0);
        EXPECT_EQ (AskDriverTypeValue (recordingHost, 7, &answer), 0);
        EXPECT_EQ (SendDSPHostMessage (recordingHost, 19, 4, 5, 6), 0);
        EXPECT_EQ (SendDSPHostMessage (recordingHost, 20, 8, 9), 0);

        ASSERT_EQ (received.size(), 4u);
        EXPECT_EQ (received[0].message, 13);
        EXPECT_EQ (received[0].words, (std::vector<int32_t> { 1, 2, 3 }));
        EXPECT_EQ (received[1].message, 15);
        // The second word goes out as 0 and is where the host puts its answer.
        EXPECT_EQ (received[1].words, (std::vector<int32_t> { 7, 0 }));
        EXPECT_EQ (received[2].message, 19);
        // These messages have four words; those not given are sent as 0.
        EXPECT_EQ (received[2].words, (std::vector<int32_t> { 4, 5, 6, 0 }));
        EXPECT_EQ (received[3].message, 20);
        EXPECT_EQ (received[3].words, (std::vector<int32_t> { 8, 9, 0, 0 }));

        // The driver type's answer comes back from its block, and no block is kept.
        EXPECT_EQ (answer, 500);
        EXPECT_EQ (HostExtensionSimulation::GetLiveHandleCount(), 0u);
    }

    TEST_F (DSPHostMessagesTest, Statuses)
    {
        int32_t answer = 1;
        EXPECT_EQ (AnnounceProcessDSP (nullptr, 1, 2, 3), -7175);

        callbackStatus = -33;
        EXPECT_EQ (AskDriverTypeValue (recordingHost, 7, &answer), -33);
        // A failing host leaves the caller's variable untouched, although the callback did write
        // 500 into the block.
        EXPECT_EQ (answer, 1);

        HostExtensionSimulation::SetHandleAllocationFails (true);
        EXPECT_EQ (SendDSPHostMessage (recordingHost, 20, 8, 9), -7176);
        // Just the -33 call reached the host: a null callback and a failed allocation both end
        // before it.
        EXPECT_EQ (received.size(), 1u);
    }

    TEST_F (DSPHostMessagesTest, DriverTypeValueAsksWithTheCardsDriverType)
    {
        auto* dsp = DSPInterfaceSimulation::AddDSP (DSPInterfaceSimulation::AddCard (21));
        EXPECT_EQ (QueryDriverTypeValue (recordingHost, dsp), 500);
        EXPECT_EQ (received.back().words.front(), 61072);

        // QueryDriverTypeValue returns the value itself, so a host failure comes out as an
        // exception and not as a status.
        callbackStatus = -2;
        EXPECT_THROW (QueryDriverTypeValue (recordingHost, dsp), CEngineError);
    }
}
