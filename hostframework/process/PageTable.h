#pragma once

#include <cstdint>
#include <optional>
#include <vector>

//==============================================================================
/** A control-surface page table of one controller type, as the plug-in's
    resource file holds it: records of big-endian 16-bit numbers {key, count,
    length n, n data}, each following the previous one's data, ended by a key of
    0 or by the end of the resource. A record for the slot count k maps a page
    and a slot of the controller to a control index.

    Reading never goes past the resource: a record whose data would run over its
    end ends the table, and a page or slot outside a record answers 0.
*/
class PageTable
{
public:
    /** `bytes` may be null (no table). */
    explicit PageTable (const std::vector<uint8_t>* bytes) noexcept : fBytes (bytes) {}

    /** The number of pages for `slotCount` slots (-1: the record's count). -1 when
        there is no record, or the slot count is 0, negative or below the key.
    */
    int32_t GetNumPages (int32_t slotCount) const;

    /** The control index at a page and a slot; -1 without a record, 0 outside it. */
    int32_t GetPageControl (int32_t slotCount, int32_t page, int32_t slot) const;

    /** Whether a record for the slot count exists (-1: whether there is a table). */
    bool HasPageTable (int32_t slotCount) const;

private:
    struct Record
    {
        int32_t key;
        int32_t count;
        const uint8_t* data;
        int32_t length;

        /** The data entry at `position`; 0 outside the record. */
        int32_t At (int64_t position) const noexcept;

        /** Slots per page for `slotCount`; 0 when the count cannot hold one key. */
        int32_t PerPage (int32_t slotCount) const noexcept;
    };

    /** The record for `slotCount`: the first one for -1, else the one with that key,
        else (when `withFallback`) the one with key 1.
    */
    std::optional<Record> Find (int32_t slotCount, bool withFallback) const;

    const std::vector<uint8_t>* fBytes;
};
