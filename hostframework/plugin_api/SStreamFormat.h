#pragma once

#include <cstddef>
#include <cstdint>

//==============================================================================
/** The stream format of a connection, as the host engine lays it out: four 16-bit
    words and the sample rate in Hz. The first word belongs to the host; the
    framework neither reads nor writes it.
*/
struct SStreamFormat
{
    int16_t first;
    int16_t second;
    int16_t third;
    int16_t fourth;
    float sampleRate;
};

static_assert (sizeof (SStreamFormat) == 12, "the host's 12-byte stream format");
static_assert (offsetof (SStreamFormat, second) == 2 && offsetof (SStreamFormat, sampleRate) == 8,
               "the host's field offsets");
