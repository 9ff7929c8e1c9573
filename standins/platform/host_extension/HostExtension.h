#pragma once

#include <cstddef>
#include <cstdint>

//==============================================================================
/** Stand-in for the host extension library (HostExt.dll), which the framework
    imports by ordinal only.

    Each function below is named by the role the framework gives that ordinal, and
    HostExt::Ordinal lists the ordinals so that a test can follow the order of calls.

    Simulated: number and text conversions, the keyboard map, the tick counter,
    the 32-byte host block, the two error queries, and a small heap of relocatable
    memory handles with their lock and purge state.

    Simulated too: the resource files that HostExtensionSimulation registered (by
    path; a file's resources may also be kept beside it, in the file of the same
    path with ".rsr" appended): building a file record, opening, closing and choosing the
    current resource file, and attaching a file with a byte-order callback, which
    the stand-in calls at once for every resource of the file. The host's own
    resource file (kHostResourceFile) is open from the start and current. And the
    event poll, which always answers that no event is waiting.

    Simulated as well: reading the resources of the current resource file by type
    and name (the name compared without regard to case, as the host does) or by
    index, their names, and releasing them; and the 32-bit tick count, which runs
    on the same clock as the 64-bit one.

    Simulated too: reading a resource by id and detaching it from its file, and
    drawing a picture, which the stand-in only records (HostExtensionSimulation).
    Drawing and events: HostDrawing.h; native controls and icons: HostControls.h;
    text editing: HostTextEdit.h. Not simulated: menus and everything else the
    library offers. An operation on a handle the heap does not know does
    nothing and sets the memory error to kHandleUnknown.
*/
namespace HostExt
{
    /** The ordinals behind the functions below. */
    enum Ordinal : int32_t
    {
        kOrdinalCloseResFile      = 229,
        kOrdinalCurResFile        = 238,
        kOrdinalDetachResource    = 242,
        kOrdinalLockHandle        = 248,
        kOrdinalDisposeHandle     = 250,
        kOrdinalDrawPicture       = 259,
        kOrdinalGetResource       = 290,
        kOrdinalGetNamedResource  = 291,
        kOrdinalCountResources    = 292,
        kOrdinalGetIndResource    = 293,
        kOrdinalGetResourceInfo   = 294,
        kOrdinalGetIndString      = 302,
        kOrdinalReleaseResource   = 455,
        kOrdinalGetHandleSize     = 458,
        kOrdinalTickCount         = 521,
        kOrdinalGetNextEvent      = 267,
        kOrdinalGetKeys           = 305,
        kOrdinalNewHandle         = 387,
        kOrdinalNumberToText      = 389,
        kOrdinalMoveHandleHigh    = 465,
        kOrdinalUseResFile        = 532,
        kOrdinalGetHandleState    = 582,
        kOrdinalMemoryError       = 586,
        kOrdinalHandleNoPurge     = 649,
        kOrdinalResourceError     = 719,
        kOrdinalMakeFileSpec      = 955,
        kOrdinalOpenResFile       = 961,
        kOrdinalIsHandleValid     = 982,
        kOrdinalSetHandleState    = 983,
        kOrdinalReleaseHandle     = 985,
        kOrdinalFixedToDouble     = 1244,
        kOrdinalLockHandleData    = 5001,
        kOrdinalUnlockHandleData  = 5002,
        kOrdinalGetHostBlock32    = 6500,
        kOrdinalTickCount64       = 6526,
        kOrdinalAttachResourceFile = 6562,
        kOrdinalDetachResourceFile = 6563,
        kOrdinalTextToPString     = 7186,
        kOrdinalGetTypedResource  = 6570,
        kOrdinalDebugText         = 7050
    };

    /** A relocatable host memory block: a pointer to the block's master pointer. */
    using Handle = char**;

    /** Memory error of an operation on a handle the host does not know. */
    constexpr int16_t kHandleUnknown = -109;

    /** Memory error of a handle that could not be allocated. */
    constexpr int16_t kHandleNotAllocated = -108;

    /** Resource error of a file the host cannot find. */
    constexpr int16_t kFileNotFound = -43;

    /** Resource error of a lookup that found no such resource. */
    constexpr int16_t kResourceNotFound = -192;

    /** Resource error of a reference that names no open resource file. */
    constexpr int16_t kResourceFileNotOpen = -193;

    /** The reference of the host's own resource file, open and current from the start. */
    constexpr int16_t kHostResourceFile = 1;

    /** Handle state bits as GetHandleState reports them. */
    constexpr int32_t kHandleStateLocked    = 0x80;
    constexpr int32_t kHandleStatePurgeable = 0x40;

    //==============================================================================
    /** A point of the host's drawing plane (vertical first). */
    struct Point
    {
        int16_t v;
        int16_t h;
    };

    /** A rectangle of the host's drawing plane. */
    struct Rect
    {
        int16_t top;
        int16_t left;
        int16_t bottom;
        int16_t right;
    };

   #pragma pack (push, 2)
    /** The host's event record: 16 bytes, laid out as the host reads them. */
    struct EventRecord
    {
        uint16_t what;
        uint32_t message;
        uint32_t when;
        Point where;
        uint16_t modifiers;
    };

    /** The host's file record: volume, parent directory, and the file name
        as a length-prefixed string; 262 bytes.
    */
    struct FSSpec
    {
        int16_t vRefNum;
        int32_t parID;
        unsigned char name[256];
    };
   #pragma pack (pop)

    static_assert (sizeof (Point) == 4 && sizeof (Rect) == 8, "host drawing records");
    static_assert (sizeof (EventRecord) == 16 && offsetof (EventRecord, where) == 10, "host event record");
    static_assert (sizeof (FSSpec) == 262 && offsetof (FSSpec, parID) == 2 && offsetof (FSSpec, name) == 6,
                   "host file record");

    /** A drawing port of the host. */
    struct GrafPort;
    using GrafPtr = GrafPort*;

    /** The byte-order callback of a resource file: the file, the resource type, the
        size of the resource's data in bytes, and the data, which it may change in
        place. Answers 1 when it changed the resource, 0 when it left it alone.
    */
    using ResourceSwapProc = int32_t (*) (int16_t file, uint32_t type, int32_t size, void* data);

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

    /** The host's tick count: the low 32 bits of the same counter. */
    uint32_t TickCount();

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

    //==============================================================================
    /** Attaches the resource file at `path`, whose resources the host will put into
        its byte order through `swapper`; kFileNotFound when there is no such file.
    */
    int16_t AttachResourceFile (const char* path, ResourceSwapProc swapper);

    /** Detaches the file attached above; kFileNotFound when it is not attached. */
    int16_t DetachResourceFile (const char* path);

    /** Fills `spec` for the file named by the length-prefixed `name`; kFileNotFound,
        with `spec` filled all the same, when there is no such file.
    */
    int16_t MakeFileSpec (int16_t volume, int32_t directory, const unsigned char* name, FSSpec* spec);

    /** Opens the resources of the file `spec` names and answers the file's reference,
        or -1 (with ResourceError() set) when it cannot.
    */
    int16_t OpenResFile (const FSSpec* spec, int8_t permission);

    void CloseResFile (int16_t file);

    /** The resource file that lookups search first. */
    int16_t CurResFile();

    /** Makes an open resource file current; an unknown reference changes nothing. */
    void UseResFile (int16_t file);

    //==============================================================================
    /** A copy of the first resource of `type` in the current resource file whose name
        equals the length-prefixed `name` without regard to case; null when none.
        The copy is the caller's until ReleaseResource.
    */
    Handle GetNamedResource (uint32_t type, const unsigned char* name);

    /** How many resources of `type` the current resource file holds. */
    int16_t CountResources (uint32_t type);

    /** A copy of the resource of `type` at the 1-based `index` of the current file;
        null outside 1..CountResources.
    */
    Handle GetIndResource (uint32_t type, int16_t index);

    /** A copy of the resource of a named type ("DSPCODE") with `id` in the current
        resource file, as module resources are typed; null when there is none.
        Resources of four-character types are read by GetResource.
    */
    Handle GetTypedResource (const char* typeName, int16_t id);

    /** The id, type and length-prefixed name (256 bytes) of a resource read above;
        each out-argument may be null.
    */
    void GetResourceInfo (Handle resource, int16_t* id, uint32_t* type, unsigned char* name);

    void ReleaseResource (Handle resource);

    /** A copy of the resource of `type` and `id` in the current resource file; null,
        with the resource error set to kResourceNotFound, when there is none. The
        copy is the caller's until ReleaseResource.
    */
    Handle GetResource (uint32_t type, int16_t id);

    /** Turns a resource read above into a plain handle of the caller's, which
        ReleaseResource no longer reaches and DisposeHandle disposes of.
    */
    void DetachResource (Handle resource);

    /** Draws the picture held in `picture` scaled into `frame`. */
    void DrawPicture (Handle picture, const Rect* frame);

    /** The string at the 1-based `index` of the string list 'STR#' `listId` of the
        current resource file, length-prefixed into `text` (256 bytes); an empty
        string when there is no such list or string. The list is a 16-bit count
        (most significant byte first) and that many length-prefixed strings.
    */
    void GetIndString (unsigned char* text, int16_t listId, int16_t index);

    /** The size in bytes of a block; 0 for an unknown handle. */
    int32_t GetHandleSize (Handle handle);

    //==============================================================================
    /** Writes a length-prefixed text to the host's debug output. */
    void DebugText (const unsigned char* text);

    //==============================================================================
    /** Lets the host handle its pending events; answers whether an event of the
        `mask` kinds was taken into `event`.
    */
    bool GetNextEvent (uint16_t mask, EventRecord* event);
}
