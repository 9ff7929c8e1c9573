#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

//==============================================================================
namespace DOA
{
    /** A 16-byte interface identifier, laid out as a COM GUID: a 32-bit, two 16-bit
        little-endian fields, then 8 bytes. Identifiers are equal when all 16 bytes are.
    */
    struct InterfaceId
    {
        uint32_t data1;
        uint16_t data2;
        uint16_t data3;
        uint8_t data4[8];
    };

    static_assert (sizeof (InterfaceId) == 16, "the host passes identifiers by their bytes");
    static_assert (offsetof (InterfaceId, data2) == 4 && offsetof (InterfaceId, data3) == 6
                    && offsetof (InterfaceId, data4) == 8, "GUID field offsets");

    inline bool IsEqualId (const InterfaceId& a, const InterfaceId& b) noexcept
    {
        return std::memcmp (&a, &b, sizeof (InterfaceId)) == 0;
    }

    /** The identifier of the unknown interface itself, {00000000-0000-0000-C000-000000000046}. */
    constexpr InterfaceId IID_IUnknown { 0x00000000, 0x0000, 0x0000, { 0xC0, 0, 0, 0, 0, 0, 0, 0x46 } };

    /** The COM statuses of the object model. */
    constexpr int32_t kNoError     = 0;
    constexpr int32_t kNoInterface = static_cast<int32_t> (0x80004002u);   ///< the interface is not supported
    constexpr int32_t kNullPointer = static_cast<int32_t> (0x80004003u);   ///< the caller gave no place for the answer
}
