#pragma once

#include "abi/HostRecords.h"

#include <cstdint>

//==============================================================================
/** The host's plug-in spec record: 13 32-bit words that the host hands an instance
    and reads back whole. The program reads only the first three; the last five
    are 0 in a fresh record.
*/
struct SFicPlugInSpec
{
    uint32_t manufacturerId;
    uint32_t productId;
    uint32_t productWord;    ///< the word that follows the two codes
    uint32_t words[10];
};

static_assert (sizeof (SFicPlugInSpec) == 52, "the host copies the spec's 13 words");

/** The spec's word `index` (0 to 12), as the host numbers them. */
constexpr uint32_t SpecWord (const SFicPlugInSpec& spec, int index) noexcept
{
    return index == 0 ? spec.manufacturerId
         : index == 1 ? spec.productId
         : index == 2 ? spec.productWord
                      : spec.words[index - 3];
}
