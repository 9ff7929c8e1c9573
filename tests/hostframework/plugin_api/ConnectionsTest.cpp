/*
 * Checks slot bookkeeping at several levels: free functions working on slot arrays the caller
 * owns, an array object that allocates its slots as ports are used, and an object serving an input
 * and an output array together. A slot holds a handle, and zero means empty. Ports count from 1,
 * so port n lives in element n - 1. Plain vectors and records take the host's place, so each test
 * can read the memory after a call and see what a refusal or a success left there.
 */
#include "plugin_api/AS_Conn.h"
#include "plugin_api/ConnSlotArray.h"
#include "plugin_api/Connections.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
    // With 48 slots, port 48 is the last one accepted and 49 the first one refused.
    constexpr int32_t kChannels = 48;
    // Both handles are nonzero, since zero means empty, and they differ so that an overwritten
    // slot can be told from a kept one.
    constexpr HostSlot kHandle = 0x1000;
    constexpr HostSlot kOtherHandle = 0x2000;

    TEST (ConnectionsTest, StatusesOfTheSlotOperations)
    {
        std::vector<HostSlot> slots (kChannels, 0);
        auto* s = slots.data();
        slots[2] = kHandle;   // port 3 connected

        struct Case { const char* what; int32_t status; int32_t expected; };
        // The calls run while the table is being filled, in row order, and share the slots. The
        // last row fills port 48, so a row added after it would find that port occupied.
        const Case cases[] =
        {
            { "connect port 0",                ConnConnectInput (0, kHandle, s, kChannels),         -7106 },
            { "connect port 49",               ConnConnectOutput (49, kHandle, s, kChannels),       -7106 },
            { "disconnect port 0",             ConnDisconnect (0, s, kChannels),                    -7106 },
            { "disconnect port 49",            ConnDisconnect (49, s, kChannels),                   -7106 },
            { "connected? port 49",            ConnIsConnected (49, nullptr, s, kChannels),         -7106 },
            { "input on an occupied port",     ConnConnectInput (3, kOtherHandle, s, kChannels),    -7100 },
            { "output on an occupied port",    ConnConnectOutput (3, kOtherHandle, s, kChannels),   -7101 },
            { "own status, occupied port",     ConnConnect (3, kOtherHandle, s, kChannels, -42),    -42 },
            { "disconnect an empty port",      ConnDisconnect (1, s, kChannels),                    -7107 },
            { "connect port 48",               ConnConnectInput (48, kOtherHandle, s, kChannels),   0 },
        };

        for (const auto& c : cases)
            EXPECT_EQ (c.status, c.expected) << c.what;

        // Port 3 saw three refused connections and must still hold the first handle. Port 48 maps
        // to element 47.
        EXPECT_EQ (slots[2], kHandle) << "a refused connection leaves the slot";
        EXPECT_EQ (slots[47], kOtherHandle);
        EXPECT_EQ (slots[0], 0);
    }

    // A zero handle is accepted on an occupied port, where another handle would get the occupied
    // status, and leaves the slot empty.
    TEST (ConnectionsTest, AZeroHandleClearsAnOccupiedSlotAndDisconnectEmptiesIt)
    {
        std::vector<HostSlot> slots { kHandle, kHandle };
        // Starts as true, so a false afterwards proves that the call wrote its answer.
        bool connected = true;

        EXPECT_EQ (ConnConnectInput (1, 0, slots.data(), 2), 0);
        EXPECT_EQ (ConnIsConnected (1, &connected, slots.data(), 2), 0);
        EXPECT_FALSE (connected);

        // The first call empties element 1, so the second finds nothing to disconnect and answers
        // -7107.
        EXPECT_EQ (ConnDisconnect (2, slots.data(), 2), 0);
        EXPECT_EQ (ConnDisconnect (2, slots.data(), 2), -7107);
        EXPECT_EQ (slots, (std::vector<HostSlot> { 0, 0 }));
    }

    // An index out of range is no error here: the status stays 0 and the answer is false, while
    // ConnIsConnected refuses port 49 with -7106.
    TEST (ConnectionsTest, AnOutputIsFreeOnlyWhenEmptyAndInRange)
    {
        const std::vector<HostSlot> slots { 0, kHandle };

        for (const auto& [index, expected] : std::vector<std::pair<int32_t, bool>> { { 0, false }, { 1, true }, { 2, false }, { 3, false }, { -1, false } })
        {
            // Starting from the opposite of the expected answer makes an unwritten result fail.
            bool isFree = ! expected;
            EXPECT_EQ (ConnIsOutputFree (index, &isFree, slots.data(), 2), 0) << index;
            EXPECT_EQ (isFree, expected) << index;
        }
    }

    TEST (ConnectionsTest, ClearBuffersEmptiesBothSides)
    {
        // The lengths differ so that the counts can't be mixed up unnoticed: clearing only two
        // outputs would leave the 5.
        std::vector<HostSlot> inputs { 1, 2 }, outputs { 3, 4, 5 };
        ConnClearBuffers (inputs.data(), outputs.data(), 2, 3);
        EXPECT_EQ (inputs, (std::vector<HostSlot> { 0, 0 }));
        EXPECT_EQ (outputs, (std::vector<HostSlot> { 0, 0, 0 }));

        // A count of zero or below must keep the null arrays from being touched.
        ConnClearBuffers (nullptr, nullptr, 0, -1);
    }

    TEST (ConnectionsTest, DefaultFormatAndFormatCheck)
    {
        // Only the first word is preset. The call has to fill the other four fields and leave the
        // 77 alone.
        SStreamFormat format { 77, 0, 0, 0, 0.0f };
        EXPECT_EQ (ConnGetDefaultFormat (1, 0, &format), 0);
        EXPECT_EQ (format.first, 77) << "the host's word stays";
        EXPECT_EQ (format.second, 1);
        EXPECT_EQ (format.third, 2);
        EXPECT_EQ (format.fourth, 1);
        EXPECT_EQ (format.sampleRate, 44100.0f);
        EXPECT_EQ (ConnCheckFormat (1, 0, &format), 0);

        constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
        constexpr auto infinity = std::numeric_limits<float>::infinity();

        struct Case { SStreamFormat format; int32_t expected; };
        // The first two rows show that the first word is ignored and that the smallest positive
        // rate passes. NaN needs its own row because it compares false with everything, so a plain
        // "rate <= 0" test would let it through. Each of the last three rows changes one word of
        // the valid 1, 2, 1.
        const Case cases[] =
        {
            { { 9, 1, 2, 1, 48000.0f }, 0 },
            { { 0, 1, 2, 1, std::numeric_limits<float>::denorm_min() }, 0 },
            { { 0, 1, 2, 1, 0.0f }, -7104 },
            { { 0, 1, 2, 1, -0.0f }, -7104 },
            { { 0, 1, 2, 1, -44100.0f }, -7104 },
            { { 0, 1, 2, 1, nan }, -7104 },
            { { 0, 1, 2, 1, infinity }, -7104 },
            { { 0, 1, 2, 2, 44100.0f }, -7104 },
            { { 0, 2, 2, 1, 44100.0f }, -7104 },
            { { 0, 1, 1, 1, 44100.0f }, -7104 },
        };

        for (const auto& c : cases)
            EXPECT_EQ (ConnCheckFormat (1, 0, &c.format), c.expected)
                << c.format.second << ", " << c.format.third << ", " << c.format.fourth << " at " << c.format.sampleRate;

        EXPECT_EQ (ConnCheckFormat (1, 0, nullptr), -7104);
    }

    // Word 5 holds the count. The first input's 40 is added to the total, 1 + 40 = 41, and to each
    // connected output, 2 + 40 = 42. The second input's 7 goes nowhere, yet both input counts are
    // reset to zero.
    TEST (ConnectionsTest, PassCountHandsTheFirstInputsCountToConnectedOutputs)
    {
        SConnectionRecord in1 {}, in2 {}, out1 {}, out3 {};
        in1.words[5] = 40;
        in2.words[5] = 7;
        out1.words[5] = 2;
        // One step past INT32_MAX is INT32_MIN, and the remaining 39 give INT32_MIN + 39. Signed
        // overflow is undefined in C++, so the sum has to be formed in unsigned or wider
        // arithmetic.
        out3.words[5] = INT32_MAX;

        std::vector<HostSlot> inputs { ToHostSlot (&in1), ToHostSlot (&in2) };
        std::vector<HostSlot> outputs { ToHostSlot (&out1), 0, ToHostSlot (&out3) };
        int32_t total = 1;

        EXPECT_EQ (ConnPassCount (inputs.data(), outputs.data(), &total, 2, 3), 2);
        EXPECT_EQ (total, 41);
        EXPECT_EQ (out1.words[5], 42);
        EXPECT_EQ (out3.words[5], INT32_MIN + 39) << "host counts wrap, never overflow";
        EXPECT_EQ (in1.words[5], 0);
        EXPECT_EQ (in2.words[5], 0);

        inputs[0] = 0;
        EXPECT_EQ (ConnPassCount (inputs.data(), outputs.data(), &total, 2, 3), 2);
        EXPECT_EQ (total, 41) << "an empty first input hands on nothing";
        EXPECT_EQ (ConnPassCount (nullptr, outputs.data(), &total, 0, 3), 0);
    }

    // The stamp is words 6 and 7; word 5 of a target must survive the copy.
    TEST (ConnectionsTest, StampsAreCopiedToEveryTargetThatExists)
    {
        SConnectionRecord source {}, a {}, b {};
        source.words[6] = 11;
        source.words[7] = 12;
        a.words[5] = 99;

        // The null entry sits in the middle to show that it is skipped and does not end the run: b
        // still gets its stamp.
        SConnectionRecord* targets[] = { &a, nullptr, &b };
        EXPECT_EQ (ConnCopyStampToAll (&source, targets, 3), 0);

        for (const auto* target : { &a, &b })
        {
            EXPECT_EQ (target->words[6], 11);
            EXPECT_EQ (target->words[7], 12);
        }

        EXPECT_EQ (a.words[5], 99);
        EXPECT_EQ (ConnCopyStamp (&a, nullptr), &a);
        EXPECT_EQ (ConnCopyStampToAll (nullptr, targets, 3), 0);

        // Held until it runs, the copy reads the record of the source's slot.
        source.words[6] = 21;
        // A count of 2 covers a and the null entry, so b keeps the 11 from the first copy.
        SStampCopyToAll copy { ToHostSlot (&source), targets, 2 };
        EXPECT_EQ (copy.Run(), 0);
        EXPECT_EQ (a.words[6], 21);
        EXPECT_EQ (b.words[6], 11) << "past the count";

        // The record changes as well, so a copy that still read it would put 31 into a.
        copy.source = 0;
        source.words[6] = 31;
        EXPECT_EQ (copy.Run(), 0);
        EXPECT_EQ (a.words[6], 21) << "an empty slot copies nothing";
    }

    // Growth goes to twice the port that needs room, whatever the size before: port 1 makes 2
    // slots, port 3 makes 6, port 9 makes 18, and ports 2, 4 and 5 fit.
    TEST (ConnSlotArrayTest, GrowsToTwiceTheIndexKeepingTheHandles)
    {
        // The arguments are the number of valid ports and the status for an occupied one. Nothing
        // is allocated until a port is connected.
        ConnSlotArray array (20, -7100);
        EXPECT_EQ (array.GetAllocatedCount(), 0);

        for (int32_t index = 1; index <= 4; ++index)
            EXPECT_EQ (array.Connect (index, kHandle + index), 0);

        EXPECT_EQ (array.GetAllocatedCount(), 6) << "index 3 made room for 6";
        EXPECT_EQ (array.Connect (5, kHandle + 5), 0);
        EXPECT_EQ (array.GetAllocatedCount(), 6) << "room enough";

        EXPECT_EQ (array.Connect (9, kHandle), 0);
        EXPECT_EQ (array.GetAllocatedCount(), 18);

        ConnSlotArray fresh (20, -7100);
        EXPECT_EQ (fresh.Connect (5, kHandle), 0);
        EXPECT_EQ (fresh.GetAllocatedCount(), 10);

        // These handles were stored before the growth to 18 and must have been carried over.
        for (int32_t index = 1; index <= 5; ++index)
        {
            bool connected = false;
            EXPECT_EQ (array.IsConnected (index, &connected), 0);
            EXPECT_TRUE (connected) << index;
        }

        EXPECT_EQ (array.Connect (3, kOtherHandle), -7100) << "the array's own status";
    }

    // The count given at construction decides which ports are valid; the allocated slots are only
    // storage and may be fewer or more.
    TEST (ConnSlotArrayTest, SlotsPastTheAllocatedOnesAreThereAndEmpty)
    {
        ConnSlotArray array (10, -7101);
        array.Grow (2);   // 4 slots

        bool connected = true, isFree = false;
        EXPECT_EQ (array.IsConnected (7, &connected), 0);
        EXPECT_FALSE (connected);
        EXPECT_EQ (array.IsFree (10, &isFree), 0);
        EXPECT_TRUE (isFree);
        // Port 7 has no slot yet, and disconnecting it succeeds without effect. Port 2 has an
        // empty slot, and that is refused.
        EXPECT_EQ (array.Disconnect (7), 0);
        EXPECT_EQ (array.Disconnect (2), -7107);

        for (const int32_t index : { 0, 11, -3 })
        {
            EXPECT_EQ (array.IsConnected (index, &connected), -7106) << index;
            EXPECT_EQ (array.Connect (index, kHandle), -7106) << index;
            EXPECT_EQ (array.Disconnect (index), -7106) << index;
            EXPECT_EQ (array.IsFree (index, &isFree), 0) << index;
            EXPECT_FALSE (isFree) << index;
        }

        EXPECT_EQ (array.GetAllocatedCount(), 4) << "an index outside the count grows nothing";

        // Port 3 doubles to 6 slots although only 3 ports are valid, so port 5 has storage but
        // stays out of range.
        ConnSlotArray grown (3, -7101);
        EXPECT_EQ (grown.Connect (3, kHandle), 0);
        EXPECT_EQ (grown.GetAllocatedCount(), 6);
        EXPECT_EQ (grown.IsConnected (5, &connected), -7106) << "allocated past the count is still outside it";
    }

    TEST (AS_ConnTest, ServesBothSidesWithinTheirOwnCounts)
    {
        // Unequal counts make port 3 valid for outputs only. The object works on these vectors
        // directly, as the last check on inputs shows.
        std::vector<HostSlot> inputs (2, 0), outputs (3, 0);
        AS_Conn connections (2, 3, inputs.data(), outputs.data());

        EXPECT_EQ (connections.ConnectInput (2, kHandle), 0);
        EXPECT_EQ (connections.ConnectInput (2, kOtherHandle), -7100);
        EXPECT_EQ (connections.ConnectInput (3, kHandle), -7106);
        EXPECT_EQ (connections.ConnectOutput (3, kHandle), 0);
        EXPECT_EQ (connections.ConnectOutput (3, kOtherHandle), -7101);
        EXPECT_EQ (connections.DisconnectInput (1), -7107);
        // Empties output 3, which is why it reads as not connected and free below.
        EXPECT_EQ (connections.DisconnectOutput (3), 0);

        bool answer = false;
        EXPECT_EQ (connections.IsInputConnected (2, &answer), 0);
        EXPECT_TRUE (answer);
        EXPECT_EQ (connections.IsOutputConnected (3, &answer), 0);
        EXPECT_FALSE (answer);
        EXPECT_EQ (connections.IsOutputFree (3, &answer), 0);
        EXPECT_TRUE (answer);

        int16_t count = 0;
        EXPECT_EQ (connections.GetInputCount (&count), 0);
        EXPECT_EQ (count, 2);
        EXPECT_EQ (connections.GetOutputCount (&count), 0);
        EXPECT_EQ (count, 3);
        EXPECT_EQ (inputs, (std::vector<HostSlot> { 0, kHandle }));
    }
}
