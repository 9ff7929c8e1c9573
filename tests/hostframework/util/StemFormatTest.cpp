/*
 * Checks StemFormatChannelCount in both directions: codes 0 to 10 must give as many channels as
 * their table row names speakers, and codes outside that range must throw a CEngineError with
 * status -7401.
 */
#include "util/StemFormat.h"

#include "util/CEngineError.h"

#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>

namespace
{
    /** Each code's channel count, counted from the speakers of the layout the code
        stands for.
    */
    TEST (StemFormat, ChannelCountsOfEveryCode)
    {
        const struct { int32_t code; const char* layout; const char* speakers; } formats[] =
        {
            { 0,  "mono",     "C" },
            { 1,  "stereo",   "L R" },
            { 2,  "LCR",      "L C R" },
            { 3,  "LCRS",     "L C R S" },
            { 4,  "quad",     "L R Ls Rs" },
            { 5,  "5.0",      "L C R Ls Rs" },
            { 6,  "5.1",      "L C R Ls Rs LFE" },
            { 7,  "6.0",      "L C R Ls Cs Rs" },
            { 8,  "6.1",      "L C R Ls Cs Rs LFE" },
            { 9,  "7.0 SDDS", "L Lc C Rc R Ls Rs" },
            { 10, "7.1 SDDS", "L Lc C Rc R Ls Rs LFE" },
        };

        for (const auto& format : formats)
        {
            std::istringstream speakers (format.speakers);
            // Stream iterators split the text at blanks, so the distance between them is the
            // number of names: "L C R Ls Rs LFE" gives 6. A name with a blank inside would count
            // twice.
            const auto count = std::distance (std::istream_iterator<std::string> (speakers), std::istream_iterator<std::string>());
            EXPECT_EQ (StemFormatChannelCount (format.code), count) << format.code << " (" << format.layout << ")";
        }
    }

    TEST (StemFormat, UnknownCodesThrow)
    {
        for (const int32_t code : { -1, 11, INT32_MIN, INT32_MAX })
        {
            try
            {
                StemFormatChannelCount (code);
                // Reached only when the call returned instead of throwing. ADD_FAILURE does not
                // end the test, so the remaining codes are still tried.
                ADD_FAILURE() << code;
            }
            catch (const CEngineError& error)
            {
                EXPECT_EQ (error.GetStatus(), -7401);
            }
        }
    }
}
