#pragma once

#include <cstdint>

//==============================================================================
/** The statuses that the framework returns to the host and carries in CDAEError.

    A status is a signed 16-bit number, 0 for success; where a result is 32 bits
    wide only its low 16 bits count. Each entry names the code and says where it
    arises. The list is written once and gives both the named constants and the
    table that DescribeDAEStatus reads.
*/
#define TENVARO_DAE_STATUS_LIST(X) \
    X (kDAE_NoError,                      0, "success") \
    X (kDAE_Refused,                     -1, "open refused, or an unknown information code") \
    X (kDAE_NotImplemented,           -7000, "operation not served by this plug-in") \
    X (kDAE_ElementNotInList,         -7001, "the element to remove is not in its list") \
    X (kDAE_GroupNotCreated,          -7003, "the process group could not be created") \
    X (kDAE_NotAvailable,             -7026, "the requested object or interface is not available") \
    X (kDAE_NoDSPSideObject,          -7027, "DSP process type without its DSP-side object") \
    X (kDAE_NullPointer,              -7053, "a required pointer is null or an object could not be allocated") \
    X (kDAE_NoDSPRecord,              -7054, "DSP shell code: no DSP record") \
    X (kDAE_TypeInfoNotAvailable,     -7055, "the requested type or type record is missing") \
    X (kDAE_ShellAlreadyLoaded,       -7059, "DSP shell code: the shell already holds code") \
    X (kDAE_LockServiceTooOld,        -7060, "the host's lock service is older than version 1") \
    X (kDAE_NoDSPCode,                -7061, "DSP shell code: no code resource") \
    X (kDAE_NoLockService,            -7075, "the host offers no lock service, or gave no lock") \
    X (kDAE_NoDSPAvailable,           -7077, "the DSP process type could not create its DSP-side process") \
    X (kDAE_NoDSPManager,             -7080, "the DSP process type could not find the DSP manager") \
    X (kDAE_UnknownMIDIConnection,    -7082, "MIDI connection chunk with an unknown connection kind") \
    X (kDAE_NoChunks,                 -7083, "chunk request on a process that has no chunks") \
    X (kDAE_InputConnected,           -7100, "the input slot is already connected") \
    X (kDAE_OutputConnected,          -7101, "the output slot is already connected") \
    X (kDAE_ConnectionNotServed,      -7102, "connection request not served by the group") \
    X (kDAE_StemInfoIndex,            -7103, "stem-information index out of range") \
    X (kDAE_StreamFormatRefused,      -7104, "connection stream format refused") \
    X (kDAE_ConnectionIndex,          -7106, "connection index outside 1..count") \
    X (kDAE_NotConnected,             -7107, "the slot to disconnect is not connected") \
    X (kDAE_NoStemFormats,            -7110, "stem formats could not be given") \
    X (kDAE_NoSuchType,               -7125, "no process type with the given id or number") \
    X (kDAE_NoSuchInstance,           -7126, "no process instance with the given id") \
    X (kDAE_DSPUserCount,             -7150, "a released DSP reported a negative user count") \
    X (kDAE_InputCountFixed,          -7152, "the input count cannot be set") \
    X (kDAE_OutputCountFixed,         -7153, "the output count cannot be set") \
    X (kDAE_ChunkNotOurs,             -7157, "chunk of another plug-in, or an unknown chunk id") \
    X (kDAE_NoHostCallback,           -7175, "host callback message without a registered callback") \
    X (kDAE_NoMessageService,         -7176, "the host's message service failed or gave nothing") \
    X (kDAE_DSPFlagNoDSP,             -7201, "DSP flag wait without a DSP") \
    X (kDAE_DSPFlagTimedOut,          -7218, "DSP flag wait timed out") \
    X (kDAE_IndexOutOfRange,          -7300, "index outside 1..count in a pointer array or control lookup") \
    X (kDAE_RequestNotServed,         -7304, "request not served by this plug-in") \
    X (kDAE_ConditionFalse,           -7400, "a required condition was false") \
    X (kDAE_Unexpected,               -7401, "unexpected exception, or a host handle could not be obtained") \
    X (kDAE_NoDSPCodeInfo,            -7433, "DSP process: code information not found") \
    X (kDAE_OutOfMemory,              -9006, "out of memory, or the render object could not be created") \
    X (kDAE_SelectorNotServed,        -9007, "routine selector not served") \
    X (kDAE_NullOutput,               -9013, "a required output argument is null") \
    X (kDAE_DefaultNotAvailable,      -9060, "older interface: default object or local block not available") \
    X (kDAE_MIDITransportTooOld,      -9145, "the host's MIDI transport interface is too old")

/** The framework's statuses by name. */
enum DAEStatus : int32_t
{
   #define TENVARO_DAE_STATUS_ENUM(name, code, meaning) name = code,
    TENVARO_DAE_STATUS_LIST (TENVARO_DAE_STATUS_ENUM)
   #undef TENVARO_DAE_STATUS_ENUM
};

/** One row of the status table. */
struct DAEStatusEntry
{
    int32_t code;
    const char* name;
    const char* meaning;
};

/** The whole table, in the order of the list above. */
extern const DAEStatusEntry kDAEStatusTable[];
extern const int kDAEStatusTableSize;

/** The table row of a status, compared by its low 16 bits; null for a code the
    framework does not use.
*/
const DAEStatusEntry* DescribeDAEStatus (int32_t status);
