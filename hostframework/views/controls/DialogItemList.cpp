/*
 * Decodes a dialog item list into one struct per record, refusing malformed input by throwing.
 * LoadDialogItemList fetches the resource and passes its bytes to ReadDialogItemList, which walks
 * the records and checks that each header and its data lie inside the list before readItem decodes
 * them.
 */
#include "views/controls/DialogItemList.h"

#include "abi/FourCharCode.h"
#include "util/ErrorChecks.h"
#include "util/HostByteOrder.h"
#include "util/PlugInResourceFile.h"

namespace
{
    constexpr uint32_t kItemListType = static_cast<uint32_t> (FourCC ("DITL"));

    constexpr std::size_t kCountBytes = 2;
    constexpr std::size_t kRectOffset = 4;
    constexpr std::size_t kTypeOffset = 12;
    constexpr std::size_t kLengthOffset = 13;
    constexpr std::size_t kHeaderBytes = 14;

    constexpr uint8_t kNotClickable = 0x80;
    constexpr uint8_t kKindMask = 0x7C;
    constexpr uint8_t kControlKindMask = 0x03;

    bool isKnownKind (uint8_t kind)
    {
        for (const auto known : { kDialogItemPlain, kDialogItemControl, kDialogItemStaticText,
                                  kDialogItemEditText, kDialogItemIcon, kDialogItemPicture })
            if (kind == known)
                return true;

        return false;
    }

    bool hasResourceId (const SDialogItem& item)
    {
        return item.kind == kDialogItemIcon || item.kind == kDialogItemPicture
            || (item.kind == kDialogItemControl && item.controlKind == kDialogControlResource);
    }

    void refuseUnless (bool condition)
    {
        ThrowIfFalse (condition ? 1 : 0);
    }

    /** The record at `record`, whose header and data the caller has found inside the list. */
    SDialogItem readItem (const uint8_t* record, std::size_t length)
    {
        const auto type = record[kTypeOffset];

        SDialogItem item;
        item.type = type;
        // A type byte of 0x87 splits into kind 4 (a control), control kind 3 (a resource) and a
        // set top bit, so not clickable.
        item.kind = static_cast<EDialogItemKind> (type & kKindMask);
        refuseUnless (isKnownKind (item.kind));

        if (item.kind == kDialogItemControl)
            item.controlKind = static_cast<EDialogControlKind> (type & kControlKindMask);

        item.isClickable = (type & kNotClickable) == 0;
        item.rect = HostByteOrder::LoadNativeRect (record + kRectOffset);

        const auto* data = record + kHeaderBytes;
        item.text.assign (reinterpret_cast<const char*> (data), length);

        if (hasResourceId (item))
        {
            // The id occupies the first two data bytes, so shorter data would make the load run
            // past the record.
            refuseUnless (length >= 2);
            item.resourceId = HostByteOrder::LoadNative16 (data);
        }

        return item;
    }
}

std::vector<SDialogItem> ReadDialogItemList (const uint8_t* bytes, std::size_t size)
{
    refuseUnless (bytes != nullptr && size >= kCountBytes);

    const auto count = HostByteOrder::LoadNative16 (bytes);
    // The count is one less than the number of records: -1 is an empty list, 0 holds one record.
    refuseUnless (count >= -1);

    std::vector<SDialogItem> items;
    std::size_t position = kCountBytes;

    for (int32_t index = 0; index <= count; ++index)
    {
        // Written as a subtraction from size, which cannot wrap because position never exceeds
        // size.
        refuseUnless (size - position >= kHeaderBytes);
        const std::size_t length = bytes[position + kLengthOffset];
        refuseUnless (size - position - kHeaderBytes >= length);

        items.push_back (readItem (bytes + position, length));
        // Records start on even offsets: 5 data bytes take 14 + 5 + 1 = 20.
        position += kHeaderBytes + length + length % 2;

        // The last record may lack its pad byte; pulling position back to size keeps the next
        // subtraction from wrapping.
        if (position > size)
            position = size;
    }

    return items;
}

std::vector<SDialogItem> LoadDialogItemList (int16_t id)
{
    const auto bytes = CopyPlugInResource (kItemListType, id);
    // An absent resource throws here, while a present but empty one passes and is refused by the
    // size check in ReadDialogItemList.
    ThrowIfNull (bytes ? &*bytes : nullptr);
    return ReadDialogItemList (bytes->data(), bytes->size());
}
