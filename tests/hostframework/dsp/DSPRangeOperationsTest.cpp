/*
 * Checks how ranges of DSP indexes are carried out on a target: the order of the indexes, what is
 * undone after a failure, and which ranges are refused up front. A recording target stands in for
 * a real one, so each case compares the returned status with the calls the target saw. The last
 * test runs two targets together and follows the begin and end calls on the first.
 */
#include "dsp/DSPRangeOperations.h"

#include "util/CEngineError.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
    using Strings = std::vector<std::string>;

    /** A target that notes what it is asked and fails at the indexes a test names. */
    struct RecordingTarget final : IDSPRangeTarget
    {
        // The call is logged before the failure is looked up, so a failing index still shows as
        // done in the log.
        int16_t Do (DSIDSPRecord*, int16_t index) override
        {
            log.push_back ("do " + std::to_string (index));
            return failures.count (index) != 0 ? failures[index] : 0;
        }

        int16_t Undo (DSIDSPRecord*, int16_t index) override
        {
            log.push_back ("undo " + std::to_string (index));
            return 0;
        }

        void Begin() override          { log.push_back ("begin"); }
        void End (int32_t v) override  { log.push_back ("end " + std::to_string (v)); }

        std::map<int16_t, int16_t> failures;
        Strings log;
    };

    TEST (DSPRangeOperationsTest, RangesAreDoneAndUndoneOnARealFailure)
    {
        // A range is a first index and a count: { 1, 3 } is 1 to 3. Index 0 is passed over without
        // using up the count, so { -2, 3 } gives -2, -1 and 1.
        struct Case { const char* what; SDSPRange range; int32_t mode; std::map<int16_t, int16_t> failures; int16_t status; Strings log; };
        const Case cases[]
        {
            { "a range is done index by index",
              { 1, 3 }, 0, {}, 0, { "do 1", "do 2", "do 3" } },
            { "a range across zero leaves index 0 out",
              { -2, 3 }, 0, {}, 0, { "do -2", "do -1", "do 1" } },
            { "-7103 is no failure",
              { 1, 3 }, 0, { { 2, -7103 } }, 0, { "do 1", "do 2", "do 3" } },
            { "a failure undoes what was done before it",
              { 1, 3 }, 0, { { 3, -5 } }, -5, { "do 1", "do 2", "do 3", "undo 2", "undo 1" } },
            { "mode 1: a failure of the further range undoes the first too",
              { 1, 1 }, 1, { { 8, -6 } }, -6, { "do 1", "do 7", "do 8", "undo 7", "undo 1" } },
            { "another mode leaves the further range alone",
              { 1, 1 }, 2, { { 8, -6 } }, 0, { "do 1" } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            RecordingTarget target;
            target.failures = c.failures;
            // The further range { 7, 2 } is indexes 7 and 8. When 8 fails in mode 1, the undo runs
            // backwards over what succeeded, 7 then 1, and the failing index itself is not undone.
            EXPECT_EQ (ApplyDSPRanges (target, nullptr, c.range, c.mode, { 7, 2 }), c.status);
            EXPECT_EQ (target.log, c.log);
        }
    }

    /** Indexes are 16-bit: a range that would run past 32767 is refused before any
        index is done, rather than wrapping round to negative indexes.
    */
    TEST (DSPRangeOperationsTest, ARangePastTheLastIndexIsRefusedWhole)
    {
        // The last index is first + count - 1: 32758 + 10 - 1 = 32767 fits, 32760 + 10 - 1 = 32769
        // does not. From -1 the indexes are -1 and then 1 to 32766, which still makes 32767 of
        // them.
        struct Case { const char* what; SDSPRange range; int32_t mode; SDSPRange further; int16_t status; size_t done; };
        const Case cases[]
        {
            { "ends at 32767",                  { 32758, 10 },    0, { 0, 0 },      0,     10 },
            { "runs past 32767",                { 32760, 10 },    0, { 0, 0 },      -7300, 0 },
            { "the widest from 1",              { 1, 32767 },     0, { 0, 0 },      0,     32767 },
            { "from below 0, 0 skipped",        { -1, 32767 },    0, { 0, 0 },      0,     32767 },
            { "the further range runs past",    { 1, 1 },         1, { 32767, 2 },  -7300, 0 },
            { "an unused further range",        { 1, 1 },         0, { 32767, 2 },  0,     1 },
        };

        for (const auto& c : cases)
        {
            RecordingTarget target;
            EXPECT_EQ (ApplyDSPRanges (target, nullptr, c.range, c.mode, c.further), c.status) << c.what;
            // With no failures set, the log holds one line per index done. A size of 0 shows that
            // an unfit further range stops even the first range from starting.
            EXPECT_EQ (target.log.size(), c.done) << c.what;
        }
    }

    TEST (DSPRangeOperationsTest, TheCombinedOperationEndsWhatItBeganUnlessItCompletes)
    {
        RecordingTarget first;
        RecordingTarget second;
        ApplyDSPRangesCombined (first, second, nullptr, { 1, 1 }, 0, { 0, 0 });
        EXPECT_EQ (first.log, (Strings { "begin", "do 1" }));

        first.log.clear();
        // The second target now fails after the first has done its index. The failure comes out as
        // an exception instead of a status, and the first target is sent an end with 0, which the
        // completed run above did not send.
        second.failures[1] = -9;
        EXPECT_THROW (ApplyDSPRangesCombined (first, second, nullptr, { 1, 1 }, 0, { 0, 0 }), CEngineError);
        EXPECT_EQ (first.log, (Strings { "begin", "do 1", "end 0" }));
    }
}
