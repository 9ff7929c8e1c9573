/*
 * Expands the status list into a table and searches it from the top, so the first row with a
 * matching code is the answer.
 */
#include "util/DAEStatus.h"

#include <algorithm>
#include <iterator>

const DAEStatusEntry kDAEStatusTable[] =
{
   #define TENVARO_DAE_STATUS_ROW(name, code, meaning) { code, #name, meaning },
    TENVARO_DAE_STATUS_LIST (TENVARO_DAE_STATUS_ROW)
   #undef TENVARO_DAE_STATUS_ROW
};

const int kDAEStatusTableSize = static_cast<int> (std::size (kDAEStatusTable));

const DAEStatusEntry* DescribeDAEStatus (int32_t status)
{
    // The cut to 16 bits lets a zero-extended 58536 find the row that holds -7000.
    const auto low16 = static_cast<int16_t> (status);
    const auto* end = kDAEStatusTable + kDAEStatusTableSize;
    const auto* found = std::find_if (kDAEStatusTable, end, [low16] (const DAEStatusEntry& e) { return e.code == low16; });
    return found == end ? nullptr : found;
}
