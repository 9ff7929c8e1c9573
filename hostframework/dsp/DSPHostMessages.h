#pragma once

#include "abi/HostRecords.h"
#include "dsp_interface/DSIRecords.h"

#include <cstdint>

//==============================================================================
/** The DSP side's messages to the host through the callback that the group keeps.
    Each answers the callback's status, -7175 without a callback, or -7176 when the
    host gives no memory for the message.
*/

/** Message 13: three words. */
int32_t SendDSPHostMessage13 (HostCallback callback, int32_t first, int32_t second, int32_t third);

/** Message 15: one word in; the word the host leaves in its place comes back in
    `answer` (untouched when the message fails).
*/
int32_t SendDSPHostMessage15 (HostCallback callback, int32_t value, int32_t* answer);

/** Message 19: three words and a zero word. */
int32_t SendDSPHostMessage19 (HostCallback callback, int32_t first, int32_t second, int32_t third);

/** Message 20: two words and two zero words. */
int32_t SendDSPHostMessage20 (HostCallback callback, int32_t first, int32_t second);

/** Message 15 with the driver type of the DSP's card; answers the host's word.
    A failed message is thrown as a CEngineError.
*/
int32_t QueryDriverTypeValue (HostCallback callback, DSIDSPRecord* dsp);
