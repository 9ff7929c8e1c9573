/*
 * Converts strings between UTF-8 and UTF-16 with the Windows text calls. Both directions share one
 * helper, which calls the converter twice: once to measure, once to write.
 */
#include "util/WideText.h"

#include <cstdint>

namespace
{
    /** Converts `text` with `convert` (count, buffer, buffer size): first asking
        the size, then filling a result of that size.
    */
    template <typename Result, typename Source, typename Convert>
    Result convertWith (const Source& text, Convert convert)
    {
        // The Windows calls reject a length of zero, and the upper bound keeps the cast to int32_t
        // exact.
        if (text.empty() || text.size() > INT32_MAX)
            return {};

        const auto length = static_cast<int32_t> (text.size());
        const auto needed = convert (length, nullptr, 0);

        if (needed <= 0)
            return {};

        Result result (static_cast<std::size_t> (needed), {});
        // A second count that differs from the first gives an empty text instead of a partly
        // filled one.
        return convert (length, result.data(), needed) == needed ? result : Result {};
    }
}

std::string WideToUtf8 (const WideString& text)
{
    return convertWith<std::string> (text, [&text] (int32_t length, char* out, int32_t outLength)
    {
        return WideCharToMultiByte (kCodePageUtf8, 0, text.data(), length, out, outLength, nullptr, nullptr);
    });
}

WideString Utf8ToWide (const std::string& text)
{
    return convertWith<WideString> (text, [&text] (int32_t length, WCHAR* out, int32_t outLength)
    {
        return MultiByteToWideChar (kCodePageUtf8, 0, text.data(), length, out, outLength);
    });
}
