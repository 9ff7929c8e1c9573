#pragma once

#include "abi/LittleEndian.h"
#include "host_extension/HostExtension.h"

#include <cstdint>
#include <cstring>

//==============================================================================
/** Every byte order the framework meets, and how a point travels in 32 bits,
    decided once:

    - Records the host engine and the plug-in exchange in memory (the automation
      tokens of the shared-data service) hold little-endian words, this machine's
      order; their fields may sit at any byte offset, so they are read and written
      byte by byte (abi/LittleEndian.h, shared with the host side).
    - Resources of the plug-in's resource file that the host does not put into its
      own order when it attaches the file (control-surface page tables among them)
      keep the file's order: big-endian, most significant byte first.
    - Dialog item lists and dialogs ('DITL', 'DLOG') reach the plug-in in this
      machine's order, as the host's resource service hands them over; their
      16-bit fields are read as they lie (LoadNative16, LoadNativeRect).
    - A host point passed as one 32-bit value carries its vertical coordinate in the
      high 16 bits and its horizontal one in the low 16 bits, the order of the two
      fields in HostExt::Point.
*/
namespace HostByteOrder
{
    /** A signed 16-bit number of a resource, most significant byte first. */
    inline int16_t LoadBig16 (const uint8_t* at) noexcept
    {
        return static_cast<int16_t> ((at[0] << 8) | at[1]);
    }

    /** A signed 16-bit number in this machine's order, at any byte offset. */
    inline int16_t LoadNative16 (const uint8_t* at) noexcept
    {
        int16_t value;
        std::memcpy (&value, at, sizeof (value));
        return value;
    }

    /** A rect of four such numbers: top, left, bottom, right. */
    inline HostExt::Rect LoadNativeRect (const uint8_t* at) noexcept
    {
        return { LoadNative16 (at), LoadNative16 (at + 2), LoadNative16 (at + 4), LoadNative16 (at + 6) };
    }

    inline int32_t PackPoint (HostExt::Point point) noexcept
    {
        return static_cast<int32_t> ((uint32_t { static_cast<uint16_t> (point.v) } << 16) | static_cast<uint16_t> (point.h));
    }

    inline HostExt::Point UnpackPoint (int32_t packed) noexcept
    {
        const auto bits = static_cast<uint32_t> (packed);
        return { static_cast<int16_t> (bits >> 16), static_cast<int16_t> (bits & 0xFFFFu) };
    }
}
