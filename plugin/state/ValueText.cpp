#include "ValueText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

namespace
{
    bool isBlank (char c) noexcept
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    }

    bool isDigit (char c) noexcept
    {
        return c >= '0' && c <= '9';
    }

    std::string_view withoutLeadingBlanks (std::string_view text) noexcept
    {
        size_t start = 0;

        while (start < text.size() && isBlank (text[start]))
            ++start;

        return text.substr (start);
    }

    size_t countDigits (std::string_view text, size_t from) noexcept
    {
        auto end = from;

        while (end < text.size() && isDigit (text[end]))
            ++end;

        return end - from;
    }

    /** The power of ten of a number's first significant digit: 2 for "123", -3 for
        "0.001e0", 0 for "10e-1". Saturates far beyond any double's range, so that an
        exponent of any length cannot overflow. `number` is non-zero, as written by
        readDouble: digits, an optional fraction, an optional exponent.
    */
    int64_t decimalExponent (std::string_view number) noexcept
    {
        constexpr int64_t limit = int64_t { 1 } << 40;
        const auto exponentMark = std::min (number.find_first_of ("eE"), number.size());
        const auto mantissa = number.substr (0, exponentMark);
        const auto point = std::min (mantissa.find ('.'), mantissa.size());
        const auto first = std::min (mantissa.find_first_of ("123456789"), mantissa.size());

        // Digits between the first significant one and the point, counted from 0.
        int64_t exponent = first < point ? (int64_t) (point - first) - 1 : -(int64_t) (first - point);

        auto written = number.substr (std::min (exponentMark + 1, number.size()));
        const bool negative = ! written.empty() && written.front() == '-';

        if (! written.empty() && (written.front() == '-' || written.front() == '+'))
            written.remove_prefix (1);

        int64_t value = 0;

        for (const auto c : written)
            value = std::min (value * 10 + (c - '0'), limit);

        exponent += negative ? -value : value;
        return std::clamp (exponent, -limit, limit);
    }
}

std::string ValueText::formatDouble (double value)
{
    char text[64];
    const auto result = std::to_chars (text, text + sizeof (text), value, std::chars_format::general, 20);
    return std::string (text, result.ptr);
}

bool ValueText::readBool (std::string_view text)
{
    const auto rest = withoutLeadingBlanks (text);
    return ! rest.empty() && std::string_view ("1tTyY").find (rest.front()) != std::string_view::npos;
}

double ValueText::readDouble (std::string_view text)
{
    auto rest = withoutLeadingBlanks (text);
    const bool negative = ! rest.empty() && rest.front() == '-';

    if (! rest.empty() && (rest.front() == '-' || rest.front() == '+'))
        rest.remove_prefix (1);

    // The number's extent: digits, an optional fraction, and an exponent only
    // where digits follow it.
    const auto whole = countDigits (rest, 0);
    auto end = whole;
    size_t fraction = 0;

    if (end < rest.size() && rest[end] == '.')
    {
        fraction = countDigits (rest, end + 1);
        end += 1 + fraction;
    }

    if (whole + fraction == 0)
        return 0.0;

    if (end < rest.size() && (rest[end] == 'e' || rest[end] == 'E'))
    {
        auto exponent = end + 1;

        if (exponent < rest.size() && (rest[exponent] == '-' || rest[exponent] == '+'))
            ++exponent;

        if (const auto digits = countDigits (rest, exponent); digits > 0)
            end = exponent + digits;
    }

    double magnitude = 0.0;
    const auto number = rest.substr (0, end);
    const auto result = std::from_chars (number.data(), number.data() + number.size(), magnitude);

    // Beyond the range, or below the smallest subnormal: the number's own size tells
    // which, as "0.000...1" has no exponent at all and "1000...e-1" a negative one.
    if (result.ec == std::errc::result_out_of_range)
        magnitude = decimalExponent (number) < 0 ? 0.0 : std::numeric_limits<double>::max();

    return negative ? -magnitude : magnitude;
}

int32_t ValueText::readLeadingInt (std::string_view text)
{
    auto rest = withoutLeadingBlanks (text);
    const bool negative = ! rest.empty() && rest.front() == '-';

    if (negative)
        rest.remove_prefix (1);

    int64_t value = 0;

    for (size_t i = 0; i < rest.size() && isDigit (rest[i]); ++i)
        value = std::min<int64_t> (value * 10 + (rest[i] - '0'), int64_t { 1 } << 32);

    value = negative ? -value : value;
    return (int32_t) std::clamp<int64_t> (value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

float ValueText::toFloat (double value)
{
    const double limit = std::numeric_limits<float>::max();
    return static_cast<float> (std::clamp (value, -limit, limit));
}
