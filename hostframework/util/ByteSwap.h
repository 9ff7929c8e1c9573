#pragma once

#include <cstdint>
#include <utility>

//==============================================================================
/** Byte-order reversal for values that cross between the host's big-endian records
    and this machine.
*/
constexpr uint32_t ByteSwap32 (uint32_t x) noexcept
{
    return (x >> 24) | ((x >> 8) & 0x0000FF00u) | ((x << 8) & 0x00FF0000u) | (x << 24);
}

constexpr uint64_t ByteSwap64 (uint64_t x) noexcept
{
    return (uint64_t { ByteSwap32 (static_cast<uint32_t> (x)) } << 32) | ByteSwap32 (static_cast<uint32_t> (x >> 32));
}

static_assert (ByteSwap32 (0x01020304u) == 0x04030201u, "");
static_assert (ByteSwap64 (0x0102030405060708ull) == 0x0807060504030201ull, "");

/** Reverses the bytes from `begin` up to `end` in place, swapping from both ends inward. */
inline void ReverseBytes (uint8_t* begin, uint8_t* end) noexcept
{
    while (begin != end && begin != --end)
        std::swap (*begin++, *end);
}
