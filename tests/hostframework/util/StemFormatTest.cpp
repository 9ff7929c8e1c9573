#include "util/StemFormat.h"

#include "util/CEngineError.h"

#include <gtest/gtest.h>

namespace
{
    TEST (StemFormat, ChannelCountsOfEveryCode)
    {
        const int32_t channels[] = { 1, 2, 3, 4, 4, 5, 6, 6, 7, 7, 8 };

        for (int32_t code = 0; code <= 10; ++code)
            EXPECT_EQ (StemFormatChannelCount (code), channels[code]) << code;
    }

    TEST (StemFormat, UnknownCodesThrow)
    {
        for (const int32_t code : { -1, 11, INT32_MIN, INT32_MAX })
        {
            try
            {
                StemFormatChannelCount (code);
                ADD_FAILURE() << code;
            }
            catch (const CEngineError& error)
            {
                EXPECT_EQ (error.GetStatus(), -7401);
            }
        }
    }
}
