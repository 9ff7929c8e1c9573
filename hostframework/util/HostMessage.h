#pragma once

#include "abi/HostRecords.h"

#include <cstddef>
#include <cstdint>

//==============================================================================
/** Sends a message to the host through its callback: the record goes into a host
    memory block, locked around the call and freed afterwards; what the host wrote
    into the block comes back into the record. Answers the callback's status, -7175
    without a callback, or -7176 when the host gives no memory for the block.
*/
int32_t SendHostMessage (HostCallback callback, int16_t message, void* record, std::size_t size);

template <typename Record>
int32_t SendHostMessage (HostCallback callback, int16_t message, Record& record)
{
    return SendHostMessage (callback, message, &record, sizeof (Record));
}
