/*
 * Reads a dialog's rect and item list id from its resource. ReadDialogRecord refuses short data
 * and rects whose sides are reversed or too long, and GetFrame relies on that when it narrows the
 * lengths.
 */
#include "views/controls/DialogRecord.h"

#include "abi/FourCharCode.h"
#include "util/ErrorChecks.h"
#include "util/HostByteOrder.h"
#include "util/PlugInResourceFile.h"

#include <limits>

namespace
{
    constexpr uint32_t kDialogType = static_cast<uint32_t> (FourCC ("DLOG"));

    constexpr std::size_t kItemListIdOffset = 18;
    constexpr std::size_t kRecordBytes = 20;

    /** Whether `low` to `high` is a length that a frame's 16-bit field can hold. */
    bool isFrameSpan (int16_t low, int16_t high)
    {
        // Widened before subtracting: -20000 to 20000 spans 40000, which is refused here but would
        // wrap in 16 bits.
        const auto span = int32_t { high } - low;
        return span >= 0 && span <= std::numeric_limits<int16_t>::max();
    }
}

HostExt::Rect SDialogRecord::GetFrame() const noexcept
{
    // Moves the rect to the origin: top 40, left 60, bottom 240, right 360 becomes 0, 0, 200, 300.
    return { 0, 0, static_cast<int16_t> (rect.bottom - rect.top), static_cast<int16_t> (rect.right - rect.left) };
}

SDialogRecord ReadDialogRecord (const uint8_t* bytes, std::size_t size)
{
    ThrowIfFalse (bytes != nullptr && size >= kRecordBytes ? 1 : 0);

    SDialogRecord record;
    record.rect = HostByteOrder::LoadNativeRect (bytes);
    record.itemListId = HostByteOrder::LoadNative16 (bytes + kItemListIdOffset);

    ThrowIfFalse (isFrameSpan (record.rect.top, record.rect.bottom) && isFrameSpan (record.rect.left, record.rect.right) ? 1 : 0);
    return record;
}

SDialogRecord LoadDialogRecord (int16_t id)
{
    const auto bytes = CopyPlugInResource (kDialogType, id);
    ThrowIfNull (bytes ? &*bytes : nullptr);
    return ReadDialogRecord (bytes->data(), bytes->size());
}
