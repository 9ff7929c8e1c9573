#pragma once

#include <atomic>
#include <cstdint>

//==============================================================================
/** Tells a consumer on the message thread which parameter changed since it last looked.

    The value is -1 when nothing is pending (any negative value counts as nothing),
    0 to 4 when exactly one parameter changed, and `several` when more than one
    changed or a whole new state was applied. Marks come from any thread (host
    automation, the editor, state loading), so marking is one atomic read-modify-write.
*/
class ChangeIndicator
{
public:
    static constexpr int32_t nothingPending = -1;
    static constexpr int32_t several = 5;

    ChangeIndicator() noexcept = default;
    explicit ChangeIndicator (int32_t initial) noexcept : value (initial) {}

    int32_t get() const noexcept                 { return value.load (std::memory_order_acquire); }
    void clear() noexcept                        { value.store (nothingPending, std::memory_order_release); }

    /** Returns what is pending and clears it in one step, so that a mark arriving
        meanwhile is kept for the next take instead of being cleared unseen. A
        consumer takes before it looks at the parameters.
    */
    int32_t take() noexcept                      { return value.exchange (nothingPending, std::memory_order_acq_rel); }

    /** Records a change of parameter `index`: it stays `index` if nothing else is
        pending or the same index is, and becomes `several` otherwise.
    */
    void mark (int32_t index) noexcept
    {
        auto current = value.load (std::memory_order_relaxed);

        for (;;)
        {
            const auto next = (current < 0 || current == index) ? index : several;

            if (value.compare_exchange_weak (current, next, std::memory_order_acq_rel, std::memory_order_relaxed))
                return;
        }
    }

private:
    std::atomic<int32_t> value { nothingPending };
};
