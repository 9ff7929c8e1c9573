/*
 * Writes numbers as text with a prefix and unit, and reads such text back. Both directions use the
 * same prefix table: FormatValue divides by the multiplier it chooses, and ParseValue multiplies
 * by the one it finds. When room runs out, formatting falls back to "*", while unreadable text
 * makes parsing throw kStatus_Unexpected.
 */
#include "controls/ContinuousValueText.h"

#include "abi/EngineStatus.h"
#include "util/CEngineError.h"
#include "util/DecimalText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace
{
    // More decimals than a double carries only pad the text with noise.
    constexpr int32_t kMostDecimals = 17;

    struct Prefix
    {
        std::string text;
        double multiplier = 1.0;
    };

    // Relies on a table sorted by rising multiplier, since the walk stops at the first entry not
    // below the magnitude. With multipliers 1 and 1000, 1500 takes 1000, but exactly 1000 stays
    // with 1. Anything smaller than the first entry still takes that entry.
    Prefix choosePrefix (double number, SPrefixTable prefixes)
    {
        Prefix chosen;

        if (number == 0.0 || prefixes.IsEmpty())
            return chosen;

        const double magnitude = std::fabs (number);

        for (auto* entry = prefixes.begin; entry != prefixes.end; ++entry)
        {
            if (entry != prefixes.begin && ! (entry->multiplier < magnitude))
                break;

            chosen.text = entry->text != nullptr ? entry->text : "";
            // FormatValue divides by this, so a zero or negative multiplier is replaced by 1.
            chosen.multiplier = entry->multiplier > 0.0 ? entry->multiplier : 1.0;
        }

        return chosen;
    }

    std::string fixed (double value, int32_t decimals)
    {
        // Negative numbers closer to zero than one unit of the last decimal become zero; otherwise
        // -0.04 at one decimal would show as "-0.0".
        if (value < 0.0 && value > -std::pow (10.0, -decimals))
            value = 0.0;

        // The largest double has 309 digits before the point; with sign, point and 17 decimals
        // that is 328 characters.
        char text[400];
        const auto result = std::to_chars (text, text + sizeof (text), value, std::chars_format::fixed, decimals);
        return result.ec == std::errc() ? std::string (text, result.ptr) : std::string ("*");
    }

    /** The first of the forms that fits, or an empty text. */
    std::string firstFitting (const std::string& number, const std::string& prefix, const std::string& unit,
                              std::size_t maxLength, bool withSpace)
    {
        const std::string forms[] = { withSpace ? number + " " + prefix + unit : std::string(),
                                      number + prefix + unit,
                                      number + prefix };

        // The space is given up first, then the unit. The prefix stays, because without it the
        // number would be wrong by its multiplier.
        for (const auto& form : forms)
            if (! form.empty() && form.size() <= maxLength)
                return form;

        return {};
    }

    bool isBlank (char c)
    {
        return std::isspace (static_cast<unsigned char> (c)) != 0;
    }

    /** The next word at `cursor`, moving the cursor past it; empty when there is none. */
    std::string nextWord (const char*& cursor)
    {
        cursor = SkipBlanks (cursor);
        const char* start = cursor;

        while (*cursor != '\0' && ! isBlank (*cursor))
            ++cursor;

        return std::string (start, cursor);
    }

    double multiplierOf (const std::string& prefix, SPrefixTable prefixes)
    {
        if (prefixes.IsEmpty())
        {
            if (! prefix.empty())
                throw CEngineError (kStatus_Unexpected);

            return 1.0;
        }

        // The match is exact and case-sensitive, so "m" and "M" can be separate prefixes.
        const auto* found = std::find_if (prefixes.begin, prefixes.end, [&prefix] (const SPrefixEntry& entry)
        {
            return prefix == (entry.text != nullptr ? entry.text : "");
        });

        if (found == prefixes.end)
            throw CEngineError (kStatus_Unexpected);

        return found->multiplier;
    }
}

std::string FormatValue (double number, int32_t precision, const std::string& unit, int32_t maxLength,
                         SPrefixTable prefixes, bool withSpace)
{
    const auto prefix = choosePrefix (number, prefixes);
    const auto limit = static_cast<std::size_t> (std::max (maxLength, 0));
    auto decimals = std::clamp (precision, 0, kMostDecimals);
    auto text = fixed (number / prefix.multiplier, decimals);

    // Decimals go until number and prefix fit; the unit is not counted. At limit 6 without a
    // prefix, 1234.56 becomes "1234.6". Each round formats the number anew, so the last digit is
    // rounded rather than cut.
    while (text.size() + prefix.text.size() > limit && decimals > 0)
        text = fixed (number / prefix.multiplier, --decimals);

    // The second pass serves numbers too long even without decimals: 12345 with unit "Hz" and
    // limit 3 gives "*Hz".
    for (const auto& candidate : { text, std::string ("*") })
    {
        const auto form = firstFitting (candidate, prefix.text, unit, limit, withSpace);

        if (! form.empty())
            return form;
    }

    // Reached when not even "*" and the prefix fit. The result can exceed maxLength, so the caller
    // must bound its copy.
    return "*";
}

double ParseValue (const char* text, const std::string& unit, SPrefixTable prefixes, const char* defaultWord)
{
    double number = 0.0;
    const char* cursor = nullptr;

    if (! ReadLeadingDouble (text, number, cursor))
        throw CEngineError (kStatus_Unexpected);

    auto word = nextWord (cursor);

    // One word may follow the number: "12 kHz" is read, "12 k Hz" throws.
    if (! nextWord (cursor).empty())
        throw CEngineError (kStatus_Unexpected);

    if (word.empty())
        word = defaultWord != nullptr ? defaultWord : "";

    // The unit is optional and leaves just the prefix: with unit "Hz", both "kHz" and "k" end as
    // "k".
    if (word.size() >= unit.size() && word.compare (word.size() - unit.size(), unit.size(), unit) == 0)
        word.erase (word.size() - unit.size());

    constexpr double largest = std::numeric_limits<double>::max();
    // A product that overflows to infinity is brought back to the largest finite double, as with
    // 1e308 times 1000.
    return std::clamp (number * multiplierOf (word, prefixes), -largest, largest);
}
