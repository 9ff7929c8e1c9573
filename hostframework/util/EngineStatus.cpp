/*
 * Builds the engine's status rows from one list, whose identifiers also become the row names, and
 * finds a row by linear search.
 */
#include "util/EngineStatus.h"

#include <algorithm>
#include <iterator>

const EngineStatusEntry kEngineStatusTable[] =
{
   #define TENVARO_ENGINE_STATUS_ROW(name, code, meaning) { code, #name, meaning },
    TENVARO_ENGINE_STATUS_LIST (TENVARO_ENGINE_STATUS_ROW)
   #undef TENVARO_ENGINE_STATUS_ROW
};

const int kEngineStatusTableSize = static_cast<int> (std::size (kEngineStatusTable));

const EngineStatusEntry* DescribeEngineStatus (int32_t status)
{
    // Bits above the low 16 play no part: 65536 is looked up as 0.
    const auto low16 = static_cast<int16_t> (status);
    const auto* end = kEngineStatusTable + kEngineStatusTableSize;
    const auto* found = std::find_if (kEngineStatusTable, end, [low16] (const EngineStatusEntry& e) { return e.code == low16; });
    return found == end ? nullptr : found;
}
