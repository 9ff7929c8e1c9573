/*
 * Fits names into the host's length limits, as C strings or as length-prefixed ones. The variant
 * list is scanned from left to right in one place, and the two writing forms pass its result to
 * the shared text helpers. Numbering a name works separately, rewriting the caller's buffer in
 * place.
 */
#include "util/NameText.h"

#include "util/PString.h"
#include "util/TextBuffer.h"

#include "abi/EngineStatus.h"

#include <algorithm>
#include <cstring>

std::string PickNameVariant (const char* variants, int32_t maxLength)
{
    if (variants == nullptr)
        return {};

    // A negative limit counts as 0, which only an empty variant fits.
    const auto limit = static_cast<std::size_t> (std::max (maxLength, 0));
    const char* start = variants;

    for (;;)
    {
        const char* stop = std::strchr (start, '\n');
        const auto length = stop != nullptr ? static_cast<std::size_t> (stop - start) : std::strlen (start);

        // With the limit 5, "Master Bypass\nMastrByp\nMByp\nByp" skips lengths 13 and 8 and
        // returns "MByp".
        if (length <= limit)
            return std::string (start, length);

        if (stop == nullptr)
            return std::string (start, limit);

        start = stop + 1;
    }
}

void PickNameVariant (char* destination, const char* variants, int32_t maxLength)
{
    CopyToTextBuffer (destination, maxLength, PickNameVariant (variants, maxLength));
}

void AppendNumberToName (char* text, std::size_t capacity, int32_t number)
{
    constexpr std::size_t kLongestBaseName = 10;
    constexpr int kDigitBudget = 3;

    if (text == nullptr || capacity == 0)
        return;

    // The search stops at `capacity`, so a buffer without a terminator is not read past its end.
    const auto* terminator = static_cast<const char*> (std::memchr (text, '\0', capacity));
    const auto length = terminator != nullptr ? static_cast<std::size_t> (terminator - text) : capacity;
    std::string name (text, std::min (length, kLongestBaseName));
    name += ' ';

    const auto digits = std::to_string (number);
    // The size includes the blank: "Reverb " gives 3 - 7 = -4, so 12 is appended whole as "Reverb
    // 12".
    const int allowed = kDigitBudget - static_cast<int> (name.size());
    name += allowed < 0 ? digits : digits.substr (0, static_cast<std::size_t> (allowed));

    const auto written = std::min (name.size(), capacity - 1);
    std::memcpy (text, name.data(), written);
    text[written] = '\0';
}

int32_t WriteNameVariant (const char* variants, int32_t maxLength, char* name)
{
    if (name == nullptr)
        return kStatus_NullPointer;

    auto* text = reinterpret_cast<unsigned char*> (name);
    // PStringAppendText adds to the length already there, so the name must be emptied first.
    text[0] = 0;
    PStringAppendText (PickNameVariant (variants, maxLength), text, maxLength);
    return kStatus_NoError;
}
