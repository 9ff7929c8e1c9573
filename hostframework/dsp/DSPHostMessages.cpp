/*
 * Packs 32-bit words into fixed-size blocks and sends them through the host callback under a
 * message number. The query for a DSP record first derives the driver type, then goes through the
 * plain driver-type query, which reads the host's reply out of the block it sent.
 */
#include "dsp/DSPHostMessages.h"

#include "dsp/DsiShim.h"
#include "util/CEngineError.h"
#include "util/HostMessage.h"

namespace
{
    template <std::size_t Count>
    struct SWords
    {
        int32_t words[Count];
    };

    static_assert (sizeof (SWords<3>) == 12 && sizeof (SWords<2>) == 8 && sizeof (SWords<4>) == 16, "message blocks");
}

int32_t AnnounceProcessDSP (HostCallback callback, int32_t hostWord, int32_t ownerData, int32_t dspId)
{
    constexpr int16_t kMessage = 13;
    SWords<3> record { { hostWord, ownerData, dspId } };
    return SendHostMessage (callback, kMessage, record);
}

int32_t AskDriverTypeValue (HostCallback callback, int32_t driverType, int32_t* answer)
{
    constexpr int16_t kMessage = 15;
    SWords<2> record { { driverType, 0 } };
    const auto status = SendHostMessage (callback, kMessage, record);

    // The reply takes the place of word 1, which went out as 0, so it is copied out only after
    // status 0; a null `answer` drops it.
    if (status == 0 && answer != nullptr)
        *answer = record.words[1];

    return status;
}

int32_t SendDSPHostMessage (HostCallback callback, int16_t message, int32_t first, int32_t second, int32_t third)
{
    SWords<4> record { { first, second, third, 0 } };
    return SendHostMessage (callback, message, record);
}

int32_t QueryDriverTypeValue (HostCallback callback, DSIDSPRecord* dsp)
{
    int32_t driverType = 0;
    // Outside DSI mode a card type with no known driver type gives -1, which is sent to the host
    // as it stands.
    DsiShimDSPToDriverType (dsp, &driverType);
    int32_t answer = 0;

    if (const auto status = AskDriverTypeValue (callback, driverType, &answer); status != 0)
        throw CEngineError (status);

    return answer;
}
