#include "util/DecimalText.h"

#include <cctype>
#include <charconv>
#include <cstring>
#include <limits>

const char* SkipBlanks (const char* text) noexcept
{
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
    bool startsNumber (const char* text) noexcept
    {
        const auto digit = [] (char c) { return std::isdigit (static_cast<unsigned char> (c)) != 0; };
        return digit (text[0]) || (text[0] == '.' && digit (text[1]));
    }

    /** Whether the matched text [begin, end) has a negative exponent. */
    bool hasNegativeExponent (const char* begin, const char* end) noexcept
    {
        for (const char* c = begin; c + 1 < end; ++c)
            if ((*c == 'e' || *c == 'E') && c[1] == '-')
                return true;

        return false;
    }
}

bool ReadLeadingDouble (const char* text, double& value, const char*& end) noexcept
{
    if (text == nullptr)
        return false;

    const char* cursor = SkipBlanks (text);
    const bool negative = *cursor == '-';

    if (*cursor == '-' || *cursor == '+')
        ++cursor;

    if (! startsNumber (cursor))
        return false;

    double magnitude = 0.0;
    const auto last = cursor + std::strlen (cursor);
    const auto [next, error] = std::from_chars (cursor, last, magnitude);

    if (error == std::errc::result_out_of_range)
        magnitude = hasNegativeExponent (cursor, next) ? 0.0 : std::numeric_limits<double>::max();
    else if (error != std::errc())
        return false;

    value = negative ? -magnitude : magnitude;
    end = next;
    return true;
}
