#pragma once

#include <cstdint>
#include <string>

//==============================================================================
/** One unit prefix a continuous control may show and read ("k" for 1000). */
struct SPrefixEntry
{
    const char* text;
    double multiplier;
};

/** A control's prefixes, sorted by rising multiplier; [begin, end), empty when both are null. */
struct SPrefixTable
{
    const SPrefixEntry* begin = nullptr;
    const SPrefixEntry* end = nullptr;

    bool IsEmpty() const noexcept { return begin == end; }
};

/** The text of a number with `precision` decimals, a prefix and a unit, in at most
    `maxLength` characters.

    The prefix is the table's first entry, or a later one whose multiplier is still
    smaller than the number's magnitude (0 and an empty table use no prefix). While
    the text is too long, decimals are dropped; then the first form that fits is
    taken: (with `withSpace`) number, blank, prefix, unit; number, prefix, unit;
    number, prefix. When none fits the number becomes "*" and the same forms are
    tried; the last resort is "*" alone. A negative number that would print as
    zero prints as zero without a sign.
*/
std::string FormatValue (double number, int32_t precision, const std::string& unit, int32_t maxLength,
                         SPrefixTable prefixes, bool withSpace);

/** Reads typed text: a number, then at most one word, which is `defaultWord` when
    there is none. A word that ends with the unit loses that ending; what remains is
    the prefix, which must be empty without a table, or match one entry's text
    exactly. Answers the number times the prefix's multiplier.

    Throws kStatus_Unexpected (-7401) for text that does not start with a number, a
    third word, or an unknown prefix.
*/
double ParseValue (const char* text, const std::string& unit, SPrefixTable prefixes, const char* defaultWord);
