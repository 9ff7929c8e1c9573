#pragma once

#include "dsp_interface/DSIRecords.h"

#include <cstdint>

//==============================================================================
/** Stand-in for the part of the host's DSP interface library "DSI.dll" that the
    module imports by name: the stand-alone driver, the card, DSP and shell lists,
    resetting a DSP and loading a shell onto it, and the shell services that the
    host's DSP selectors reach.

    Simulated over the records that DSPInterfaceSimulation sets up (none unless a
    test adds them, as on a host without DSP hardware): the lists, a standard shell
    list, the DSP's shell and client after a load, and a log of the calls, each with
    a status a test may set. A DSP's host port is a block of registers
    (DSIHostPort.h) that a test reads and scripts.

    The library's run-time entries (DSIRunTimeEntries.h) are absent unless a test
    installs them: "DSI.dll" is then in the Win32 module table, as on a host with
    the card software installed.
*/

/** Starts the host's stand-alone DSP driver; 0 when it runs. */
extern "C" int16_t _InitSADriver();

/** The first card, DSP or standard shell of the host's lists (null when there is none). */
extern "C" int16_t _GetCardList (DSICardRecord** first);
extern "C" int16_t _GetDSPList (DSIDSPRecord** first);
extern "C" int16_t _GetShellList (DSIShellRecord** first);

/** Stops the DSP and clears its memory. */
extern "C" int16_t _ResetDSP (DSIDSPRecord* dsp);

/** Puts `shell` (a shell or the standard shell list) onto the DSP, with `client` as
    the DSP's client.
*/
extern "C" int16_t _DsiLoadShell (DSIDSPRecord* dsp, DSIShellRecord* shell, void* client);

/** The shell services, each on a DSP record, in the order of the host's DSP
    selectors 256 to 273: X (name, parameters, arguments).
*/
#define TENVARO_FOR_EACH_SHELL_SERVICE(X) \
    X (GetXWord,            (DSIDSPRecord* dsp, int32_t address, int32_t* value),               (dsp, address, value)) \
    X (GetYWord,            (DSIDSPRecord* dsp, int32_t address, int32_t* value),               (dsp, address, value)) \
    X (GetPWord,            (DSIDSPRecord* dsp, int32_t address, int32_t* value),               (dsp, address, value)) \
    X (ChangeXBits,         (DSIDSPRecord* dsp, int32_t address, int32_t mask, int32_t bits),   (dsp, address, mask, bits)) \
    X (ChangeYBits,         (DSIDSPRecord* dsp, int32_t address, int32_t mask, int32_t bits),   (dsp, address, mask, bits)) \
    X (ChangePBits,         (DSIDSPRecord* dsp, int32_t address, int32_t mask, int32_t bits),   (dsp, address, mask, bits)) \
    X (Execute,             (DSIDSPRecord* dsp, int32_t address),                               (dsp, address)) \
    X (SetLeftRightBit,     (DSIDSPRecord* dsp, int32_t on),                                    (dsp, on)) \
    X (GetControlLatch,     (DSIDSPRecord* dsp, int32_t* value),                                (dsp, value)) \
    X (SetControlLatch,     (DSIDSPRecord* dsp, int32_t value),                                 (dsp, value)) \
    X (InitShell,           (DSIDSPRecord* dsp),                                                (dsp)) \
    X (StartShell,          (DSIDSPRecord* dsp),                                                (dsp)) \
    X (PauseShell,          (DSIDSPRecord* dsp),                                                (dsp)) \
    X (ResumeShell,         (DSIDSPRecord* dsp),                                                (dsp)) \
    X (SetInputDelay,       (DSIDSPRecord* dsp, int32_t samples),                               (dsp, samples)) \
    X (SetOutputDelay,      (DSIDSPRecord* dsp, int32_t samples),                               (dsp, samples)) \
    X (UpdateDSPPeripheral, (DSIDSPRecord* dsp, int32_t what, int32_t value),                   (dsp, what, value)) \
    X (GetDSPCodeInfo,      (DSIDSPRecord* dsp, unsigned char* codeName),                       (dsp, codeName))

/** The first of the host's DSP selectors; the services above follow in order. */
constexpr int32_t kFirstDSPSelector = 256;

#define TENVARO_DECLARE_SHELL_SERVICE(name, params, args) extern "C" int16_t _S##name params;
TENVARO_FOR_EACH_SHELL_SERVICE (TENVARO_DECLARE_SHELL_SERVICE)
#undef TENVARO_DECLARE_SHELL_SERVICE
