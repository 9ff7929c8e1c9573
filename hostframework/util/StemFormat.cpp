/*
 * Turns a stem format code into its channel count by indexing a table.
 */
#include "util/StemFormat.h"

#include "abi/EngineStatus.h"
#include "util/CEngineError.h"

#include <iterator>

namespace
{
    /** Channels per stem format code, indexed by the code. */
    constexpr int32_t kChannelsOfStemFormat[] = { 1, 2, 3, 4, 4, 5, 6, 6, 7, 7, 8 };
}

int32_t StemFormatChannelCount (int32_t stemFormat)
{
    if (stemFormat < 0 || stemFormat >= static_cast<int32_t> (std::size (kChannelsOfStemFormat)))
        throw CEngineError (kStatus_Unexpected);

    // Several codes share a count: 3 and 4 both give four channels.
    return kChannelsOfStemFormat[stemFormat];
}
