#pragma once

#include "host_extension/HostExtension.h"

#include <cstdint>

//==============================================================================
/** Every byte order the framework meets, and how a point travels in 32 bits,
    decided once:

    - Records the host engine and the plug-in exchange in memory (the automation
      tokens of the shared-data service) hold little-endian words, this machine's
      order; their fields may sit at any byte offset, so they are read and written
      byte by byte.
    - Resources of the plug-in's resource file that the host does not put into its
      own order when it attaches the file (control-surface page tables among them)
      keep the file's order: big-endian, most significant byte first.
    - A host point passed as one 32-bit value carries its vertical coordinate in the
      high 16 bits and its horizontal one in the low 16 bits, the order of the two
      fields in HostExt::Point.
*/
namespace HostByteOrder
{
    inline void StoreLittle16 (uint8_t* at, uint16_t value) noexcept
    {
        at[0] = static_cast<uint8_t> (value);
        at[1] = static_cast<uint8_t> (value >> 8);
    }

    inline void StoreLittle32 (uint8_t* at, uint32_t value) noexcept
    {
        StoreLittle16 (at, static_cast<uint16_t> (value));
        StoreLittle16 (at + 2, static_cast<uint16_t> (value >> 16));
    }

    inline uint16_t LoadLittle16 (const uint8_t* at) noexcept
    {
        return static_cast<uint16_t> (at[0] | (at[1] << 8));
    }

    inline uint32_t LoadLittle32 (const uint8_t* at) noexcept
    {
        return LoadLittle16 (at) | (uint32_t { LoadLittle16 (at + 2) } << 16);
    }

    /** A signed 16-bit number of a resource, most significant byte first. */
    inline int16_t LoadBig16 (const uint8_t* at) noexcept
    {
        return static_cast<int16_t> ((at[0] << 8) | at[1]);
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
