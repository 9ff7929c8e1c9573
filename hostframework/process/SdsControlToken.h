#pragma once

#include "abi/FourCharCode.h"

#include <cstddef>
#include <cstdint>

//==============================================================================
/** The automation and touch record that an instance and the host's shared-data
    service exchange: 32-bit little-endian words, four-character codes as 32-bit
    values, and a payload at byte 38 that depends on the kind:

        0 target id, 4 command, 8 kind, 12 sender, 16 class, 20 target id again,
        24 and 28 reserved (0), 32 not written, 36 length (16 bits), 38 payload.

    A token is built on the sender's stack and lives only while it is dispatched.
*/
struct SdsControlToken
{
    static constexpr std::size_t kCapacity = 64;

    static constexpr int32_t kSetValue   = FourCC ("SETV");
    static constexpr int32_t kCurrentValue = FourCC ("CURV");
    static constexpr int32_t kGetValue   = FourCC ("GETV");   ///< incoming only
    static constexpr int32_t kValue      = FourCC ("CAVL");
    static constexpr int32_t kTouch      = FourCC ("CTCH");
    static constexpr int32_t kGiac       = FourCC ("GIAC");
    static constexpr int32_t kHighlight  = FourCC ("CHIL");   ///< incoming only
    static constexpr int32_t kClass      = FourCC ("Ctrl");
    static constexpr int32_t kWindowResize = FourCC ("WNRS");
    static constexpr int32_t kProcessClass = FourCC ("Proc");
    static constexpr int32_t kSender     = 0x4447444E;        ///< "NDGD" in memory order

    static constexpr uint16_t kValueLength = 42;
    static constexpr uint16_t kTouchLength = 44;
    static constexpr uint16_t kGiacLength  = 38;
    static constexpr uint16_t kWindowResizeLength = 38;

    /** Byte offsets of the fields. */
    static constexpr std::size_t kTargetAt = 0, kCommandAt = 4, kKindAt = 8, kSenderAt = 12, kClassAt = 16,
                                 kTargetAgainAt = 20, kLengthAt = 36, kPayloadAt = 38,
                                 kHighlightValueAt = 40, kHighlightDataAt = 42, kHighlightExtraAt = 54;

    uint8_t bytes[kCapacity] {};

    /** Writes bytes 0 to 31 and the length. */
    void Init (int32_t targetId, int32_t command, int32_t kind, uint16_t length) noexcept;

    /** 'SETV'/'CAVL' and 'CURV'/'CAVL': the host value at 38. */
    static SdsControlToken MakeSetValue (int32_t value, int32_t targetId) noexcept;
    static SdsControlToken MakeCurve (int32_t value, int32_t targetId) noexcept;

    /** 'SETV'/'CTCH': the touch flag (16 bits) at 38 and the word 1 at 40. */
    static SdsControlToken MakeTouch (bool touched, int32_t targetId) noexcept;

    /** 'SETV'/'GIAC' to the name id of "Plug-Ins"; no payload. */
    static SdsControlToken MakeGiac (int32_t targetId) noexcept;

    /** 'SETV'/'WNRS' of class 'Proc' to the instance's own name id: its window
        changed size. No payload.
    */
    static SdsControlToken MakeWindowResize (int32_t instanceNameId) noexcept;

    /** The fields of a token the host hands in (at least 56 bytes). */
    static int32_t TargetOf (const uint8_t* token) noexcept;
    static int32_t CommandOf (const uint8_t* token) noexcept;
    static int32_t KindOf (const uint8_t* token) noexcept;
    static int32_t Word32At (const uint8_t* token, std::size_t offset) noexcept;
    static int16_t Word16At (const uint8_t* token, std::size_t offset) noexcept;
};
