/*
 * Checks how a process type serves page tables and fixed requests by itself, and how values set
 * for a whole type reach its instances. The page table tests count loads through a subclass whose
 * loader notes each request, so a cache hit shows as a missing entry in the list. They run on a
 * simulated host clock, which is reset and set before the type is used. The last test works
 * through a recording group, whose shared log shows what arrived at each instance.
 */
#include "RecordingProcess.h"

#include "abi/FourCharCode.h"

#include <gtest/gtest.h>

namespace
{
    /** A type whose page tables come from a map, noting every read. */
    class CTableType : public CTestDSPProcessType
    {
    public:
        std::unique_ptr<std::vector<uint8_t>> LoadPageTable (uint32_t controller) override
        {
            reads.push_back (controller);
            // Controller 1 stands for a type without a table. Any other controller gets one byte
            // holding its low eight bits, so the table for 3 reads 3 and a wrong cache entry would
            // show.
            return controller == 1 ? nullptr : std::make_unique<std::vector<uint8_t>> (1, static_cast<uint8_t> (controller));
        }

        std::vector<uint32_t> reads;
    };

    /** Whether the host's clock moves between uses or not (a fast host makes many
        uses within one tick).
    */
    TEST (CProcessType, TheCacheKeepsTheTenMostRecentlyUsedTables)
    {
        // With step 0 all uses fall on tick 50, so the tick alone cannot tell which entry is
        // oldest; the same eviction order is expected either way.
        for (const uint64_t step : { uint64_t { 1 }, uint64_t { 0 } })
        {
            SCOPED_TRACE (step);
            HostExtensionSimulation::Reset();
            HostExtensionSimulation::SetTicks (50, step);
            CTableType type;

            for (uint32_t controller = 1; controller <= 10; ++controller)
                type.GetPageTable (controller);

            EXPECT_EQ (type.GetPageTable (1), nullptr);          // a missing table is cached too
            EXPECT_EQ (type.GetPageTable (3)->at (0), 3);        // a hit only refreshes its entry
            EXPECT_EQ (type.reads.size(), 10u);

            // After the hits on 1 and 3 the order from the oldest use is 2, 4 to 10, 1, 3.
            type.GetPageTable (11);                              // evicts 2, the least recently used
            type.GetPageTable (1);
            type.GetPageTable (3);
            // Only 11 was loaded anew. Eviction by age of loading would have dropped 1 and forced
            // an extra read here.
            EXPECT_EQ (type.reads.size(), 11u);
            type.GetPageTable (2);
            EXPECT_EQ (type.reads, (std::vector<uint32_t> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 2 }));
        }
    }

    TEST (CProcessType, PrefetchReadsTheTenControllersInOrderOnceWhileTheClockStands)
    {
        HostExtensionSimulation::Reset();
        HostExtensionSimulation::SetTicks (50, 0);
        CTableType type;
        type.PrefetchPageTables();
        // The second call must add no reads; the ten tables just fill the cache.
        type.PrefetchPageTables();

        const std::vector<uint32_t> expected {
            FourCC ("PgTL"), FourCC ("MkTL"), FourCC ("PcTL"), FourCC ("FrTL"), FourCC ("HgTL"),
            FourCC ("DgEQ"), FourCC ("DgCP"), FourCC ("DgGT"), FourCC ("BkCS"), FourCC ("BkSF") };

        EXPECT_EQ (type.reads, expected);
        EXPECT_EQ (type.GetTypeIDText(), "tstd");
    }

    TEST (CProcessType, StemFormatsAreRefusedWhenTheTypeSaysItHasSome)
    {
        struct CStemType : CProcessType
        {
            // Answers 1 for selector 29 alone, which is what makes GetStemFormats refuse below.
            int32_t GetGestalt (int32_t selector, int32_t* answer) override
            {
                *answer = selector == 29 ? 1 : 0;
                return 0;
            }
        };

        CProcessType plain;
        CStemType withStems;
        // The start values differ from -100, so the checks prove that the call wrote the fields.
        SFicPlugInStemFormats formats { 1, 2, 3 };
        EXPECT_EQ (plain.GetStemFormats (0, &formats), 0);
        EXPECT_EQ (formats.input, -100);

        formats = { 1, 2, 3 };
        // The refusal still fills the fields with -100, so a caller has to look at the status and
        // not at the fields.
        EXPECT_EQ (withStems.GetStemFormats (0, &formats), -7110);
        EXPECT_EQ (formats.output, -100);
        EXPECT_EQ (formats.third, -100);
    }

    TEST (CProcessType, TheRequestsTheTypeAnswersItself)
    {
        CProcessType type;
        // The answers start at 5, a value none of these requests gives, so an answer left
        // unwritten is noticed.
        int32_t word = 5;
        uint8_t flag = 5;

        EXPECT_EQ (type.GetTypeValue (&word), 0);
        EXPECT_EQ (word, 0);

        word = 5;
        EXPECT_EQ (type.ReservedTypeInstancePair (1, 2, 3, &word), 0);
        EXPECT_EQ (word, 1);

        // These two refuse a missing answer rather than skip it.
        word = 5;
        EXPECT_EQ (type.ReservedTypeQuery (&word), 0);
        EXPECT_EQ (word, 0);
        EXPECT_EQ (type.ReservedTypeQuery (nullptr), -9013);

        word = 5;
        EXPECT_EQ (type.ReservedTypeFlagAndWord (&flag, &word), 0);
        EXPECT_EQ (flag, 0);
        EXPECT_EQ (word, 0);
        // Set again to show that a refusal comes before any write: with the word missing, the flag
        // must stay 5.
        flag = 5;
        EXPECT_EQ (type.ReservedTypeFlagAndWord (&flag, nullptr), -9013);
        EXPECT_EQ (type.ReservedTypeFlagAndWord (nullptr, &word), -9013);
        EXPECT_EQ (flag, 5);
    }

    TEST (CProcessType, TypeWideValuesReachEveryInstance)
    {
        ResetHostForProcesses (false);
        // Declared before the group, which keeps a reference to it, so that it outlives the group.
        std::vector<std::string> log;
        CRecordingGroup group (log);
        group.Initialize();
        const auto first = group.Create();
        const auto second = group.Create();

        EXPECT_EQ (group.BroadcastSampleRate (96000), 0);
        EXPECT_EQ (group.SetTypeFlagA (true), 0);
        // One line for each of the two instances; the sample rate leaves no trace in the log.
        EXPECT_EQ (log, (std::vector<std::string> { "type flag A 1", "type flag A 1" }));
        const SFicTimeCodeInfo info { 7, 8 };
        EXPECT_EQ (group.BroadcastTimeCodeInfo (&info), 0);

        for (const auto id : { first, second })
        {
            auto* instance = group.Type().Instance (id);
            EXPECT_EQ (instance->GetSampleRate(), 96000);
            EXPECT_EQ (instance->GetTimeCodeInfoA(), 7);
            EXPECT_EQ (instance->GetTimeCodeInfoB(), 8);
        }

        // An instance made after the broadcast must start with the rate the type remembers, not
        // with a default.
        EXPECT_EQ (group.Create(), 3);
        EXPECT_EQ (group.Type().Instance (3)->GetSampleRate(), 96000);
        EXPECT_EQ (group.Type().FindInstanceById (0), nullptr);
        EXPECT_EQ (group.Type().FindInstanceById (-3), nullptr);
    }
}
