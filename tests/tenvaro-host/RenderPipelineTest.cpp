#include "RenderPipeline.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    /** A chunk that remembers which read filled it, and a stage's record of what
        it saw. The writer's record is read only after `run` returns.
    */
    struct Chunk
    {
        int serial = -1;
        bool processed = false;
    };

    using Pipeline = RenderPipeline<Chunk>;

    struct Trace
    {
        int reads = 0, processed = 0;
        std::vector<int> written;
        bool allProcessedWhenWritten = true;
    };

    /** A source of `length` chunks whose read number `failingRead` fails, and a
        destination whose write number `failingWrite` fails (-1: none does).
    */
    Pipeline::End play (size_t chunksInFlight, int length, Trace& trace, int failingRead = -1, int failingWrite = -1)
    {
        std::vector<Chunk> chunks (chunksInFlight);

        return Pipeline::run (
            chunks,
            [&] (Chunk& chunk)
            {
                const auto serial = trace.reads++;
                chunk = { serial, false };
                return serial == failingRead ? -1 : serial < length ? 100 : 0;
            },
            [&] (Chunk& chunk, int frames)
            {
                EXPECT_EQ (frames, 100);
                chunk.processed = true;
                ++trace.processed;
            },
            [&] (Chunk& chunk, int)
            {
                trace.allProcessedWhenWritten &= chunk.processed;

                if ((int) trace.written.size() == failingWrite)
                    return false;

                trace.written.push_back (chunk.serial);
                return true;
            });
    }

    std::vector<int> upTo (int count)
    {
        std::vector<int> serials;

        for (int i = 0; i < count; ++i)
            serials.push_back (i);

        return serials;
    }

    TEST (RenderPipeline, WritesEveryChunkOnceInTheOrderItWasRead)
    {
        for (const size_t inFlight : { 1u, 2u, 3u, 8u })
        {
            for (const int length : { 0, 1, 2, 500 })
            {
                Trace trace;
                EXPECT_EQ (play (inFlight, length, trace), Pipeline::End::finished);
                EXPECT_EQ (trace.written, upTo (length)) << inFlight << " in flight, " << length << " chunks";
                EXPECT_TRUE (trace.allProcessedWhenWritten);
                EXPECT_EQ (trace.reads, length + 1);   // the last read finds the end
            }
        }
    }

    TEST (RenderPipeline, AFailedReadEndsTheRenderAfterWhatCameBefore)
    {
        Trace trace;
        EXPECT_EQ (play (3, 500, trace, 40), Pipeline::End::readFailed);
        EXPECT_EQ (trace.written, upTo (40));
        EXPECT_EQ (trace.reads, 41);
    }

    TEST (RenderPipeline, AFailedWriteStopsReadingAndProcessingSoon)
    {
        for (const size_t inFlight : { 1u, 3u })
        {
            Trace trace;
            EXPECT_EQ (play (inFlight, 5000, trace, -1, 40), Pipeline::End::writeFailed);
            EXPECT_EQ (trace.written, upTo (40));

            // Past the failing chunk, no more than the few already on their way
            // (how many depends on the threads' timing), not the rest of the source.
            const auto onTheirWay = 4 * (int) inFlight;
            EXPECT_LE (trace.processed, 41 + onTheirWay);
            EXPECT_LE (trace.reads, 41 + onTheirWay);
        }
    }
}
