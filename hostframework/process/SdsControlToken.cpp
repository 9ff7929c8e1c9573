/*
 * Builds the records sent to the host's shared-data service and reads fields out of incoming ones.
 * The Make functions start from a zeroed token, let Init lay down the common header, and then
 * store any payload or changed header word, so Init has to come first. Numbers are stored and
 * loaded at byte offsets in little-endian order, which also suits the payload at 38, an offset
 * that is not a multiple of 4.
 */
#include "process/SdsControlToken.h"

#include "util/HostByteOrder.h"

#include <iterator>

using namespace HostByteOrder;

void SdsControlToken::Init (int32_t targetId, int32_t command, int32_t kind, uint16_t length) noexcept
{
    const int32_t header[] = { targetId, command, kind, kSender, kClass, targetId, 0, 0 };

    // The eight words fill bytes 0 to 31; bytes 32 to 35 keep the zeros of the token's
    // initializer.
    for (std::size_t i = 0; i < std::size (header); ++i)
        StoreLittle32 (bytes + 4 * i, static_cast<uint32_t> (header[i]));

    StoreLittle16 (bytes + kLengthAt, length);
}

namespace
{
    /** A 'CAVL' token of `command`, the host value in its payload. */
    SdsControlToken makeValueToken (int32_t command, int32_t value, int32_t targetId) noexcept
    {
        SdsControlToken token;
        // The length counts from byte 0: 38 bytes before the payload plus a 4-byte value make 42.
        token.Init (targetId, command, SdsControlToken::kValue, SdsControlToken::kValueLength);
        StoreLittle32 (token.bytes + SdsControlToken::kPayloadAt, static_cast<uint32_t> (value));
        return token;
    }
}

SdsControlToken SdsControlToken::MakeSetValue (int32_t value, int32_t targetId) noexcept
{
    return makeValueToken (kSetValue, value, targetId);
}

SdsControlToken SdsControlToken::MakeCurve (int32_t value, int32_t targetId) noexcept
{
    return makeValueToken (kCurrentValue, value, targetId);
}

SdsControlToken SdsControlToken::MakeTouch (bool touched, int32_t targetId) noexcept
{
    SdsControlToken token;
    token.Init (targetId, kSetValue, kTouch, kTouchLength);
    StoreLittle16 (token.bytes + kPayloadAt, touched ? 1 : 0);
    // The flag takes 2 bytes, so this word runs from 40 up to the length of 44; it is 1 for a
    // release too.
    StoreLittle32 (token.bytes + kPayloadAt + 2, 1);
    return token;
}

SdsControlToken SdsControlToken::MakeGiac (int32_t targetId) noexcept
{
    SdsControlToken token;
    token.Init (targetId, kSetValue, kGiac, kGiacLength);
    return token;
}

SdsControlToken SdsControlToken::MakeWindowResize (int32_t instanceNameId) noexcept
{
    SdsControlToken token;
    token.Init (instanceNameId, kSetValue, kWindowResize, kWindowResizeLength);
    // Init has just stored kClass here, so this store must follow it.
    StoreLittle32 (token.bytes + kClassAt, static_cast<uint32_t> (kProcessClass));
    return token;
}

int32_t SdsControlToken::TargetOf (const uint8_t* token) noexcept   { return Word32At (token, kTargetAt); }
int32_t SdsControlToken::CommandOf (const uint8_t* token) noexcept  { return Word32At (token, kCommandAt); }
int32_t SdsControlToken::KindOf (const uint8_t* token) noexcept     { return Word32At (token, kKindAt); }

// Nothing checks the offset: the caller keeps offset + 4 within the token.
int32_t SdsControlToken::Word32At (const uint8_t* token, std::size_t offset) noexcept
{
    return static_cast<int32_t> (LoadLittle32 (token + offset));
}

// The signed result makes stored bytes FF FF read as -1.
int16_t SdsControlToken::Word16At (const uint8_t* token, std::size_t offset) noexcept
{
    return static_cast<int16_t> (LoadLittle16 (token + offset));
}
