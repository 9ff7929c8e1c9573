#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

//==============================================================================
/** Runs a render in three stages on three threads, chunk by chunk: reading on a
    thread of its own, processing on the calling thread (which plays the host's
    audio thread, so the plug-in sees the one thread it always sees), and writing
    on a third. The plug-in never waits on the disk, and a long render takes about
    as long as its slowest stage rather than the three together.

    Chunks go round in the order they were read, so the writer sees them exactly
    as a single thread would have written them. As many chunks are in flight as
    `chunks` holds; with one, the stages take turns.

    `read (Chunk&)` returns the frames it put in the chunk, 0 at the end of the
    source, or a negative number when it cannot read; `process (Chunk&, frames)`
    works on a chunk in place; `write (Chunk&, frames)` returns false when it
    cannot write, which stops the render: nothing more is processed or written.
    None of them may throw.
*/
template <typename Chunk>
class RenderPipeline
{
public:
    enum class End { finished, readFailed, writeFailed };

    template <typename Read, typename Process, typename Write>
    static End run (std::vector<Chunk>& chunks, Read&& read, Process&& process, Write&& write)
    {
        Handoff empty, filled, processed;
        std::atomic<bool> writeFailed { false };

        for (auto& chunk : chunks)
            empty.push ({ &chunk, 0 });

        std::thread reader ([&]
        {
            while (auto slot = empty.pop())
            {
                slot->frames = read (*slot->chunk);
                filled.push (*slot);

                if (slot->frames <= 0)
                    return;
            }
        });

        std::thread writer ([&]
        {
            while (auto slot = processed.pop())
            {
                if (! writeFailed && ! write (*slot->chunk, slot->frames))
                    writeFailed = true;

                empty.push (*slot);
            }
        });

        auto end = End::finished;

        for (;;)
        {
            const auto slot = *filled.pop();

            if (slot.frames < 0)
                end = End::readFailed;

            if (slot.frames <= 0 || writeFailed)
                break;

            process (*slot.chunk, slot.frames);
            processed.push (slot);
        }

        processed.close();
        writer.join();

        // After a failed write the reader may still be waiting for a chunk.
        empty.close();
        reader.join();

        return writeFailed ? End::writeFailed : end;
    }

private:
    struct Slot
    {
        Chunk* chunk;
        int frames;
    };

    /** Hands slots from one stage to the next. Once closed, `pop` gives what is
        left and then nothing, instead of waiting.
    */
    class Handoff
    {
    public:
        void push (Slot slot)
        {
            {
                const std::lock_guard<std::mutex> lock (mutex);
                slots.push_back (slot);
            }

            ready.notify_one();
        }

        std::optional<Slot> pop()
        {
            std::unique_lock<std::mutex> lock (mutex);
            ready.wait (lock, [this] { return closed || ! slots.empty(); });

            if (slots.empty())
                return std::nullopt;

            const auto slot = slots.front();
            slots.pop_front();
            return slot;
        }

        void close()
        {
            {
                const std::lock_guard<std::mutex> lock (mutex);
                closed = true;
            }

            ready.notify_all();
        }

    private:
        std::mutex mutex;
        std::condition_variable ready;
        std::deque<Slot> slots;
        bool closed = false;
    };
};
