#pragma once

#include <cstdint>
#include <string>
#include <string_view>

//==============================================================================
/** How the plug-in writes numbers into its saved state and reads them back.

    Everything here is locale-free, and nothing a file can hold makes a read
    undefined: text that is not a number reads as 0, and numbers too large for
    their field saturate.
*/
namespace ValueText
{
    /** Up to 20 significant digits, trailing zeros dropped, exponent notation
        only for very large or small magnitudes: 0, 0.5, 1, 0.3333333432674407959.
    */
    std::string formatDouble (double value);

    /** True when the first character after leading white space is 1, t, T, y or Y. */
    bool readBool (std::string_view text);

    /** The decimal number at the start of `text` (after white space: an optional
        sign, digits, an optional fraction and exponent), or 0 when it does not
        start with one. "nan" and "inf" are not numbers; a number beyond the double
        range reads as the largest double of its sign, and one too small for the
        smallest subnormal as 0, however its digits and exponent are written.
    */
    double readDouble (std::string_view text);

    /** Optional white space and minus sign, then the decimal digits up to the first
        other character; no digits read as 0, and the value saturates at the int32
        range.
    */
    int32_t readLeadingInt (std::string_view text);

    /** Narrows to float, saturating at the largest finite float. */
    float toFloat (double value);
}
