#pragma once

#include "dsp_interface/DSIRecords.h"

#include <cstdint>

//==============================================================================
/** The access to the host's card, DSP and shell records that every DSP-side caller
    uses. In DSI mode each operation calls the library's wrapper of the same name
    and forwards its status; otherwise it reads or writes the record itself and
    answers 0. A null record answers -7053 outside DSI mode, with the out-value
    cleared.
*/

bool DsiShimIsLoaded() noexcept;

int16_t DsiShimGetDSPInfoRecord (DSIDSPRecord* dsp, DSIDSPInfo* info);
int16_t DsiShimGetDSPClientVal (DSIDSPRecord* dsp, intptr_t* value);
int16_t DsiShimSetDSPClientVal (DSIDSPRecord* dsp, intptr_t value);
int16_t DsiShimGetDSPClient (DSIDSPRecord* dsp, void** client);
int16_t DsiShimGetCardTypeFromDSP (DSIDSPRecord* dsp, int32_t* type);
int16_t DsiShimGetNextDSP (DSIDSPRecord* dsp, DSIDSPRecord** next);
int16_t DsiShimGetDSPShell (DSIDSPRecord* dsp, DSIShellRecord** shell);
int16_t DsiShimGetDSPCoreType (DSIDSPRecord* dsp, int32_t* type);

/** The card's flush location; null in DSI mode, where the library does the flushing. */
const volatile int32_t* DsiShimGetCardField9 (DSIDSPRecord* dsp);

int16_t DsiShimIsDSP321 (DSIDSPRecord* dsp, uint8_t* answer);

/** A Presto DSP: on a card of type 26; of type 28 as one of its DSPs 0 to 2; of
    type 31 as one of its DSPs 0 to 3.
*/
int16_t DsiShimIsPresto (DSIDSPRecord* dsp, uint8_t* answer);

/** On a Mux2 card: card type 25, 26, 28, 30 or 31. */
int16_t DsiShimIsMux2 (DSIDSPRecord* dsp, uint8_t* answer);

bool DsiShimIsCardType21 (DSIDSPRecord* dsp);
bool DsiShimIsCardType18 (DSIDSPRecord* dsp);

/** The host's driver type of the DSP's card; -1 for a card type without one. */
int16_t DsiShimDSPToDriverType (DSIDSPRecord* dsp, int32_t* type);

/** A new shell record; null when none could be made. `madeByLibrary` tells whether
    the library made it (DSI mode) or the module did.
*/
DSIShellRecord* DsiShimCreateShell (bool& madeByLibrary);

/** Destroys a shell the way it was made, whatever the mode is now: a shell the
    library made goes back to the library (through its entry, which answers -1 and
    keeps the shell once the library is unbound), one the module made is deleted.
*/
void DsiShimDestroyShell (DSIShellRecord* shell, bool madeByLibrary);

int16_t DsiShimSetShellID (DSIShellRecord* shell, int32_t id);
int16_t DsiShimSetShellIsStandard (DSIShellRecord* shell, uint8_t isStandard);
int16_t DsiShimSetShellMaxLocation (DSIShellRecord* shell, int32_t location);
int16_t DsiShimSetShellDSPCode (DSIShellRecord* shell, void* code);
int16_t DsiShimSetShellHostCodeHandler (DSIShellRecord* shell, DSIHostCodeHandler handler);
int16_t DsiShimShellDSPCodeIsNULL (DSIShellRecord* shell, uint8_t* answer);

//==============================================================================
/** Starts the stand-alone driver (a failure is thrown) and answers whether a card of
    `type` is present; for type 29, whether any DSP sits on a Mux2 card.
*/
bool HasCardOfType (int32_t type);

/** Whether any DSP of the host is a "321" chip. */
bool HasDSP321();

/** The first DSP of the host's list whose client is 0; null when every DSP is
    taken. A DSP list the driver cannot give is thrown.
*/
DSIDSPRecord* FirstDSPWithoutClient();

/** The first DSP of the host whose identifying values, the words 8 and 11 of its
    information record, are `dspId` and `cardId`; null when there is none.
*/
DSIDSPRecord* FindDSPByIds (int32_t dspId, int32_t cardId);
