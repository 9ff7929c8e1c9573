/*
 * Feeds chosen values through a fake source and checks which peaks, clips and statuses the meters
 * report. Update is the centre: it may fetch from the source, depending on tick, mode and new
 * data, merges the values into the held peaks and then answers for one index, or for the whole
 * list with -1. Its answer also depends on which query type last read a meter, so the order of the
 * reads matters in these tests.
 */
#include "effect/CProcessMeters.h"

#include "host_extension/HostExtensionSimulation.h"

#include "ThrownStatus.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int32_t kPeakQuery = 101, kOtherQuery = 102;

    /** An instance whose meters read what the test puts in `current`. */
    class FakeMeterSource : public CProcessMeters::Source
    {
    public:
        int32_t GetMeterMode() override   { return mode; }

        // Both vectors are replaced whole, so the clips come back empty unless a test sets
        // `currentClips`. The counter lets a test tell a fetch from an answer given out of held
        // values.
        void FetchMeterValues (std::vector<int32_t>& values, std::vector<uint8_t>& clips) override
        {
            ++fetches;
            values = current;
            clips = currentClips;
        }

        bool HasNewMeterData() override   { return newData; }
        void ClearNewMeterData() override { newData = false; }

        int32_t mode = 0;
        bool newData = false;
        int fetches = 0;
        std::vector<int32_t> current;
        std::vector<uint8_t> currentClips;
    };

    class CProcessMetersTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            HostExtensionSimulation::Reset();
            // The clock starts at 100 and moves on by 10, so that successive reads may each fetch
            // anew.
            HostExtensionSimulation::SetTicks (100, 10);
        }

        // The buffers are sized for this call's count and not for the total, so a test that reads
        // values adds its meters in one call.
        void addMeters (int count, int32_t type = 1)
        {
            for (int i = 0; i < count; ++i)
            {
                auto meter = std::make_unique<CProcessMeters::SMeter>();
                meter->type = type;
                meters.Add (std::move (meter));
            }

            values.assign (static_cast<std::size_t> (count), 0);
            clips.assign (static_cast<std::size_t> (count), 0);
        }

        int32_t read (int32_t index, int32_t queryType = kPeakQuery)
        {
            // An out value of -1 stays visible if Update returns 0 without writing.
            int32_t out = -1;
            EXPECT_EQ (meters.Update (queryType, values, clips, index, &out, false), 0);
            return out;
        }

        FakeMeterSource source;
        CProcessMeters meters;
        std::vector<int32_t> values;
        std::vector<uint8_t> clips;
    };

    TEST_F (CProcessMetersTest, AnIndexOutsideOneToCountTouchesNothing)
    {
        meters.SetProcess (&source);
        addMeters (2);
        source.current = { 5, 6 };
        // Index -1 means the whole list and needs no place for an answer. It fills the held peaks
        // with 5 and 6, which the bad indexes below must not disturb.
        ASSERT_EQ (meters.Update (kPeakQuery, values, clips, -1, nullptr, false), 0);
        const auto fetches = source.fetches;

        // Indexes count from 1, so 0 is outside and 3 is one past the two meters. -2 shows that -1
        // is a special value and not the start of a range.
        for (int32_t index : { 0, 3, -2, INT32_MIN })
        {
            int32_t out = 42;
            EXPECT_EQ (meters.Update (kPeakQuery, values, clips, index, &out, false), -7103) << index;
            EXPECT_EQ (meters.Update (kPeakQuery, values, clips, index, &out, true), -7103) << index;
            EXPECT_EQ (out, 42);
            EXPECT_EQ (ThrownStatus ([&] { meters.Get (index); }), -7103);
        }

        EXPECT_EQ (source.fetches, fetches);
        EXPECT_EQ (meters.Get (1).held, 5);
        EXPECT_EQ (meters.Get (2).held, 6);
    }

    // An empty list fails for index 1 but succeeds for -1, since reading or clearing the whole of
    // nothing is no error.
    TEST_F (CProcessMetersTest, WithoutMetersThereIsNothingToReadOrClear)
    {
        meters.SetProcess (&source);
        int32_t out = 42;
        EXPECT_EQ (meters.Update (kPeakQuery, values, clips, 1, &out, false), -7103);
        EXPECT_EQ (meters.Update (kPeakQuery, values, clips, -1, nullptr, false), 0);
        EXPECT_EQ (meters.Update (kPeakQuery, values, clips, -1, nullptr, true), 0);
        EXPECT_EQ (out, 42);
        EXPECT_EQ (ThrownStatus ([&] { meters.Add (nullptr); }), -7053);
    }

    TEST_F (CProcessMetersTest, AQueryOfAnotherTypeSeesTheHeldPeak)
    {
        meters.SetProcess (&source);
        addMeters (1);

        source.current = { 80 };
        EXPECT_EQ (read (1, kOtherQuery), 80);
        // The 80 went to the other query type, so this lower value must not hide it from the peak
        // query. Once that has read 80 the hold ends, and the next read gives the 20.
        source.current = { 30 };
        EXPECT_EQ (read (1, kPeakQuery), 80);   // last reported to another query: the peak is held
        source.current = { 20 };
        EXPECT_EQ (read (1, kPeakQuery), 20);

        source.currentClips = { 1 };
        read (1);
        EXPECT_EQ (meters.Get (1).clip, 1);
        // Clearing with -1 sets both clip and held peak to 0, although the source still offers 20
        // and a clip.
        EXPECT_EQ (meters.Update (kPeakQuery, values, clips, -1, nullptr, true), 0);
        EXPECT_EQ (meters.Get (1).clip, 0);
        EXPECT_EQ (meters.Get (1).held, 0);
    }

    TEST_F (CProcessMetersTest, FetchesWaitForTheTickAndInModeThreeForNewData)
    {
        // A step of 0 freezes the clock, which leaves the mode and then the tick as the reason for
        // not fetching.
        HostExtensionSimulation::SetTicks (100, 0);
        source.mode = CProcessMeters::kModeNewDataOnly;
        meters.SetProcess (&source);
        addMeters (1);
        source.current = { 9 };

        read (1);
        EXPECT_EQ (source.fetches, 0);   // mode 3 without new data

        source.newData = true;
        read (1);
        EXPECT_EQ (source.fetches, 1);
        EXPECT_FALSE (source.newData);

        source.newData = true;
        read (1);
        EXPECT_EQ (source.fetches, 1);   // the tick has not moved on
    }

    // FindOfType takes a type and which one of that type is wanted, and answers the position in
    // the whole list, from 1. With the types 7, 8, 7 the second 7 is at 3; 0 means there is none.
    TEST_F (CProcessMetersTest, MetersAreFoundByType)
    {
        addMeters (1, 7);
        addMeters (1, 8);
        addMeters (1, 7);

        EXPECT_EQ (meters.CountOfType (7), 2);
        EXPECT_EQ (meters.FindOfType (7, 1), 1);
        EXPECT_EQ (meters.FindOfType (7, 2), 3);
        EXPECT_EQ (meters.FindOfType (7, 3), 0);
        EXPECT_EQ (meters.FindOfType (9, 1), 0);
    }
}
