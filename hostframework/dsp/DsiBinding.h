#pragma once

#include "dsp_interface/DSIRunTimeEntries.h"

#include <cstdint>

//==============================================================================
/** The run-time binding of the host's DSP interface library "DSI.dll".

    LoadDSILibrary binds the library's run-time entries by their export names and
    decides, once, whether the card services go through them (DSI mode) or read
    the host's card, DSP and shell records directly. Each wrapper below calls its
    entry with the same arguments and answers the entry's status, or -1 when the
    entry is not bound; three of them do more (see their comments).
*/

/** Loads the library and binds its entries. -7053 when it is not there, or when its
    last entry is missing (nothing is used then). With every entry bound, DSI mode
    is switched on unless a card of type 18 is present, or the driver's status when
    it cannot look (DSI mode stays off). Answers 0 otherwise.
*/
int16_t LoadDSILibrary();

/** Frees the library when loaded; the wrappers then answer -1 and DSI mode is off. */
void UnloadDSILibrary();

/** Whether the card services go through the library's entries. */
bool IsDSIModeOn() noexcept;

/** Throws a non-zero status as a CEngineError. */
void ThrowIfNonZero (int16_t status);

/** The number of run-time entries, and their export names in binding order. */
constexpr int32_t kDSIEntryCount = 43;
const char* GetDSIEntryName (int32_t index) noexcept;

/** Whether the entry at `index` is bound. */
bool IsDSIEntryBound (int32_t index) noexcept;

//==============================================================================
/** The wrappers, one per entry. With its entry unbound:
    - DsiDoHostCommandOnEmptyHostPort waits for host bit 2 and then sends the
      command, answering the first non-zero status;
    - DsiDoHostCommandWithDataList sends the words before the command (dataFirst
      set) or after it, then reads readCount words, each step through the
      single-word wrappers with the long timeout; the first non-zero status ends it.
*/
#define TENVARO_DECLARE_DSI_WRAPPER(name, exportName, params, args) int16_t name params;
TENVARO_FOR_EACH_DSI_ENTRY (TENVARO_DECLARE_DSI_WRAPPER)
#undef TENVARO_DECLARE_DSI_WRAPPER

/** Waits for the host flag of a one-bit mask (1, 2, 4, 8, 16 or 32, which are the
    host bits 2, 1, 0, 7, 8 and 9); -1 for any other mask or an unbound wait entry.
*/
int16_t DsiWaitHostFlag (DSIDSPRecord* dsp, int32_t flagMask);

/** The timeout, in the library's units, of a single host-port step, and of a whole
    array of words.
*/
constexpr int32_t kDSILongTimeout = 1000000000;
constexpr int32_t kDSIArrayTimeout = 2000000000;
