/*
 * Turns one macro list of status codes into an enum and a constant table, and looks codes up in
 * that table. The list calls the macro passed to it once per row with a name, a code and a
 * meaning; the enum keeps the first two, the table all three. A row added to the list therefore
 * reaches both, and they cannot drift apart. DescribeEngineStatus searches the table by the low 16
 * bits of its argument. The table is an inline constant and the function constexpr, so the header
 * can be included from many source files and used at compile time.
 */
#pragma once

#include <cstdint>

//==============================================================================
/** The statuses that the framework returns to the host and carries in CEngineError.

    A status is a signed 16-bit number, 0 for success; where a result is 32 bits
    wide only its low 16 bits count. Each entry names the code and says where it
    arises. The list is written once and gives both the named constants and the
    table that DescribeEngineStatus reads.
*/
#define TENVARO_ENGINE_STATUS_LIST(X) \
    X (kStatus_NoError,                      0, "success") \
    X (kStatus_Refused,                     -1, "open refused, or an unknown information code") \
    X (kStatus_NoTypeOfNumber,             -77, "no effect type with the given number") \
    X (kStatus_NotImplemented,           -7000, "operation not served by this plug-in") \
    X (kStatus_ElementNotInList,         -7001, "the element to remove is not in its list") \
    X (kStatus_GroupNotCreated,          -7003, "the process group could not be created") \
    X (kStatus_NotAvailable,             -7026, "the requested object or interface is not available") \
    X (kStatus_NoDSPSideObject,          -7027, "DSP process type without its DSP-side object") \
    X (kStatus_NullPointer,              -7053, "a required pointer is null or an object could not be allocated") \
    X (kStatus_NoDSPRecord,              -7054, "DSP shell code: no DSP record") \
    X (kStatus_TypeInfoNotAvailable,     -7055, "the requested type or type record is missing") \
    X (kStatus_ShellAlreadyLoaded,       -7059, "DSP shell code: the shell already holds code") \
    X (kStatus_LockServiceTooOld,        -7060, "the host's lock service is older than version 1") \
    X (kStatus_NoDSPCode,                -7061, "DSP shell code: no code resource") \
    X (kStatus_NoLockService,            -7075, "the host offers no lock service, or gave no lock") \
    X (kStatus_NoDSPAvailable,           -7077, "the DSP process type could not create its DSP-side process") \
    X (kStatus_NoDSPManager,             -7080, "the DSP process type could not find the DSP manager") \
    X (kStatus_UnknownMIDIConnection,    -7082, "MIDI connection chunk with an unknown connection kind") \
    X (kStatus_NoChunks,                 -7083, "chunk request on a process that has no chunks") \
    X (kStatus_InputConnected,           -7100, "the input slot is already connected") \
    X (kStatus_OutputConnected,          -7101, "the output slot is already connected") \
    X (kStatus_ConnectionNotServed,      -7102, "connection request not served by the group") \
    X (kStatus_StemInfoIndex,            -7103, "stem-information index out of range") \
    X (kStatus_StreamFormatRefused,      -7104, "connection stream format refused") \
    X (kStatus_ConnectionIndex,          -7106, "connection index outside 1..count") \
    X (kStatus_NotConnected,             -7107, "the slot to disconnect is not connected") \
    X (kStatus_NoStemFormats,            -7110, "stem formats could not be given") \
    X (kStatus_NoSuchType,               -7125, "no process type with the given id or number") \
    X (kStatus_NoSuchInstance,           -7126, "no process instance with the given id") \
    X (kStatus_DSPUserCount,             -7150, "a released DSP reported a negative user count") \
    X (kStatus_InputCountFixed,          -7152, "the input count cannot be set") \
    X (kStatus_OutputCountFixed,         -7153, "the output count cannot be set") \
    X (kStatus_ChunkNotOurs,             -7157, "chunk of another plug-in, or an unknown chunk id") \
    X (kStatus_NoHostCallback,           -7175, "host callback message without a registered callback") \
    X (kStatus_NoMessageService,         -7176, "the host's message service failed or gave nothing") \
    X (kStatus_DSPFlagNoDSP,             -7201, "DSP flag wait without a DSP") \
    X (kStatus_DSPFlagTimedOut,          -7218, "DSP flag wait timed out") \
    X (kStatus_IndexOutOfRange,          -7300, "index outside 1..count in a pointer array or control lookup, or a DSP range past index 32767") \
    X (kStatus_RequestNotServed,         -7304, "request not served by this plug-in") \
    X (kStatus_ConditionFalse,           -7400, "a required condition was false") \
    X (kStatus_Unexpected,               -7401, "unexpected exception, or a host handle could not be obtained") \
    X (kStatus_NoDSPCodeInfo,            -7433, "DSP process: code information not found") \
    X (kStatus_OutOfMemory,              -9006, "out of memory, or the render object could not be created") \
    X (kStatus_SelectorNotServed,        -9007, "routine selector not served") \
    X (kStatus_NullOutput,               -9013, "a required output argument is null") \
    X (kStatus_DefaultNotAvailable,      -9060, "older interface: default object or local block not available") \
    X (kStatus_MIDITransportTooOld,      -9145, "the host's MIDI transport interface is too old")

/** The framework's statuses by name. */
enum EngineStatus : int32_t
{
   // Drops the meaning and leaves an enumerator, so the first row becomes `kStatus_NoError = 0,`.
   // The helper macro has to exist before the list is expanded on the next line, and is undefined
   // straight after so that it does not leak into files that include this header.
   #define TENVARO_ENGINE_STATUS_ENUM(name, code, meaning) name = code,
    // A name used twice in the list would not compile, but a code used twice would: the lookup
    // would then find only the earlier row. The enumerators are unscoped and convert to int32_t
    // without a cast, so they can be returned directly as 32-bit results.
    TENVARO_ENGINE_STATUS_LIST (TENVARO_ENGINE_STATUS_ENUM)
   #undef TENVARO_ENGINE_STATUS_ENUM
};

/** One row of the status table. */
struct EngineStatusEntry
{
    // Has to lie between -32768 and 32767: the lookup compares it with a 16-bit value, so a row
    // outside that range could never be found.
    int32_t code;
    // The constant's own spelling, made from the list by the # operator, so renaming a constant
    // changes this text too. Like the meaning, it is a string literal that lives as long as the
    // program and is not to be freed.
    const char* name;
    // The list's explanation, unchanged. Some codes arise in more than one place, and their text
    // then names each of them.
    const char* meaning;
};

/** The whole table, in the order of the list above. */
inline constexpr EngineStatusEntry kEngineStatusTable[] =
{
   #define TENVARO_ENGINE_STATUS_ROW(name, code, meaning) { code, #name, meaning },
    TENVARO_ENGINE_STATUS_LIST (TENVARO_ENGINE_STATUS_ROW)
   #undef TENVARO_ENGINE_STATUS_ROW
};

/** The table row of a status, compared by its low 16 bits; null for a code the
    framework does not use.
*/
constexpr const EngineStatusEntry* DescribeEngineStatus (int32_t status) noexcept
{
    // Drops the upper half and reads the rest as signed, so it does not matter how a 16-bit status
    // was widened: 0x0000E4A8 and 0xFFFFE4A8 both become -7000. It also means that any value with
    // a zero low half, such as 0x10000, is described as success.
    const auto low16 = static_cast<int16_t> (status);

    // Goes through the rows in list order and stops at the first match. The 16-bit value is
    // widened with its sign for the comparison, so negative codes match the table's 32-bit ones.
    // The result points into the table itself, so it stays valid and the caller does not own it.
    for (const auto& entry : kEngineStatusTable)
        if (entry.code == low16)
            return &entry;

    // Callers have to test for null before reading the row: -2, for example, is in no row of the
    // list.
    return nullptr;
}
