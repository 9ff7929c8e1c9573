#pragma once

#include "abi/HostRecords.h"

#include <cstdint>
#include <cstring>
#include <vector>

//==============================================================================
/** The host's callback as the DSP tests see it: it notes each message with the
    three words of its block, and answers 0.
*/
namespace RecordingHostCallback
{
    /** Each message so far: its number, then its three words. */
    inline std::vector<std::vector<int32_t>> messages;

    inline int16_t Record (int16_t message, ComponentRecord*, HostExt::Handle block)
    {
        std::vector<int32_t> words { message, 0, 0, 0 };
        std::memcpy (&words[1], *block, 12);
        messages.push_back (words);
        return 0;
    }
}
