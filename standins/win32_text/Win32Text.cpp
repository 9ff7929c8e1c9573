#include "win32_text/Win32Text.h"
#include "win32_text/TextConversion.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace
{
    /** The characters a call converts: `length` of them, or with -1 up to and with
        the terminator. False for any other negative length and for 0.
    */
    template <typename Character>
    bool inputOf (const Character* text, int32_t length, std::basic_string_view<Character>& input)
    {
        if (text == nullptr || length == 0 || length < -1)
            return false;

        const auto count = length == -1 ? std::char_traits<Character>::length (text) + 1 : static_cast<std::size_t> (length);
        input = { text, count };
        return true;
    }

    /** Writes `converted` into `out` as the calls do: its size with no buffer, 0
        when it does not fit.
    */
    template <typename Character>
    int32_t answer (const std::basic_string<Character>& converted, Character* out, int32_t outLength)
    {
        const auto needed = static_cast<int32_t> (std::min<std::size_t> (converted.size(), INT32_MAX));

        if (outLength == 0)
            return needed;

        if (out == nullptr || outLength < needed)
            return 0;

        std::copy (converted.begin(), converted.end(), out);
        return needed;
    }
}

int32_t MultiByteToWideChar (UINT codePage, DWORD, const char* text, int32_t length, WCHAR* wide, int32_t wideLength)
{
    std::string_view input;

    if (codePage != kCodePageUtf8 || wideLength < 0 || ! inputOf (text, length, input))
        return 0;

    return answer (TextConversion::ToUtf16 (input), wide, wideLength);
}

int32_t WideCharToMultiByte (UINT codePage, DWORD, const WCHAR* wide, int32_t length, char* text, int32_t textLength,
                             const char* defaultChar, BOOL* usedDefaultChar)
{
    std::u16string_view input;

    if (codePage != kCodePageUtf8 || textLength < 0 || defaultChar != nullptr || usedDefaultChar != nullptr
        || ! inputOf (wide, length, input))
        return 0;

    return answer (TextConversion::ToUtf8 (input), text, textLength);
}
