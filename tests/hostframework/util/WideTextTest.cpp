/*
 * Checks the conversions between UTF-8 and UTF-16 text with fixed pairs, with ill-formed input and
 * with mutated bytes. The fixed tables state exact results, including how many replacement
 * characters a broken sequence yields. The fuzz run states only a property: one round trip repairs
 * the text, and a further one leaves it alone.
 */
#include "util/WideText.h"

#include "MutationFuzzer.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    TEST (WideText, TextsGoBothWaysThroughUtf16)
    {
        struct Case { const char* what; std::string utf8; WideString wide; };
        // A literal is split after a hex escape when a hex digit follows, since "\x9Fe" would be
        // read as one escape. The text with a zero inside needs its length of 3, or construction
        // would stop at the zero.
        const Case cases[] =
        {
            { "empty",                  "",                          u"" },
            { "plain",                  "Tenvaro Dither",            u"Tenvaro Dither" },
            { "two-byte letters",       "Gr\xC3\xBC\xC3\x9F" "e",    u"Gr\u00FC\u00DF" u"e" },
            { "three-byte sign",        "\xE2\x82\xAC 5",            u"\u20AC 5" },
            { "a surrogate pair",       "\xF0\x9D\x84\x9E",          u"\U0001D11E" },
            { "a zero inside",          std::string ("a\0b", 3),     WideString (u"a\0b", 3) },
        };

        for (const auto& c : cases)
        {
            EXPECT_EQ (Utf8ToWide (c.utf8), c.wide) << c.what;
            EXPECT_EQ (WideToUtf8 (c.wide), c.utf8) << c.what;
        }
    }

    TEST (WideText, IllFormedInputComesOutWithReplacementCharacters)
    {
        struct Case { const char* what; std::string utf8; WideString wide; };
        // The replacement is counted per byte, not per broken sequence: the three bytes ED A0 80
        // give three U+FFFD, and the cut E2 82 gives two.
        const Case cases[] =
        {
            { "a stray continuation byte",  "a\x80" "b",          u"a\uFFFD" "b" },
            { "a cut sequence at the end",  "a\xE2\x82",          u"a\uFFFD\uFFFD" },
            { "an overlong form",           "\xE0\x80\xAF",       u"\uFFFD\uFFFD\uFFFD" },
            { "an encoded surrogate",       "\xED\xA0\x80",       u"\uFFFD\uFFFD\uFFFD" },
            { "past U+10FFFF",              "\xF4\x90\x80\x80",   u"\uFFFD\uFFFD\uFFFD\uFFFD" },
        };

        for (const auto& c : cases)
            EXPECT_EQ (Utf8ToWide (c.utf8), c.wide) << c.what;

        // 0xD834 and 0xDD1E would form a valid pair if adjacent; the 'b' between them leaves both
        // unpaired, and each becomes the three bytes EF BF BD.
        const WideString unpaired { u'a', char16_t (0xD834), u'b', char16_t (0xDD1E) };
        EXPECT_EQ (WideToUtf8 (unpaired), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
    }

    /** Any bytes convert: back and forth once more changes nothing, as every
        ill-formed byte became a character of its own.
    */
    TEST (WideText, AnyBytesConvertAndSettleAfterOneRoundTrip)
    {
        MutationFuzzer::Options options;
        options.inputs = MutationFuzzer::inputsForThisBuild (20000);
        options.maxSize = 64;
        options.dictionary = { "\xC3\xBC", "\xE2\x82\xAC", "\xF0\x9D\x84\x9E", "\xED\xA0\x80", "\xF4\x90" };

        const auto result = MutationFuzzer::run ({ "Gr\xC3\xBC\xC3\x9F" "e", "\xF0\x9D\x84\x9E!", "a\x80" }, [] (std::string_view bytes)
        {
            const auto once = WideToUtf8 (Utf8ToWide (std::string (bytes)));

            // The first half compares the UTF-16 of the repaired text with that of the raw bytes,
            // the second the UTF-8 after another trip. For "a\x80", once is "a\xEF\xBF\xBD", which
            // must stay as it is.
            if (Utf8ToWide (once) != Utf8ToWide (std::string (bytes)) || WideToUtf8 (Utf8ToWide (once)) != once)
                std::abort();
        }, options);

        EXPECT_EQ (result.inputsRun, options.inputs);
    }
}
