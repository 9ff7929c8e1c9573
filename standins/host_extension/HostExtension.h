#pragma once

#include <cstdint>

//==============================================================================
/** Stand-in for the host extension library (HostExt.dll), which the framework
    imports by ordinal only.

    Each function below is named by the role the framework gives that ordinal, and
    HostExt::Ordinal lists the ordinals so that a test can follow the order of calls.

    Simulated: number and text conversions, the keyboard map, the tick counter,
    the 32-byte host block, the two error queries, and a small heap of relocatable
    memory handles with their lock and purge state.

    Not simulated: drawing, resources, menus, text editing and everything else the
    library offers. An operation on a handle the heap does not know does nothing
    and sets the memory error to kHandleUnknown.
*/
namespace HostExt
{
    /** The ordinals behind the functions below. */
    enum Ordinal : int32_t
    {
        kOrdinalLockHandle        = 248,
        kOrdinalDisposeHandle     = 250,
        kOrdinalGetKeys           = 305,
        kOrdinalNewHandle         = 387,
        kOrdinalNumberToText      = 389,
        kOrdinalMoveHandleHigh    = 465,
        kOrdinalGetHandleState    = 582,
        kOrdinalMemoryError       = 586,
        kOrdinalHandleNoPurge     = 649,
        kOrdinalResourceError     = 719,
        kOrdinalIsHandleValid     = 982,
        kOrdinalSetHandleState    = 983,
        kOrdinalReleaseHandle     = 985,
        kOrdinalFixedToDouble     = 1244,
        kOrdinalLockHandleData    = 5001,
        kOrdinalUnlockHandleData  = 5002,
        kOrdinalGetHostBlock32    = 6500,
        kOrdinalTickCount64       = 6526,
        kOrdinalTextToPString     = 7186
    };

    /** A relocatable host memory block: a pointer to the block's master pointer. */
    using Handle = char**;

    /** Memory error of an operation on a handle the host does not know. */
    constexpr int16_t kHandleUnknown = -109;

    /** Memory error of a handle that could not be allocated. */
    constexpr int16_t kHandleNotAllocated = -108;

    /** Handle state bits as GetHandleState reports them. */
    constexpr int32_t kHandleStateLocked    = 0x80;
    constexpr int32_t kHandleStatePurgeable = 0x40;

    //==============================================================================
    /** Writes the decimal text of `number` as a length-prefixed string into `text`,
        which must hold 12 bytes.
    */
    void NumberToText (int32_t number, unsigned char* text);

    /** Turns a zero-terminated text of at most 255 characters into a length-prefixed
        string in place; a longer text is cut to 255 characters.
    */
    void TextToPString (char* text);

    /** The value of a 16.16 fixed-point number. */
    double FixedToDouble (int32_t value);

    /** Copies the 128-bit keyboard map: bit (code & 7) of byte (code >> 3) is set
        while the key with that code is down.
    */
    void GetKeys (uint8_t keyMap[16]);

    /** The host's 64-bit tick counter. */
    uint64_t TickCount64();

    /** Points to a 32-byte block that the host keeps. */
    const uint8_t* GetHostBlock32();

    /** The result of the last resource operation, 0 when it succeeded. */
    int16_t ResourceError();

    /** The result of the last memory operation, 0 when it succeeded. */
    int16_t MemoryError();

    //==============================================================================
    /** Allocates a block of `size` bytes; null when that fails or `size` is negative. */
    Handle NewHandle (int32_t size);
    void DisposeHandle (Handle handle);
    void HandleNoPurge (Handle handle);
    void MoveHandleHigh (Handle handle);
    void LockHandle (Handle handle);
    void GetHandleState (Handle handle, int32_t* state);
    void SetHandleState (Handle handle, int32_t state);

    /** Locks the block and answers its address (null for an unknown handle). */
    void* LockHandleData (Handle handle);
    void UnlockHandleData (Handle handle);

    /** 1 when the handle is one the host allocated and has not disposed of. */
    uint8_t IsHandleValid (Handle handle);

    /** Gives up the caller's claim on the block: the host disposes of it. */
    void ReleaseHandle (Handle handle);
}
