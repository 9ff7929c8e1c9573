/*
 * Checks a list of extra output stems: lookup by index and by port, a flag per channel, and the
 * copy of a stem into a plain record. Stems are CAOSInfo objects handed over by unique_ptr, and
 * the list turns a port number into a stem index and a channel within that stem. Refusals are
 * thrown as status numbers; ThrownStatus turns them into a value to compare, with 0 for no throw.
 */
#include "effect/CAOSInfoList.h"

#include "ThrownStatus.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    constexpr int32_t kMono = 0, kStereo = 1;

    // Fills the record with values that no stem in these tests holds, so a field the copy skipped
    // still reads 77 or 'x'.
    SFicPlugInStemInfo untouchedRecord()
    {
        SFicPlugInStemInfo record {};
        record.enabled = record.firstPort = record.stemFormat = 77;
        record.name[0] = 'x';
        return record;
    }

    TEST (CAOSInfoListTest, AnEmptyListHasNoStemAndOnlyOrdinaryPorts)
    {
        CAOSInfoList list;
        auto record = untouchedRecord();

        EXPECT_EQ (list.GetCount(), 0);
        EXPECT_EQ (ThrownStatus ([&] { list.CopyStemInfo (0, &record); }), -7103);
        EXPECT_EQ (record.enabled, 77);

        // Ports that belong to no stem answer flag 1 instead of throwing, even numbers such as -1
        // that are no port at all.
        for (int32_t port : { -1, 0, 1, 48 })
        {
            EXPECT_FALSE (list.IsAOSPort (port));
            EXPECT_EQ (list.GetChannelFlag (port), 1);
        }
    }

    TEST (CAOSInfoListTest, StemIndicesRunFromZeroBelowTheCount)
    {
        CAOSInfoList list;
        list.Add (std::make_unique<CAOSInfo> (kStereo, 5, "Aux", 1));
        list.Add (std::make_unique<CAOSInfo> (kMono, 10, "Click", 1));

        const struct { int32_t index; bool valid; } cases[] = { { -1, false }, { 0, true }, { 1, true }, { 2, false } };

        for (const auto& c : cases)
        {
            EXPECT_EQ (list.IsValidIndex (c.index), c.valid) << c.index;
            EXPECT_EQ (ThrownStatus ([&] { list.Get (c.index); }), c.valid ? 0 : -7103) << c.index;
        }
    }

    TEST (CAOSInfoListTest, PortsMapToTheirStemAndChannel)
    {
        CAOSInfoList list;
        list.Add (std::make_unique<CAOSInfo> (kStereo, 5, "Aux", 1));
        list.Add (std::make_unique<CAOSInfo> (kMono, 10, "Click", 1));
        EXPECT_EQ (list.GetTotalChannels(), 3);

        // Stereo from 5 takes ports 5 and 6, mono from 10 takes port 10 alone; port 6 is stem 0,
        // channel 6 - 5 = 1. A miss must write -1 to both outputs, which the 99 put there first
        // makes visible.
        const struct { int32_t port, stem, channel; } cases[] = {
            { 4, -1, -1 }, { 5, 0, 0 }, { 6, 0, 1 }, { 7, -1, -1 }, { 10, 1, 0 }, { 11, -1, -1 } };

        for (const auto& c : cases)
        {
            int32_t stem = 99, channel = 99;
            EXPECT_EQ (list.FindPort (c.port, &stem, &channel), c.stem >= 0) << c.port;
            EXPECT_EQ (stem, c.stem) << c.port;
            EXPECT_EQ (channel, c.channel) << c.port;
        }

        // Port 7 lies just past the stereo stem, so its flag is dropped without an error and it
        // still answers 1. Port 5 keeps its starting 0, so setting one channel leaves its
        // neighbour alone.
        list.SetChannelFlag (6, 3);
        list.SetChannelFlag (7, 3);
        EXPECT_EQ (list.GetChannelFlag (5), 0);
        EXPECT_EQ (list.GetChannelFlag (6), 3);
        EXPECT_EQ (list.GetChannelFlag (7), 1);
    }

    TEST (CAOSInfoListTest, ADisabledStemCopiesOnlyItsEnabledWord)
    {
        CAOSInfoList list;
        const std::string longName (300, 'n');
        list.Add (std::make_unique<CAOSInfo> (kStereo, 5, longName.c_str(), 1));
        list.Add (std::make_unique<CAOSInfo> (kMono, 10, "Off", 0));

        // The disabled stem is copied first, while the markers are still in the record; the
        // enabled one then overwrites them.
        auto record = untouchedRecord();
        list.CopyStemInfo (1, &record);
        EXPECT_EQ (record.enabled, 0);
        EXPECT_EQ (record.firstPort, 77);
        EXPECT_EQ (record.name[0], 'x');

        list.CopyStemInfo (0, &record);
        EXPECT_EQ (record.enabled, 1);
        EXPECT_EQ (record.firstPort, 5);
        EXPECT_EQ (record.stemFormat, kStereo);
        // The 300 characters are cut to 255 and end in a zero byte, which std::string needs to
        // find the end.
        EXPECT_EQ (std::string (record.name), std::string (255, 'n'));

        EXPECT_EQ (ThrownStatus ([&] { list.CopyStemInfo (0, nullptr); }), -7053);
    }

    TEST (CAOSInfoListTest, BadStemsAreRefused)
    {
        CAOSInfoList list;
        EXPECT_EQ (ThrownStatus ([&] { list.Add (nullptr); }), -7053);
        EXPECT_EQ (ThrownStatus ([&] { CAOSInfo (11, 0, "Too wide", 1); }), -7401);
        EXPECT_EQ (ThrownStatus ([&] { CAOSInfo (-100, 0, "None", 1); }), -7401);

        // A default stem holds format -100, which the other constructor refuses, and has no
        // channels. ChannelOfPort (-1) is therefore -1 although firstPort is -1 too; a bare
        // subtraction would give channel 0.
        const CAOSInfo none;
        EXPECT_EQ (none.GetInfo().enabled, -1);
        EXPECT_EQ (none.GetInfo().firstPort, -1);
        EXPECT_EQ (none.GetInfo().stemFormat, -100);
        EXPECT_EQ (none.GetNumChannels(), 0);
        EXPECT_EQ (none.ChannelOfPort (-1), -1);
    }
}
