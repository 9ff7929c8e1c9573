#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

//==============================================================================
/** A string the host hands in for an answer: room for `capacity` characters and a
    terminator in `text`.
*/
struct SPlugInText
{
    int32_t capacity;
    char* text;
};

static_assert (offsetof (SPlugInText, text) == sizeof (char*) && sizeof (SPlugInText) == 2 * sizeof (char*),
               "the host's text record: a 32-bit capacity, then the text in a pointer-sized slot");

/** Writes `value`, cut to the text's capacity; nothing for a null text or buffer. */
void CopyToPlugInText (SPlugInText* out, const std::string& value);

//==============================================================================
/** The variants of one name, each held in 63 characters, in the order they were
    added; the host picks the one that fits its string.
*/
class CPlugInNameList
{
public:
    static constexpr std::size_t kVariantCapacity = 63;

    void Add (const std::string& variant);

    /** Empties `out`, then copies the variants in turn (each cut to the capacity)
        and stops at the first one shorter than the capacity; when none is, the
        last one copied stands. An empty list leaves `out` empty.
    */
    void PickInto (SPlugInText* out) const;

private:
    std::vector<std::string> fVariants;
};
