#pragma once

#include <cstdint>

//==============================================================================
/** Little-endian words at any byte offset, read and written byte by byte: the
    order of the records the host engine and the plug-in exchange in memory. The
    rest of the byte orders the framework meets are in util/HostByteOrder.h; these
    are here so that the host side, which sees only the shared contract, reads
    chunk headers the same way.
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
}
