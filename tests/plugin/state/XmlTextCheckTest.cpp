/*
 * Checks the test that text must pass before JUCE's XML parser is given it: first valid UTF-8
 * alone, then a well-formed document. The rules are narrower than those of XML, since some legal
 * documents are refused as well. Accepted text is also written to a file and parsed by JUCE, which
 * ties the checker's answer to the parser it stands in front of.
 */
#include "state/XmlTextCheck.h"

#include <juce_data_structures/juce_data_structures.h>

#include <gtest/gtest.h>

#include <string>

namespace
{
    // Two digits make one byte: "3c" is 60, the character "<". A single digit left at the end is
    // ignored.
    std::string fromHex (std::string_view hex)
    {
        std::string bytes;

        for (size_t i = 0; i + 1 < hex.size(); i += 2)
            bytes += (char) std::stoi (std::string (hex.substr (i, 2)), nullptr, 16);

        return bytes;
    }

    /** `depth` elements, each inside the one before. */
    std::string nested (int depth)
    {
        // A depth of 2 gives "<a><a></a></a>", and 0 gives an empty text.
        std::string text;

        for (int i = 0; i < depth; ++i)
            text += "<a>";

        for (int i = 0; i < depth; ++i)
            text += "</a>";

        return text;
    }

    TEST (XmlTextCheck, AcceptsOnlyValidUtf8)
    {
        // The limits are tried from both sides: F4 8F BF BF is the highest character there is, and
        // F4 90 80 80 is the next one up, which is refused.
        struct Case { std::string bytes; bool valid; };
        const Case cases[] =
        {
            { "", true }, { "plain", true }, { "\xC3\xA9t\xC3\xA9", true }, { "\xE2\x82\xAC", true },
            { "\xF0\x9F\x8E\xB5", true }, { "\xF4\x8F\xBF\xBF", true },
            { "\xC0", false },                  // a lead byte at the very end
            { "\xFF", false }, { "\x80", false }, // never a lead byte
            { "\xC0\x80", false },              // overlong zero
            { "\xE0\x80\xAF", false },          // overlong slash
            { "\xED\xA0\x80", false },          // a surrogate
            { "\xF4\x90\x80\x80", false },      // beyond U+10FFFF
            { "\xE2\x82", false },              // cut short
            { "\xE2\x28\xA1", false },          // continuation missing
        };

        // Shown in hex, as the refused bytes are not valid text and could not be printed.
        for (const auto& c : cases)
            EXPECT_EQ (XmlTextCheck::isValidUtf8 (c.bytes), c.valid) << juce::String::toHexString (c.bytes.data(), (int) c.bytes.size());
    }

    TEST (XmlTextCheck, AcceptsWhatJuceWritesAndRefusesWhatItCannotReadSafely)
    {
        // What juce::PropertiesFile writes, a value that holds XML included.
        juce::XmlElement properties ("PROPERTIES");
        auto* value = properties.createNewChildElement ("VALUE");
        value->setAttribute ("name", "zeTyc4KU5HB");
        // Holds the characters that need escaping along with a two-byte one, a line break and a
        // tab, so the checker meets JUCE's own way of writing them.
        value->setAttribute ("val", juce::CharPointer_UTF8 ("2 & <\"\xC3\xA9\">\n\t'"));
        value = properties.createNewChildElement ("VALUE");
        value->setAttribute ("name", "xml");
        // The parent element takes ownership of its child, so the unique_ptr has to let go of it
        // or it would be deleted twice.
        value->addChildElement (juce::parseXML ("<a b=\"1\"><c>text</c></a>").release());
        const auto written = properties.toString().toStdString();

        struct Case { std::string text; bool wellFormed; };
        // An element may hold text or other elements but not both, except that white space between
        // elements is accepted. This is why "<a>t<b><c/></b></a>" is refused although XML allows
        // it. A DOCTYPE is refused too. The text with a zero byte is given its length, 8, as it
        // would otherwise end after "<a>". The last two cases sit on either side of maxDepth.
        const Case cases[] =
        {
            { written, true },
            { "<a/>", true },
            { "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- c --><a x='1' y=\"&#65;&#x42;&amp;\"> <b>t<![CDATA[<]]></b> <c/><!-- c --></a >\n<!-- end --><?p?>", true },
            // The files that hung JUCE or made it read past the end.
            { fromHex ("3c3f3f3e3c50524f504552544945733e3c3f3f3ec0"), false },
            { fromHex ("3c3f3c3f786d6cff"), false },
            { "<a><?p?>text</a>", false }, { "<a>t<?p?></a>", false },
            { "<a>t<b><c/></b></a>", false }, { "<a><b/>t</a>", false }, { "<a><![CDATA[]]><b/></a>", false }, { "<a>&amp;<b/></a>", false },
            { "<a>\xC0</a>", false },
            { "", false }, { "   ", false }, { "text", false }, { "text<a/>", false }, { "<a/>text", false },
            { "<a/><b/>", false }, { "<a>", false }, { "<a></b>", false }, { "<a><b></a></b>", false },
            { "<a x=1/>", false }, { "<a x=\"1/>", false }, { "<a x=\"<\"/>", false }, { "<a x=\"1\"y=\"2\"/>", false },
            { "<a>&unknown;</a>", false }, { "<a>&#0;</a>", false }, { "<a>&#xD800;</a>", false }, { "<a>& </a>", false },
            { "<!DOCTYPE a [<!ENTITY e SYSTEM \"/etc/passwd\">]><a>&e;</a>", false },
            { "<?" "?><a/>", false }, { "<?xml<a/>", false }, { "<!-- open <a/>", false }, { "<a><![CDATA[</a>", false },
            { std::string ("<a>\0</a>", 8), false }, { "<a>\x01</a>", false }, { "<1a/>", false }, { "<\xC2\xB7/>", false },
            { "PROP\x01\0\0\0", false },
            { nested (XmlTextCheck::maxDepth), true }, { nested (XmlTextCheck::maxDepth + 1), false },
        };

        for (const auto& c : cases)
        {
            // Only the first 80 characters are named on failure, since the nested texts are long.
            EXPECT_EQ (XmlTextCheck::isWellFormed (c.text), c.wellFormed) << c.text.substr (0, 80);

            // What it accepts, JUCE reads from a file, as a properties file is read.
            if (c.wellFormed)
            {
                // Deletes its file when it goes out of scope, at the end of each accepted case.
                const juce::TemporaryFile file;
                ASSERT_TRUE (file.getFile().replaceWithData (c.text.data(), c.text.size()));
                // Read through a File and not from a string, because that is the path a properties
                // file takes.
                EXPECT_NE (juce::parseXML (file.getFile()), nullptr) << c.text.substr (0, 80);
            }
        }
    }
}
