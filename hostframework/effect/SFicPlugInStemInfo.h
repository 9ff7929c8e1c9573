#pragma once

#include <cstdint>

//==============================================================================
/** The host's record of one extra output stem: whether it is enabled, its first
    port, its stem format code and its name (zero-terminated, at most 255
    characters).
*/
struct SFicPlugInStemInfo
{
    static constexpr int kNameCapacity = 256;

    int32_t enabled;
    int32_t firstPort;
    int32_t stemFormat;
    char name[kNameCapacity];
};

static_assert (sizeof (SFicPlugInStemInfo) == 268, "stem information record");
