#include "plugin_api/AS_Conn.h"
#include "plugin_api/ConnSlotArray.h"
#include "plugin_api/Connections.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace
{
    /** Indexes as a host may send them: mostly near the range, sometimes anything. */
    int32_t HostIndex (std::mt19937& random, int32_t count)
    {
        if (random() % 8 == 0)
            return static_cast<int32_t> (random());

        return std::uniform_int_distribution<int32_t> (-2, count + 2) (random);
    }

    /** Random calls on arrays exactly as long as their counts: the sanitizers see any
        access outside them, and each status agrees with the index.
    */
    TEST (ConnectionsFuzzTest, HostIndexesNeverReachOutsideTheSlots)
    {
        std::mt19937 random (20261212);

        for (int round = 0; round < 200; ++round)
        {
            const auto count = static_cast<int16_t> (random() % 50);
            std::vector<HostSlot> inputs (static_cast<std::size_t> (count), 0), outputs (static_cast<std::size_t> (count), 0);
            AS_Conn connections (count, count, inputs.data(), outputs.data());
            ConnSlotArray growing (count, -7100);

            for (int call = 0; call < 200; ++call)
            {
                const auto index = HostIndex (random, count);
                const bool inRange = index >= 1 && index <= count;
                const auto handle = static_cast<HostSlot> (random() % 3) * 0x100;
                bool answer = false;

                const int32_t statuses[] =
                {
                    connections.ConnectInput (index, handle),
                    connections.DisconnectOutput (index),
                    connections.IsInputConnected (index, &answer),
                    growing.Connect (index, handle),
                    growing.Disconnect (index),
                };

                for (const auto status : statuses)
                    EXPECT_EQ (status == -7106, ! inRange) << index << " of " << count << ", status " << status;

                EXPECT_EQ (connections.IsOutputFree (index, &answer), 0);
                EXPECT_LE (growing.GetAllocatedCount(), 2 * count);
            }
        }
    }

    /** Stream formats from random bytes: refused unless the words are 1, 2, 1 and the
        host can run at the rate.
    */
    TEST (ConnectionsFuzzTest, RandomStreamFormatsAreCheckedByTheRule)
    {
        std::mt19937 random (44100);
        int accepted = 0;

        for (int round = 0; round < 20000; ++round)
        {
            uint8_t bytes[sizeof (SStreamFormat)];

            for (auto& byte : bytes)
                byte = static_cast<uint8_t> (random());

            SStreamFormat format;
            std::memcpy (&format, bytes, sizeof (format));

            if (random() % 2 == 0)
            {
                format.second = 1;
                format.third = 2;
                format.fourth = 1;
            }

            // What a host needs of an accepted format: the one layout the instance
            // serves, and a rate at which a millisecond holds some frames.
            const double framesPerMillisecond = static_cast<double> (format.sampleRate) / 1000.0;
            const bool runnable = framesPerMillisecond > 0.0 && framesPerMillisecond < HUGE_VAL;
            const bool fits = format.second == 1 && format.third == 2 && format.fourth == 1 && runnable;
            accepted += fits ? 1 : 0;
            EXPECT_EQ (ConnCheckFormat (1, 0, &format), fits ? 0 : -7104);
        }

        EXPECT_GT (accepted, 1000) << "the run reaches the accepting side too";
    }
}
