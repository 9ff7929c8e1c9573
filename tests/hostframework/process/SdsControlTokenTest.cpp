/*
 * Checks the byte layout of shared-data control tokens in both directions. Each builder's result
 * is compared with bytes put together by hand, so a mistake in the token class cannot hide in the
 * expected value, and the field readers are then run on a built token.
 */
#include "process/SdsControlToken.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    using Bytes = std::vector<uint8_t>;

    // The length must stay within the token's byte array.
    Bytes bytesOf (const SdsControlToken& token, std::size_t length)
    {
        return Bytes (token.bytes, token.bytes + length);
    }

    TEST (SdsControlToken, EachBuilderWritesItsExactBytes)
    {
        // Target 0x01020304: little-endian words, codes as 32-bit values.
        const Bytes target { 0x04, 0x03, 0x02, 0x01 };
        const auto header = [&target] (Bytes command, Bytes kind, uint8_t length)
        {
            Bytes bytes = target;
            bytes.insert (bytes.end(), command.begin(), command.end());
            bytes.insert (bytes.end(), kind.begin(), kind.end());
            bytes.insert (bytes.end(), { 'N', 'D', 'G', 'D', 'l', 'r', 't', 'C' });
            bytes.insert (bytes.end(), target.begin(), target.end());
            bytes.insert (bytes.end(), 12, 0);
            // The head is 38 bytes: 24 of target, codes and repeated target, 12 zeros and this
            // 16-bit length. The length counts the head too, so a 4-byte value gives 42, a 6-byte
            // touch 44 and an empty payload 38.
            bytes.insert (bytes.end(), { length, 0 });
            return bytes;
        };

        // The codes look reversed because the low byte comes first: SETV is stored as V, T, E, S.
        const Bytes setv { 'V', 'T', 'E', 'S' }, curv { 'V', 'R', 'U', 'C' };
        const Bytes cavl { 'L', 'V', 'A', 'C' }, ctch { 'H', 'C', 'T', 'C' }, giac { 'C', 'A', 'I', 'G' };

        struct Case { SdsControlToken token; Bytes expected; };
        const Case cases[] =
        {
            { SdsControlToken::MakeCurve (-2, 0x01020304),       header (curv, cavl, 42) },
            { SdsControlToken::MakeSetValue (0x7FFFFFFF, 0x01020304), header (setv, cavl, 42) },
            { SdsControlToken::MakeTouch (true, 0x01020304),     header (setv, ctch, 44) },
            { SdsControlToken::MakeTouch (false, 0x01020304),    header (setv, ctch, 44) },
            { SdsControlToken::MakeGiac (0x01020304),            header (setv, giac, 38) },
        };
        // Matched to the cases by position. The value -2 becomes FE FF FF FF, and touch on and off
        // differ only in the first byte.
        const Bytes payloads[] = { { 0xFE, 0xFF, 0xFF, 0xFF }, { 0xFF, 0xFF, 0xFF, 0x7F }, { 1, 0, 1, 0, 0, 0 },
                                   { 0, 0, 1, 0, 0, 0 }, {} };

        for (std::size_t i = 0; i < std::size (cases); ++i)
        {
            auto expected = cases[i].expected;
            expected.insert (expected.end(), payloads[i].begin(), payloads[i].end());
            EXPECT_EQ (bytesOf (cases[i].token, expected.size()), expected) << i;
        }
    }

    TEST (SdsControlToken, FieldsOfAnIncomingTokenAreReadAtAnyOffset)
    {
        const auto token = SdsControlToken::MakeCurve (-123456, 77);
        EXPECT_EQ (SdsControlToken::TargetOf (token.bytes), 77);
        EXPECT_EQ (SdsControlToken::CommandOf (token.bytes), SdsControlToken::kCurrentValue);
        EXPECT_EQ (SdsControlToken::KindOf (token.bytes), SdsControlToken::kValue);
        // The payload starts at byte 38, which is no multiple of 4, and the negative value shows
        // that the sign survives the reading.
        EXPECT_EQ (SdsControlToken::Word32At (token.bytes, SdsControlToken::kPayloadAt), -123456);
        EXPECT_EQ (SdsControlToken::Word16At (token.bytes, SdsControlToken::kLengthAt), 42);
    }
}
