/*
 * Converts between UTF-8 and UTF-16 by hand, one code point at a time. Decoding and encoding meet
 * in a char32_t, and ill-formed input becomes U+FFFD instead of stopping the conversion. The
 * functions share no state, and embedded zeros pass through like other characters.
 */
#include "win32_text/TextConversion.h"

#include <cstdint>
#include <utility>

namespace
{
    constexpr char32_t kReplacement = 0xFFFD;

    bool isContinuation (unsigned char byte) noexcept
    {
        return (byte & 0xC0) == 0x80;
    }

    /** The code point at `at` and the bytes it takes; kReplacement and 1 for an
        ill-formed byte (overlong forms, surrogates and values past U+10FFFF too).
    */
    std::pair<char32_t, std::size_t> decodeAt (std::string_view text, std::size_t at) noexcept
    {
        const auto lead = static_cast<unsigned char> (text[at]);

        if (lead < 0x80)
            return { lead, 1 };

        // C0 and C1 could only start overlong forms, and F5 and above only values past U+10FFFF,
        // so they get length 0 like a stray continuation byte.
        const std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;

        // A sequence cut off by the end of the text uses up one byte; the bytes after it are then
        // judged on their own.
        if (length == 0 || at + length > text.size())
            return { kReplacement, 1 };

        // The shift leaves the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. E2
        // 82 AC starts with 0x2, grows to 0x82 and ends as 0x20AC.
        char32_t code = lead & (0x7F >> length);

        for (std::size_t i = 1; i < length; ++i)
        {
            const auto byte = static_cast<unsigned char> (text[at + i]);

            if (! isContinuation (byte))
                return { kReplacement, 1 };

            code = (code << 6) | (byte & 0x3F);
        }

        // Indexed by length, the smallest code point that needs that many bytes. E0 80 80 decodes
        // to 0, below 0x800, and is refused as overlong.
        constexpr char32_t kSmallest[] = { 0, 0, 0x80, 0x800, 0x10000 };
        const bool surrogate = code >= 0xD800 && code <= 0xDFFF;

        if (code < kSmallest[length] || surrogate || code > 0x10FFFF)
            return { kReplacement, 1 };

        return { code, length };
    }

    // Does not check the code point: callers must have replaced surrogates already.
    void appendUtf8 (std::string& text, char32_t code)
    {
        const auto byte = [&text] (char32_t value) { text.push_back (static_cast<char> (value)); };

        if (code < 0x80)
        {
            byte (code);
        }
        else if (code < 0x800)
        {
            byte (0xC0 | (code >> 6));
            byte (0x80 | (code & 0x3F));
        }
        else if (code < 0x10000)
        {
            byte (0xE0 | (code >> 12));
            byte (0x80 | ((code >> 6) & 0x3F));
            byte (0x80 | (code & 0x3F));
        }
        else
        {
            byte (0xF0 | (code >> 18));
            byte (0x80 | ((code >> 12) & 0x3F));
            byte (0x80 | ((code >> 6) & 0x3F));
            byte (0x80 | (code & 0x3F));
        }
    }
}

namespace TextConversion
{
    std::u16string ToUtf16 (std::string_view utf8)
    {
        std::u16string wide;

        for (std::size_t at = 0; at < utf8.size();)
        {
            const auto [code, length] = decodeAt (utf8, at);
            at += length;

            if (code < 0x10000)
            {
                wide.push_back (static_cast<char16_t> (code));
            }
            else
            {
                // The offset above 0x10000 has 20 bits, ten for each unit: U+1F600 leaves 0xF600,
                // which gives D83D and DE00.
                wide.push_back (static_cast<char16_t> (0xD800 + ((code - 0x10000) >> 10)));
                wide.push_back (static_cast<char16_t> (0xDC00 + ((code - 0x10000) & 0x3FF)));
            }
        }

        return wide;
    }

    std::string ToUtf8 (std::u16string_view utf16)
    {
        std::string text;

        for (std::size_t at = 0; at < utf16.size(); ++at)
        {
            const char32_t unit = utf16[at];
            const bool high = unit >= 0xD800 && unit <= 0xDBFF;
            const bool pairs = high && at + 1 < utf16.size() && utf16[at + 1] >= 0xDC00 && utf16[at + 1] <= 0xDFFF;

            // The increment consumes the low unit, so the loop does not meet it again as an
            // unpaired one.
            if (pairs)
                appendUtf8 (text, 0x10000 + ((unit - 0xD800) << 10) + (char32_t (utf16[++at]) - 0xDC00));
            else
                appendUtf8 (text, unit >= 0xD800 && unit <= 0xDFFF ? kReplacement : unit);
        }

        return text;
    }
}
