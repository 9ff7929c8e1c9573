#pragma once

#include "host_extension/HostExtension.h"

#include <cstdint>

//==============================================================================
/** One item of an item list as a view is built from it: the item's rectangle, its
    type byte (bit 7 set: the item takes no clicks) and its data, `length` bytes
    at `data` (for a described view, the text of its description).
*/
struct SViewItem
{
    static constexpr uint8_t kDisabledBit = 0x80;

    HostExt::Rect rect;
    uint8_t type;
    const uint8_t* data;
    uint8_t length;
};
