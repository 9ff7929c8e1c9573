#pragma once

#include <cstdint>

//==============================================================================
/** Reading numbers from typed text, with no undefined behaviour for any input.

    Both readers skip leading blanks, ignore the locale and stop at the first
    character that does not belong to the number.
*/

/** The leading whole number of `text` (an optional sign, then decimal digits), as
    atol reads it, but saturated at the limits of 32 bits instead of overflowing.
    No number, or a null text, gives 0.
*/
int32_t ReadLeadingLong (const char* text) noexcept;

/** Reads a leading decimal number ("12", "-0.5", ".25", "1e3") into `value` and sets
    `end` just past it. A magnitude beyond the range of double saturates to the
    largest finite value; one too small to represent reads as 0. Answers false, and
    leaves both alone, when the text does not start with a number: "inf" and "nan"
    are not numbers here.
*/
bool ReadLeadingDouble (const char* text, double& value, const char*& end) noexcept;

/** Skips the blanks (spaces, tabs, line breaks) at `text`. */
const char* SkipBlanks (const char* text) noexcept;
