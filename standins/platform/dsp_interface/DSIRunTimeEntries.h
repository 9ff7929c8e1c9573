/*
 * Keeps one table of DSP library entries as a macro list, so that types, name lookups and
 * forwarding code can be produced from the same rows and cannot drift apart. A user defines a
 * four-argument macro, passes it to the list and gets one expansion per row, in row order, so
 * moving a row also moves what is generated from it. The number after "@" in an export name is the
 * argument bytes of a 32-bit standard call, four per parameter here, even for a uint8_t: seven
 * parameters give "@28". A changed parameter list therefore needs a matching export name.
 */
#pragma once

#include "dsp_interface/DSIRecords.h"
#include "win32_module/Win32Module.h"

#include <cstdint>

//==============================================================================
/** The entries of the host's DSP interface library "DSI.dll" that a module binds at
    run time, by their decorated export names, in the order the module binds them.
    Each is a standard-call function that answers a 16-bit status, 0 for success.

    X (wrapper name, export name, parameters, arguments)
*/
#define TENVARO_FOR_EACH_DSI_ENTRY(X) \
    X (DsiIsDSP321,                     "_DsiIsDSP321@8",                     (DSIDSPRecord* dsp, uint8_t* answer), (dsp, answer)) \
    X (DsiGetDSPCardIndex,              "_DsiGetDSPCardIndex@8",              (DSIDSPRecord* dsp, int32_t* index), (dsp, index)) \
    X (DsiIsPresto,                     "_DsiIsPresto@8",                     (DSIDSPRecord* dsp, uint8_t* answer), (dsp, answer)) \
    X (DsiIsMux2,                       "_DsiIsMux2@8",                       (DSIDSPRecord* dsp, uint8_t* answer), (dsp, answer)) \
    X (DsiGetCardTypeFromDSP,           "_DsiGetCardTypeFromDSP@8",           (DSIDSPRecord* dsp, int32_t* type), (dsp, type)) \
    X (DsiDSPToDriverType,              "_DsiDSPToDriverType@8",              (DSIDSPRecord* dsp, int32_t* type), (dsp, type)) \
    X (DsiGetNextDSP,                   "_DsiGetNextDSP@8",                   (DSIDSPRecord* dsp, DSIDSPRecord** next), (dsp, next)) \
    X (DsiGetDSPClient,                 "_DsiGetDSPClient@8",                 (DSIDSPRecord* dsp, void** client), (dsp, client)) \
    X (DsiGetDSPClientVal,              "_DsiGetDSPClientVal@8",              (DSIDSPRecord* dsp, intptr_t* value), (dsp, value)) \
    X (DsiSetDSPClientVal,              "_DsiSetDSPClientVal@8",              (DSIDSPRecord* dsp, intptr_t value), (dsp, value)) \
    X (DsiGetDSPShell,                  "_DsiGetDSPShell@8",                  (DSIDSPRecord* dsp, DSIShellRecord** shell), (dsp, shell)) \
    X (DsiGetDSPInfoRecord,             "_DsiGetDSPInfoRecord@8",             (DSIDSPRecord* dsp, DSIDSPInfo* info), (dsp, info)) \
    X (DsiGetDSPCoreType,               "_DsiGetDSPCoreType@8",               (DSIDSPRecord* dsp, int32_t* type), (dsp, type)) \
    X (DsiGetNextCard,                  "_DsiGetNextCard@8",                  (DSICardRecord* card, DSICardRecord** next), (card, next)) \
    X (DsiGetCardClient,                "_DsiGetCardClient@8",                (DSICardRecord* card, void** client), (card, client)) \
    X (DsiSetCardClient,                "_DsiSetCardClient@8",                (DSICardRecord* card, void* client), (card, client)) \
    X (DsiGetCardClientVal,             "_DsiGetCardClientVal@8",             (DSICardRecord* card, intptr_t* value), (card, value)) \
    X (DsiSetCardClientVal,             "_DsiSetCardClientVal@8",             (DSICardRecord* card, intptr_t value), (card, value)) \
    X (DsiGetCardType,                  "_DsiGetCardType@8",                  (DSICardRecord* card, int32_t* type), (card, type)) \
    X (DsiGetFirstDSPOnCard,            "_DsiGetFirstDSPOnCard@8",            (DSICardRecord* card, DSIDSPRecord** dsp), (card, dsp)) \
    X (DsiGetNumDSPsOnCard,             "_DsiGetNumDSPsOnCard@8",             (DSICardRecord* card, int32_t* count), (card, count)) \
    X (DsiIsCardMux2,                   "_DsiIsCardMux2@8",                   (DSICardRecord* card, uint8_t* answer), (card, answer)) \
    X (DsiDoHostCommand,                "_DsiDoHostCommand@12",               (DSIDSPRecord* dsp, int32_t command, int32_t timeout), (dsp, command, timeout)) \
    X (DsiDoHostCommandOnEmptyHostPort, "_DsiDoHostCommandOnEmptyHostPort@12", (DSIDSPRecord* dsp, int32_t command, int32_t timeout), (dsp, command, timeout)) \
    X (DsiDoHostCommandWithDataList,    "_DsiDoHostCommandWithDataList@28",   (DSIDSPRecord* dsp, int32_t command, uint8_t dataFirst, int32_t readCount, int32_t* readBuffer, int32_t sendCount, const int32_t* sendData), (dsp, command, dataFirst, readCount, readBuffer, sendCount, sendData)) \
    X (DsiWaitHostBit,                  "_DsiWaitHostBit@16",                 (DSIDSPRecord* dsp, int32_t bit, int32_t value, int32_t timeout), (dsp, bit, value, timeout)) \
    X (DsiSendLo24of32,                 "_DsiSendLo24of32@12",                (DSIDSPRecord* dsp, int32_t value, int32_t timeout), (dsp, value, timeout)) \
    X (DsiGetLo24ofS32,                 "_DsiGetLo24ofS32@12",                (DSIDSPRecord* dsp, int32_t* value, int32_t timeout), (dsp, value, timeout)) \
    X (DsiSendLo24of32Check,            "_DsiSendLo24of32Check@16",           (DSIDSPRecord* dsp, const int32_t* values, int32_t count, int32_t timeout), (dsp, values, count, timeout)) \
    X (DsiGetLo24ofS32Check,            "_DsiGetLo24ofS32Check@16",           (DSIDSPRecord* dsp, int32_t* values, int32_t count, int32_t timeout), (dsp, values, count, timeout)) \
    X (DsiSetHostBit,                   "_DsiSetHostBit@12",                  (DSIDSPRecord* dsp, int32_t bit, int32_t on), (dsp, bit, on)) \
    X (DsiGetHostBit,                   "_DsiGetHostBit@12",                  (DSIDSPRecord* dsp, int32_t bit, uint8_t* value), (dsp, bit, value)) \
    X (DsiCreateShell,                  "_DsiCreateShell@4",                  (DSIShellRecord** shell), (shell)) \
    X (DsiDestroyShell,                 "_DsiDestroyShell@4",                 (DSIShellRecord* shell), (shell)) \
    X (DsiGetShellClient,               "_DsiGetShellClient@8",               (DSIShellRecord* shell, void** client), (shell, client)) \
    X (DsiGetShellClientVal,            "_DsiGetShellClientVal@8",            (DSIShellRecord* shell, intptr_t* value), (shell, value)) \
    X (DsiSetShellID,                   "_DsiSetShellID@8",                   (DSIShellRecord* shell, int32_t id), (shell, id)) \
    X (DsiGetShellID,                   "_DsiGetShellID@8",                   (DSIShellRecord* shell, int32_t* id), (shell, id)) \
    X (DsiSetShellIsStandard,           "_DsiSetShellIsStandard@8",           (DSIShellRecord* shell, uint8_t isStandard), (shell, isStandard)) \
    X (DsiSetShellMaxLocation,          "_DsiSetShellMaxLocation@8",          (DSIShellRecord* shell, int32_t location), (shell, location)) \
    X (DsiSetShellDSPCode,              "_DsiSetShellDSPCode@8",              (DSIShellRecord* shell, void* code), (shell, code)) \
    X (DsiShellDSPCodeIsNULL,           "_DsiShellDSPCodeIsNULL@8",           (DSIShellRecord* shell, uint8_t* answer), (shell, answer)) \
    X (DsiSetShellHostCodeHandler,      "_DsiSetShellHostCodeHandler@8",      (DSIShellRecord* shell, DSIHostCodeHandler handler), (shell, handler))

/** The function type of each entry: DsiIsDSP321Proc and so on. */
#define TENVARO_DECLARE_DSI_ENTRY_TYPE(name, exportName, params, args) \
    using name##Proc = int16_t (TENVARO_STDCALL*) params;
// The first row becomes "using DsiIsDSP321Proc = int16_t (TENVARO_STDCALL*) (DSIDSPRecord* dsp,
// uint8_t* answer);". The parameter list carries its own parentheses, so its commas do not split
// the macro argument and it drops straight in behind the pointer declarator. The export name and
// the argument list go unused in this expansion. The helper macro supplies the semicolon, which is
// why none follows here, and it must stay defined until this line because the list is expanded
// only at this point. The list itself remains defined for code that includes this header. These
// are pointer types, so a variable of one can hold null for an entry that was not found.
TENVARO_FOR_EACH_DSI_ENTRY (TENVARO_DECLARE_DSI_ENTRY_TYPE)
#undef TENVARO_DECLARE_DSI_ENTRY_TYPE

/** The library's file name. */
inline constexpr char kDSILibraryName[] = "DSI.dll";
