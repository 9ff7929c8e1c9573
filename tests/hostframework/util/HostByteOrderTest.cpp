/*
 * Checks that multi-byte values are stored and loaded byte by byte in the stated order, so the
 * results don't depend on alignment. Known bytes are compared with known numbers, and a point is
 * packed and unpacked again.
 */
#include "util/HostByteOrder.h"

#include <gtest/gtest.h>

namespace
{
    TEST (HostByteOrder, TokenWordsAreLittleEndianAtAnyOffset)
    {
        uint8_t bytes[7] {};
        // The odd address bytes + 1 is deliberate: no word here is aligned, and byte 0 must stay
        // zero.
        HostByteOrder::StoreLittle32 (bytes + 1, 0x11223344u);
        HostByteOrder::StoreLittle16 (bytes + 5, 0xA1B2u);
        EXPECT_EQ (std::vector<uint8_t> (bytes, bytes + 7), (std::vector<uint8_t> { 0, 0x44, 0x33, 0x22, 0x11, 0xB2, 0xA1 }));
        EXPECT_EQ (HostByteOrder::LoadLittle32 (bytes + 1), 0x11223344u);
        EXPECT_EQ (HostByteOrder::LoadLittle16 (bytes + 5), 0xA1B2u);
    }

    TEST (HostByteOrder, ResourceNumbersAreBigEndian)
    {
        const uint8_t bytes[] = { 0x01, 0x02, 0xFF, 0xFE };
        EXPECT_EQ (HostByteOrder::LoadBig16 (bytes), 0x0102);
        EXPECT_EQ (HostByteOrder::LoadBig16 (bytes + 2), -2);
    }

    TEST (HostByteOrder, APointCarriesItsVerticalCoordinateHigh)
    {
        const HostExt::Point point { -3, 260 };
        // -3 is 0xFFFD and goes into the high half; 260 is 0x0104 and goes into the low half.
        EXPECT_EQ (HostByteOrder::PackPoint (point), static_cast<int32_t> (0xFFFD0104u));
        const auto back = HostByteOrder::UnpackPoint (HostByteOrder::PackPoint (point));
        EXPECT_EQ (back.v, -3);
        EXPECT_EQ (back.h, 260);
    }
}
