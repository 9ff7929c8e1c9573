#pragma once

#include <cstdint>
#include <string>

//==============================================================================
/** Length-prefixed strings, the host's form of text: byte 0 holds the length n
    (0..255), bytes 1..n the characters, with no terminator.

    A limit given to these functions is the largest length the destination may
    reach; it is never more than 255, and a negative limit counts as 0.
*/

constexpr int32_t kPStringMaxLength = 255;

/** Copies into a 32-byte destination: the length byte and at most 31 characters. */
void PStringCopy31 (const unsigned char* source, unsigned char* destination);

/** Copies into a 64-byte destination: the length byte and at most 63 characters. */
void PStringCopy63 (const unsigned char* source, unsigned char* destination);

/** Copies the whole string (length + 1 bytes). */
void PStringCopy (const unsigned char* source, unsigned char* destination);

/** Appends `source` to `destination`, cut so that the destination does not grow past
    `maxLength`; a destination already longer than that is left as it is. Answers
    the position after the destination's last character.
*/
unsigned char* PStringAppend (int32_t maxLength, const unsigned char* source, unsigned char* destination);

/** Two nulls are equal, a null and a string are not; otherwise equal lengths and bytes. */
bool PStringEqual (const unsigned char* a, const unsigned char* b);

/** Appends the decimal text of `number` (by the host's conversion) with at least
    `minDigits` digits, padded with '0' after any sign.
*/
void PStringAppendNumber (int32_t number, unsigned char* destination, int32_t minDigits);

/** The same, with the destination limited to `maxLength`. */
void PStringAppendPaddedNumber (int32_t number, unsigned char* destination, int32_t minDigits, int32_t maxLength);

/** Appends "-" when negative, the whole part of the magnitude, "." and three decimals
    (truncated).
*/
void PStringAppendFixed3 (const double* value, unsigned char* destination);

/** The same with `decimals` decimals (0 to 9; with 0 there is no decimal point). */
void PStringAppendFixed (const double* value, unsigned char* destination, int32_t decimals);

/** Appends the value rounded to two decimals: "-" when negative, the whole part,
    "." and the hundredths, with the destination limited to `maxLength`.
*/
void PStringAppendFixed2 (const double* value, unsigned char* destination, int32_t maxLength);

/** Appends a text, cut so that the destination does not grow past `maxLength`. */
void PStringAppendText (const std::string& text, unsigned char* destination, int32_t maxLength = kPStringMaxLength);

/** The characters of a length-prefixed string; empty for a null one. */
std::string PStringToText (const unsigned char* source);
