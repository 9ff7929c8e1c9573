/*
 * Counts live sets and their peak in two atomics, so sets may come and go on several threads.
 */
#include "plugin_api/CSetStatistic.h"

#include <atomic>

namespace
{
    std::atomic<int32_t> liveSets { 0 };
    std::atomic<int32_t> maximumSets { 0 };

    void countOneMore() noexcept
    {
        const auto live = ++liveSets;
        auto maximum = maximumSets.load();

        // A failed exchange reloads maximum, so the loop ends once this count is stored or another
        // thread has recorded one as large.
        while (live > maximum && ! maximumSets.compare_exchange_weak (maximum, live))
        {
        }
    }
}

CSetStatistic::CSetStatistic() noexcept                          { countOneMore(); }
CSetStatistic::~CSetStatistic()                                  { --liveSets; }

int32_t CSetStatistic::GetLiveCount() noexcept  { return liveSets.load(); }
int32_t CSetStatistic::GetMaximum() noexcept    { return maximumSets.load(); }
