/*
 * Converts between UTF-8 and UTF-16 with the system's own functions, each called twice: once to
 * measure, once to fill a string of that size.
 */
#include "win32_text/TextConversion.h"

#include <climits>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace TextConversion
{
    std::u16string ToUtf16 (std::string_view utf8)
    {
        // The system calls take an int length and treat 0 as an error, so empty and oversized
        // input both give an empty string.
        if (utf8.empty() || utf8.size() > INT_MAX)
            return {};

        const auto length = static_cast<int> (utf8.size());
        const auto needed = ::MultiByteToWideChar (CP_UTF8, 0, utf8.data(), length, nullptr, 0);
        std::u16string wide (static_cast<std::size_t> (needed > 0 ? needed : 0), u'\0');

        // The cast relies on wchar_t being 16 bits wide on Windows, like char16_t.
        if (needed > 0)
            ::MultiByteToWideChar (CP_UTF8, 0, utf8.data(), length, reinterpret_cast<wchar_t*> (wide.data()), needed);

        return wide;
    }

    std::string ToUtf8 (std::u16string_view utf16)
    {
        if (utf16.empty() || utf16.size() > INT_MAX)
            return {};

        const auto length = static_cast<int> (utf16.size());
        const auto* units = reinterpret_cast<const wchar_t*> (utf16.data());
        const auto needed = ::WideCharToMultiByte (CP_UTF8, 0, units, length, nullptr, 0, nullptr, nullptr);
        std::string text (static_cast<std::size_t> (needed > 0 ? needed : 0), '\0');

        if (needed > 0)
            ::WideCharToMultiByte (CP_UTF8, 0, units, length, text.data(), needed, nullptr, nullptr);

        return text;
    }
}
