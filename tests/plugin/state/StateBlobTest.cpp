/*
 * Checks the two layers of a saved state: an element with attributes that is written to and parsed
 * from text, and the blob that puts a magic number and a length before that text and a zero after
 * it. The expected blobs are put together by hand, so writing and reading are each held to the
 * layout itself and not merely to one another. Reading has to cope with lengths that do not match
 * the data, and it refuses a blob whose text does not parse.
 */
#include "state/StateBlob.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    // Nothing ties `length` to `text`, which lets a case claim any length it likes. Both numbers
    // are copied in the machine's own byte order, each taking four bytes.
    std::string blobBytes (uint32_t magic, int32_t length, const std::string& text)
    {
        std::string bytes (8, '\0');
        std::memcpy (bytes.data(), &magic, 4);
        std::memcpy (bytes.data() + 4, &length, 4);
        return bytes + text;
    }

    std::optional<StateElement> read (const std::string& bytes)
    {
        return StateBlob::read (bytes.data(), (int) bytes.size());
    }

    TEST (StateElement, WritesOneLineWithAttributesInTheirOrder)
    {
        StateElement element ("1413764178");
        element.setAttribute ("b", "2");
        element.setAttribute ("a", "1");
        // Setting "b" again changes its value but not its place, so it still comes before "a" in
        // the text.
        element.setAttribute ("b", "3");
        element.setAttribute ("q", "x\"<&");

        EXPECT_EQ (element.toText(), "<1413764178 b=\"3\" a=\"1\" q=\"x&quot;&lt;&amp;\"/>");
    }

    TEST (StateElement, ParsesWhatXmlWritersProduce)
    {
        // Five spellings of one element. The fourth repeats fxBypass with another value: the first
        // one counts and the number of attributes stays at two. In the last, &#49; is the digit 1
        // and &#x30; the digit 0.
        const char* texts[] =
        {
            "<1413764178 fxBypass=\"1\" A_Buf0='0.5'/>",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <1413764178 fxBypass=\"1\" A_Buf0=\"0.5\"/>",
            "\xEF\xBB\xBF<!-- saved --><!DOCTYPE x>\n<1413764178\n  fxBypass = \"1\"\tA_Buf0=\"0.5\" />",
            "<1413764178 fxBypass=\"1\" A_Buf0=\"0.5\" fxBypass=\"0\">ignored <child/> text</1413764178 >",
            "<1413764178 fxBypass=\"&#49;\" A_Buf0=\"&#x30;.5\"/>",
        };

        for (const auto* text : texts)
        {
            const auto element = StateElement::parse (text);
            ASSERT_TRUE (element.has_value()) << text;
            EXPECT_EQ (element->getTagName(), "1413764178");
            EXPECT_EQ (element->getNumAttributes(), 2) << text;
            EXPECT_EQ (element->getAttribute ("fxBypass"), "1") << text;
            EXPECT_EQ (element->getAttribute ("A_Buf0"), "0.5") << text;
            // Attribute names are matched with their case.
            EXPECT_FALSE (element->getAttribute ("fxbypass").has_value());
        }
    }

    TEST (StateElement, DecodesEntitiesUpToTheLongestCharacterReference)
    {
        // A reference that cannot be decoded stays in the value as written and does not make the
        // parse fail. Hex 10FFFF and decimal 1114111 are the same highest character; 0 and hex
        // 110000 lie outside the range and are kept as text.
        const std::pair<const char*, const char*> cases[] =
        {
            { "&#x10FFFF;&#1114111;",    "\xF4\x8F\xBF\xBF\xF4\x8F\xBF\xBF" },
            { "&#x0000041;&#0000066;",   "AB" },   // seven digits, the most a reference may have
            { "&#x0010FFFF;",            "&#x0010FFFF;" },   // more digits than a character needs
            { "a&b;c&amp;&&lt;&amp",     "a&b;c&&<&amp" },
            { "&#0; &#x110000;",        "&#0; &#x110000;" },
        };

        for (const auto& [written, value] : cases)
        {
            const auto element = StateElement::parse (std::string ("<T a=\"") + written + "\"/>");
            ASSERT_TRUE (element.has_value()) << written;
            EXPECT_EQ (element->getAttribute ("a"), value) << written;
        }
    }

    TEST (StateElement, RejectsTextThatIsNotAnElement)
    {
        // Covers an end of text at different depths, within the tag, a value, the element's
        // content or the declaration, and also missing brackets, quotes and equals signs.
        const char* texts[] =
        {
            "", "   ", "1413764178 a=\"1\"/>", "<", "< >", "<1413764178 a=\"1\"", "<1413764178 a=\"1/>",
            "<1413764178 a 1/>", "<1413764178 a=1/>", "<1413764178 a=\"1\">no end tag", "<?xml version=\"1.0\"",
        };

        for (const auto* text : texts)
            EXPECT_FALSE (StateElement::parse (text).has_value()) << text;
    }

    TEST (StateBlob, WritesMagicLengthTextAndZero)
    {
        StateElement element ("T");
        element.setAttribute ("a", "1");

        // The block starts with 25 bytes, more than the 19 written below, so contents that were
        // kept or only partly overwritten show in the size.
        juce::MemoryBlock block ("old contents that must go", 25);
        StateBlob::write (element, block);

        const std::string text = "<T a=\"1\"/>";
        // Ten bytes of text and nine around them: four of magic, four of length and the final
        // zero.
        ASSERT_EQ (block.getSize(), text.size() + 9);
        // The string is given its size because the blob contains zero bytes, at which a plain C
        // string would end.
        EXPECT_EQ (std::string (static_cast<const char*> (block.getData()), block.getSize()),
                   blobBytes (StateBlob::magic, (int32_t) text.size(), text) + std::string (1, '\0'));
    }

    TEST (StateBlob, ReadsOnlyWellFormedBlobs)
    {
        const std::string text = "<T a=\"1\"/>";
        const auto size = (int32_t) text.size();

        // The start of the tag takes 8 characters and its end 2, so length - 10 spaces between
        // them give exactly `length` characters that still parse.
        const auto padded = [] (int length) { return "<T a=\"1\"" + std::string ((size_t) length - 10, ' ') + "/>"; };
        const auto largest = StateBlob::largestText;

        struct Case { std::string bytes; bool readable; };
        // The limit applies to the text's length and not to the size of the data: the third case
        // passes with far more bytes behind a short text. A length beyond the data is cut to what
        // is there, so the outcome then depends on whether those bytes form an element. With size
        // - 1 the closing ">" is lost.
        const Case cases[] =
        {
            { blobBytes (StateBlob::magic, largest, padded (largest)),         true },
            { blobBytes (StateBlob::magic, largest + 1, padded (largest + 1)), false },   // more than a state holds
            { blobBytes (StateBlob::magic, size, text + std::string ((size_t) largest, 'x')), true },
            { blobBytes (StateBlob::magic, size, text) + '\0',            true },
            { blobBytes (StateBlob::magic, size, text),                   true },    // no final zero
            { blobBytes (StateBlob::magic, 0x7fffffff, text),             true },    // length beyond the data
            { blobBytes (StateBlob::magic, size, text + "garbage"),       true },    // bytes after the length
            { blobBytes (StateBlob::magic, 0x7fffffff, text.substr (0, 6)), false }, // truncated text
            { blobBytes (StateBlob::magic, size - 1, text),               false },   // length cuts the element
            { blobBytes (StateBlob::magic, 0, text),                      false },
            { blobBytes (StateBlob::magic, -5, text),                     false },
            { blobBytes (0x21324357, size, text),                         false },   // wrong magic
            { blobBytes (StateBlob::magic, size, "").substr (0, 8),       false },   // header only
            { blobBytes (StateBlob::magic, size, "not xml at all"),       false },
            { std::string(),                                              false },
        };

        for (size_t i = 0; i < std::size (cases); ++i)
            EXPECT_EQ (read (cases[i].bytes).has_value(), cases[i].readable) << "case " << i;

        // A null pointer is refused even when a size comes with it.
        EXPECT_FALSE (StateBlob::read (nullptr, 100).has_value());
    }
}
