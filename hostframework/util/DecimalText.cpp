/*
 * Turns the start of a text into a number without overflow. Both readers skip blanks and take the
 * sign themselves, then part ways: the integer reader gathers digits in 64 bits and clamps, while
 * the double reader leaves the digits to std::from_chars and settles out-of-range results by the
 * number's decimal order.
 */
#include "util/DecimalText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <limits>

const char* SkipBlanks (const char* text) noexcept
{
    // The cast matters because std::isspace is undefined for negative char values; the terminating
    // zero is no blank and ends the loop.
    while (std::isspace (static_cast<unsigned char> (*text)))
        ++text;

    return text;
}

int32_t ReadLeadingLong (const char* text) noexcept
{
    if (text == nullptr)
        return 0;

    text = SkipBlanks (text);
    const bool negative = *text == '-';

    if (*text == '-' || *text == '+')
        ++text;

    // Accumulating in 64 bits and stopping at the first step past the 32-bit range
    // keeps every intermediate value representable.
    constexpr int64_t limit = int64_t { std::numeric_limits<int32_t>::max() } + 1;
    int64_t magnitude = 0;

    // The last step starts from at most 2147483648, so the magnitude never exceeds 21474836489.
    // Digits after that point are left unread, as the result is clamped anyway.
    for (; std::isdigit (static_cast<unsigned char> (*text)) && magnitude <= limit; ++text)
        magnitude = magnitude * 10 + (*text - '0');

    const auto value = negative ? -magnitude : magnitude;

    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();

    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();

    return static_cast<int32_t> (value);
}

namespace
{
    bool isDigit (char c) noexcept
    {
        return std::isdigit (static_cast<unsigned char> (c)) != 0;
    }

    bool startsNumber (const char* text) noexcept
    {
        // The second character is read only after a '.', so an empty text is never read past its
        // terminator.
        return isDigit (text[0]) || (text[0] == '.' && isDigit (text[1]));
    }

    /** The power of ten of the first non-zero digit of the matched number [begin,
        end): 0 or more for a magnitude of at least 1, negative below. The exponent
        is cut off where it can no longer change the answer, so nothing overflows.
    */
    int64_t decimalOrder (const char* begin, const char* end) noexcept
    {
        const auto mantissaEnd = std::find_if (begin, end, [] (char c) { return c == 'e' || c == 'E'; });
        const auto point = std::find (begin, mantissaEnd, '.');
        const auto first = std::find_if (begin, mantissaEnd, [] (char c) { return c >= '1' && c <= '9'; });
        // "123.4" has its point at 3 and first digit at 0, giving 3 - 0 - 1 = 2; "0.005" has them
        // at 1 and 4, giving -3.
        int64_t order = first < point ? point - first - 1 : point - first;

        if (mantissaEnd == end)
            return order;

        const char* c = mantissaEnd + 1;
        const bool negative = *c == '-';
        c += (*c == '-' || *c == '+') ? 1 : 0;

        constexpr int64_t exponentLimit = 1'000'000'000'000;
        int64_t exponent = 0;

        for (; c < end && isDigit (*c); ++c)
            exponent = std::min (exponent * 10 + (*c - '0'), exponentLimit);

        return order + (negative ? -exponent : exponent);
    }
}

bool ReadLeadingDouble (const char* text, double& value, const char*& end) noexcept
{
    if (text == nullptr)
        return false;

    const char* cursor = SkipBlanks (text);
    const bool negative = *cursor == '-';

    // std::from_chars accepts no leading '+', so the sign is consumed here.
    if (*cursor == '-' || *cursor == '+')
        ++cursor;

    // This check keeps out "inf" and "nan", which std::from_chars would accept, and a second sign
    // as in "+-5".
    if (! startsNumber (cursor))
        return false;

    double magnitude = 0.0;
    const auto last = cursor + std::strlen (cursor);
    const auto [next, error] = std::from_chars (cursor, last, magnitude);

    // On this error std::from_chars leaves the magnitude untouched but still sets the end, so the
    // order decides: "1e400" gives 400 and the largest double, "1e-400" gives -400 and 0.
    if (error == std::errc::result_out_of_range)
        magnitude = decimalOrder (cursor, next) < 0 ? 0.0 : std::numeric_limits<double>::max();
    else if (error != std::errc())
        return false;

    value = negative ? -magnitude : magnitude;
    end = next;
    return true;
}
