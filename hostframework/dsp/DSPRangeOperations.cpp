/*
 * Applies a do/undo target to one or two index ranges so that a failure status leaves none of the
 * noted indexes done. Ranges are checked first, then expanded to index lists; each index done is
 * noted in one shared list, which is walked backwards on failure. The throwing variants sit on top
 * of the status-returning ones, and the combined one runs two targets in turn inside a scope
 * object on the first.
 */
#include "dsp/DSPRangeOperations.h"

#include "util/CEngineError.h"

#include "abi/EngineStatus.h"

#include <cstdint>
#include <vector>

namespace
{
    /** The indexes of a range, index 0 left out of one that starts below it. */
    std::vector<int16_t> indexesOf (SDSPRange range)
    {
        std::vector<int16_t> indexes;
        // Counting in 32 bits keeps the step past 32767 from wrapping.
        int32_t index = range.start;

        for (int32_t taken = 0; taken < range.count; ++index)
        {
            // The skipped 0 does not count as taken, so the range still yields `count` indexes:
            // start -2 with count 4 gives -2, -1, 1, 2. A range that starts at 0 keeps its 0.
            if (index == 0 && range.start < 0)
                continue;

            indexes.push_back (static_cast<int16_t> (index));
            ++taken;
        }

        return indexes;
    }

    /** Whether every index of the range is a 16-bit index. */
    bool fitsIndexes (SDSPRange range)
    {
        if (range.count <= 0)
            return true;

        // Start 32760 with count 8 ends at 32767 and fits; count 9 ends at 32768 and is refused.
        auto last = int32_t { range.start } + range.count - 1;

        if (range.start < 0 && last >= 0)
            ++last;   // index 0 is skipped

        return last <= INT16_MAX;
    }

    /** Does each index, noting it in `done`; the first real failure is answered. */
    int16_t doAll (IDSPRangeTarget& target, DSIDSPRecord* dsp, SDSPRange range, std::vector<int16_t>& done)
    {
        for (const auto index : indexesOf (range))
        {
            const auto status = target.Do (dsp, index);

            if (status != 0 && status != kStatus_StemInfoIndex)
                return status;

            // An index answered with kStatus_StemInfoIndex is noted too, so a later rollback calls
            // Undo for it. The index that really failed is not noted and gets no Undo.
            done.push_back (index);
        }

        return 0;
    }

    // Undo's own statuses are dropped, so the caller still sees the failure that started the
    // rollback.
    void undoAll (IDSPRangeTarget& target, DSIDSPRecord* dsp, const std::vector<int16_t>& done)
    {
        for (auto index = done.rbegin(); index != done.rend(); ++index)
            target.Undo (dsp, *index);
    }

    /** Marks the first target's begin and, unless completed, its end. */
    class RangeScope
    {
    public:
        explicit RangeScope (IDSPRangeTarget& target) : fTarget (target)   { fTarget.Begin(); }

        ~RangeScope()
        {
            if (! fIsComplete)
                fTarget.End (0);
        }

        RangeScope (const RangeScope&) = delete;
        RangeScope& operator= (const RangeScope&) = delete;

        void Complete() noexcept   { fIsComplete = true; }

    private:
        IDSPRangeTarget& fTarget;
        bool fIsComplete = false;
    };
}

int16_t ApplyDSPRange (IDSPRangeTarget& target, DSIDSPRecord* dsp, SDSPRange range)
{
    // With mode 0 the further range is neither checked nor applied, so its zeros are mere filler.
    return ApplyDSPRanges (target, dsp, range, 0, { 0, 0 });
}

int16_t ApplyDSPRanges (IDSPRangeTarget& target, DSIDSPRecord* dsp, SDSPRange range, int32_t mode, SDSPRange further)
{
    // Both ranges are checked before the first Do, so a bad further range cannot leave the first
    // one half applied. Outside mode 1 `further` is ignored, whatever it holds.
    if (! fitsIndexes (range) || (mode == 1 && ! fitsIndexes (further)))
        return static_cast<int16_t> (kStatus_IndexOutOfRange);

    std::vector<int16_t> done;
    auto status = doAll (target, dsp, range, done);

    if (status == 0 && mode == 1)
        status = doAll (target, dsp, further, done);

    if (status != 0)
        undoAll (target, dsp, done);

    return status;
}

void ApplyDSPRangesOrThrow (IDSPRangeTarget& target, DSIDSPRecord* dsp, bool withFurther, SDSPRange range, int32_t mode,
                            SDSPRange further)
{
    const auto status = withFurther ? ApplyDSPRanges (target, dsp, range, mode, further) : ApplyDSPRange (target, dsp, range);

    if (status != 0)
        throw CEngineError (status);
}

void ApplyDSPRangesCombined (IDSPRangeTarget& first, IDSPRangeTarget& second, DSIDSPRecord* dsp, SDSPRange range,
                             int32_t mode, SDSPRange further)
{
    // The scope calls End (0) on the first target if either call below throws. When the second
    // target fails, its own indexes have been undone by then, while those of the first are not
    // undone here: End is what tells the first target.
    RangeScope scope (first);
    ApplyDSPRangesOrThrow (first, dsp, true, range, mode, further);
    ApplyDSPRangesOrThrow (second, dsp, true, range, mode, further);
    scope.Complete();
}
