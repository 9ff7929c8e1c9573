/*
 * Copies, joins, compares and formats length-prefixed strings. Text and numbers are first built as
 * std::string, then pass through PStringAppendText into PStringAppend, which is where the
 * destination's limit is applied. Appending reads the destination's length byte, so a destination
 * must hold a valid string, at least an empty one, beforehand. The number formats differ in their
 * digit source: integers use the host's conversion, fixed-point values are computed here.
 */
#include "util/PString.h"

#include "host_extension/HostExtension.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
    int32_t limitOf (int32_t maxLength) noexcept
    {
        return std::clamp (maxLength, 0, kPStringMaxLength);
    }

    // The length is read before anything is written and memmove tolerates overlap, so a string may
    // be copied onto itself.
    void copyCut (const unsigned char* source, unsigned char* destination, int32_t maxCharacters)
    {
        if (source == nullptr || destination == nullptr)
            return;

        const auto length = std::min<int32_t> (source[0], maxCharacters);
        std::memmove (destination + 1, source + 1, static_cast<std::size_t> (length));
        destination[0] = static_cast<unsigned char> (length);
    }

    /** The digits of a fixed-point text: the whole part and `decimals` decimals of the
        magnitude, both truncated. Values beyond 32 bits saturate and NaN reads as 0.
    */
    std::string fixedDigits (double magnitude, int32_t decimals)
    {
        // Written as a negated comparison because every comparison with NaN is false; `magnitude <
        // 0.0` would let NaN through to the integer casts.
        if (! (magnitude >= 0.0))
            magnitude = 0.0;

        constexpr double largestWhole = std::numeric_limits<int32_t>::max();
        // Saturating before the cast keeps huge values and infinity within range. The decimals
        // then saturate too: 3e9 with two decimals gives "2147483647.99".
        const double whole = std::min (std::floor (magnitude), largestWhole);
        auto text = std::to_string (static_cast<int64_t> (whole));

        if (decimals <= 0)
            return text;

        // A tiny allowance keeps a decimal such as 1.234, stored as 1.23399999...,
        // from losing its last digit to the truncation.
        const double scale = std::pow (10.0, decimals);
        // The cap at scale - 1 keeps the allowance from producing an extra digit, such as 1000 for
        // three decimals.
        const double fraction = std::min ((magnitude - whole) * scale + 1e-7, scale - 1.0);
        auto digits = std::to_string (static_cast<int64_t> (std::max (0.0, fraction)));
        // Restores the leading zeros lost by the integer conversion: 1.05 with two decimals yields
        // "5", padded to "05".
        digits.insert (0, static_cast<std::size_t> (decimals) - std::min (digits.size(), static_cast<std::size_t> (decimals)), '0');
        return text + "." + digits;
    }

    // The bias is added to the magnitude, so negative values round away from zero like positive
    // ones: -1.239 with a bias of 0.005 becomes 1.244 and then "-1.24".
    std::string fixedText (double value, int32_t decimals, double roundingBias)
    {
        const bool negative = value < 0.0;
        const auto digits = fixedDigits (std::fabs (value) + roundingBias, decimals);
        return negative ? "-" + digits : digits;
    }

    std::string paddedNumber (int32_t number, int32_t minDigits)
    {
        // Room for the length byte and the 11 characters of "-2147483648".
        unsigned char hostText[12] {};
        HostExt::NumberToText (number, hostText);
        auto text = PStringToText (hostText);

        // The sign is not counted as a digit and stays in front of the padding: -5 with three
        // digits becomes "-005".
        const std::size_t signLength = (! text.empty() && text[0] == '-') ? 1 : 0;
        const auto digitCount = static_cast<int32_t> (text.size() - signLength);
        const auto wanted = std::min (minDigits, kPStringMaxLength);

        if (wanted > digitCount)
            text.insert (signLength, static_cast<std::size_t> (wanted - digitCount), '0');

        return text;
    }
}

void PStringCopy31 (const unsigned char* source, unsigned char* destination) { copyCut (source, destination, 31); }
void PStringCopy63 (const unsigned char* source, unsigned char* destination) { copyCut (source, destination, 63); }
void PStringCopy (const unsigned char* source, unsigned char* destination)   { copyCut (source, destination, kPStringMaxLength); }

unsigned char* PStringAppend (int32_t maxLength, const unsigned char* source, unsigned char* destination)
{
    if (destination == nullptr)
        return nullptr;

    // Negative when the destination is already past the limit, in which case nothing is copied.
    // With limit 10, length 8 and a source of 5 characters, room is 2 and the length ends at 10.
    const int32_t room = limitOf (maxLength) - destination[0];

    if (source != nullptr && room > 0)
    {
        const auto count = std::min<int32_t> (source[0], room);
        std::memmove (destination + 1 + destination[0], source + 1, static_cast<std::size_t> (count));
        destination[0] = static_cast<unsigned char> (destination[0] + count);
    }

    return destination + 1 + destination[0];
}

bool PStringEqual (const unsigned char* a, const unsigned char* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;

    // The lengths are compared first, so memcmp reads no further than the characters both strings
    // have.
    return a[0] == b[0] && std::memcmp (a + 1, b + 1, a[0]) == 0;
}

void PStringAppendText (const std::string& text, unsigned char* destination, int32_t maxLength)
{
    unsigned char source[kPStringMaxLength + 1];
    // Cut before narrowing to the length byte; a text of 256 characters would otherwise get length
    // 0.
    const auto length = std::min (text.size(), static_cast<std::size_t> (kPStringMaxLength));
    source[0] = static_cast<unsigned char> (length);
    std::memcpy (source + 1, text.data(), length);
    PStringAppend (maxLength, source, destination);
}

std::string PStringToText (const unsigned char* source)
{
    return source == nullptr ? std::string() : std::string (reinterpret_cast<const char*> (source + 1), source[0]);
}

void PStringAppendNumber (int32_t number, unsigned char* destination, int32_t minDigits)
{
    PStringAppendText (paddedNumber (number, minDigits), destination);
}

void PStringAppendPaddedNumber (int32_t number, unsigned char* destination, int32_t minDigits, int32_t maxLength)
{
    // Padding comes before the limit, so a tight `maxLength` drops the last digits, not the zeros.
    PStringAppendText (paddedNumber (number, minDigits), destination, maxLength);
}

void PStringAppendFixed3 (const double* value, unsigned char* destination)
{
    PStringAppendFixed (value, destination, 3);
}

void PStringAppendFixed (const double* value, unsigned char* destination, int32_t decimals)
{
    // The clamp keeps the decimals within the range fixedDigits is given; a null value leaves the
    // destination as it was.
    if (value != nullptr)
        PStringAppendText (fixedText (*value, std::clamp (decimals, 0, 9), 0.0), destination);
}

void PStringAppendFixed2 (const double* value, unsigned char* destination, int32_t maxLength)
{
    // Half a hundredth turns truncation into rounding, with carry into the whole part: 0.996
    // becomes 1.001 and prints "1.00".
    if (value != nullptr)
        PStringAppendText (fixedText (*value, 2, 0.005), destination, maxLength);
}
