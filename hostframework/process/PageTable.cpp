/*
 * Looks up pages and slots in a packed sequence of big-endian records. Each public call first has
 * Find walk the records from the start, then computes on the one found. A record with key 1 can
 * stand in for slot counts that have none of their own, with several of its entries making up one
 * page.
 */
#include "process/PageTable.h"

#include "util/HostByteOrder.h"

#include <algorithm>

namespace
{
    constexpr std::size_t kHeaderBytes = 6;
}

int32_t PageTable::Record::At (int64_t position) const noexcept
{
    if (position < 0 || position >= length)
        return 0;

    return HostByteOrder::LoadBig16 (data + 2 * position);
}

int32_t PageTable::Record::PerPage (int32_t slotCount) const noexcept
{
    // A record of key 1 asked for 8 slots gives 8 groups per page; an exact match gives 1.
    return key > 0 && slotCount >= key ? slotCount / key : 0;
}

std::optional<PageTable::Record> PageTable::Find (int32_t slotCount, bool withFallback) const
{
    if (fBytes == nullptr)
        return std::nullopt;

    std::optional<Record> fallback;
    std::size_t position = 0;
    const auto size = fBytes->size();
    const auto* bytes = fBytes->data();

    while (position + kHeaderBytes <= size)
    {
        const Record record { HostByteOrder::LoadBig16 (bytes + position), HostByteOrder::LoadBig16 (bytes + position + 2),
                              bytes + position + kHeaderBytes, HostByteOrder::LoadBig16 (bytes + position + 4) };

        // The negative length is ruled out before the conversion to size_t, which would turn it
        // into a huge number.
        if (record.key == 0 || record.length < 0 || position + kHeaderBytes + 2 * std::size_t (record.length) > size)
            break;

        if (slotCount == -1 || record.key == slotCount)
            return record;

        // The fallback is only remembered, since an exact match further on takes precedence.
        if (record.key == 1 && ! fallback)
            fallback = record;

        position += kHeaderBytes + 2 * std::size_t (record.length);
    }

    return withFallback ? fallback : std::nullopt;
}

int32_t PageTable::GetNumPages (int32_t slotCount) const
{
    const auto record = Find (slotCount, true);

    if (! record)
        return -1;

    if (slotCount == -1)
        return record->count;

    const auto perPage = record->PerPage (slotCount);

    if (perPage == 0 || record->count < 0)
        return -1;

    // Rounds up so that a partly filled last page counts: 10 groups at 4 per page give (10 + 3) /
    // 4 = 3 pages.
    return (record->count + perPage - 1) / perPage;
}

int32_t PageTable::GetPageControl (int32_t slotCount, int32_t page, int32_t slot) const
{
    const auto record = Find (slotCount, true);

    if (! record)
        return -1;

    if (page < 0 || slot < 0)
        return 0;

    if (slotCount == -1)
        return page < record->count && slot < record->key ? record->At (int64_t { record->key } * page + slot) : 0;

    // 64-bit arithmetic keeps a large page number from overflowing the products below.
    const int64_t perPage = record->PerPage (slotCount);
    // The last page may be short: with key 1, 10 groups and 4 per page, page 2 has min(10 - 8, 4)
    // = 2 left, so slot 1 reads entry 9 and slot 2 answers 0.
    const auto remaining = std::min<int64_t> (record->count - perPage * page, perPage);

    if (remaining <= 0 || slot >= record->key * remaining)
        return 0;

    return record->At (record->key * (perPage * page) + slot);
}

bool PageTable::HasPageTable (int32_t slotCount) const
{
    if (slotCount == -1)
        return fBytes != nullptr;

    return Find (slotCount, false).has_value();
}
