#pragma once

#include "abi/HostRecords.h"
#include "dsp_interface/DSIRecords.h"

#include <cstdint>

//==============================================================================
/** The DSP side's messages to the host through the callback that the group keeps.
    Each answers the callback's status, -7175 without a callback, or -7176 when the
    host gives no memory for the message.
*/

/** Tells the host that a new process DSP stands on one of its DSPs (message 13):
    the two words of the type's code description and the DSP's id.
*/
int32_t AnnounceProcessDSP (HostCallback callback, int32_t hostWord, int32_t ownerData, int32_t dspId);

/** Asks the host for the value of a card's driver type (message 15): the word the
    host leaves in the driver type's place comes back in `answer` (untouched when
    the message fails).
*/
int32_t AskDriverTypeValue (HostCallback callback, int32_t driverType, int32_t* answer);

/** A message of the DSP side whose meaning on the host's side is not known (19 and
    20 are sent so): three words and a zero word, as a block of four.
*/
int32_t SendDSPHostMessage (HostCallback callback, int16_t message, int32_t first, int32_t second, int32_t third = 0);

/** AskDriverTypeValue with the driver type of the DSP's card; answers the host's word.
    A failed message is thrown as a CEngineError.
*/
int32_t QueryDriverTypeValue (HostCallback callback, DSIDSPRecord* dsp);
