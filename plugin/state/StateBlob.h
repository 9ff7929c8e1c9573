#pragma once

#include "StateElement.h"

#include <juce_core/juce_core.h>

#include <optional>

//==============================================================================
/** The binary wrapper of the saved state, used for host sessions and settings
    files alike: the four bytes "VC2!", a 32-bit little-endian length n, the
    element's text (n bytes of UTF-8 on one line, no XML declaration) and a final
    zero byte, n + 9 bytes in all.
*/
struct StateBlob
{
    /** Replaces the contents of `destination` with the blob of `element`. */
    static void write (const StateElement& element, juce::MemoryBlock& destination);

    /** The element a blob holds. Nothing when the data is 8 bytes or fewer, lacks
        the magic, gives a length of 0 or less, holds more text than largestText,
        holds text that is not valid UTF-8, or does not parse. A length beyond the
        data is read from the bytes that are there.
    */
    static std::optional<StateElement> read (const void* data, int sizeInBytes);

    static constexpr uint32_t magic = 0x21324356;   // "VC2!"

    /** The most text a blob may hold to be read. The plug-in writes about 400
        bytes (thirteen attributes, the longest values 26 characters); a hundred
        times that and more leaves room for hand-edited files and later versions,
        while a chunk or file that cannot be a state is refused before it is parsed.
    */
    static constexpr int largestText = 64 * 1024;

    /** The largest blob that can hold a readable state. */
    static constexpr int largestBlob = largestText + 9;
};
