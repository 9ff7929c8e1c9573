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

int32_t SendDSPHostMessage13 (HostCallback callback, int32_t first, int32_t second, int32_t third)
{
    SWords<3> record { { first, second, third } };
    return SendHostMessage (callback, 13, record);
}

int32_t SendDSPHostMessage15 (HostCallback callback, int32_t value, int32_t* answer)
{
    SWords<2> record { { value, 0 } };
    const auto status = SendHostMessage (callback, 15, record);

    if (status == 0 && answer != nullptr)
        *answer = record.words[1];

    return status;
}

int32_t SendDSPHostMessage19 (HostCallback callback, int32_t first, int32_t second, int32_t third)
{
    SWords<4> record { { first, second, third, 0 } };
    return SendHostMessage (callback, 19, record);
}

int32_t SendDSPHostMessage20 (HostCallback callback, int32_t first, int32_t second)
{
    SWords<4> record { { first, second, 0, 0 } };
    return SendHostMessage (callback, 20, record);
}

int32_t QueryDriverTypeValue (HostCallback callback, DSIDSPRecord* dsp)
{
    int32_t driverType = 0;
    DsiShimDSPToDriverType (dsp, &driverType);
    int32_t answer = 0;

    if (const auto status = SendDSPHostMessage15 (callback, driverType, &answer); status != 0)
        throw CEngineError (status);

    return answer;
}
