#include "XmlTextCheck.h"
#include "XmlScanner.h"

#include <cstdint>
#include <vector>

namespace
{
    /** A Unicode scalar value: a code point that is no surrogate. */
    constexpr bool isScalarValue (uint32_t code) noexcept
    {
        return code <= 0x10FFFF && ! (code >= 0xD800 && code <= 0xDFFF);
    }

    /** The code point of the UTF-8 sequence at `pos`, moving past it; nothing for an
        invalid one. Continuation bytes are checked before they are counted.
    */
    bool nextCodePoint (std::string_view text, size_t& pos, uint32_t& code) noexcept
    {
        const auto lead = (unsigned char) text[pos];

        if (lead < 0x80)
        {
            code = lead;
            ++pos;
            return true;
        }

        // Lengths 2 to 4, the smallest code point each may carry, and the lead bits.
        size_t length = 0;
        uint32_t minimum = 0;

        if ((lead & 0xE0) == 0xC0)        { length = 2; minimum = 0x80;    code = lead & 0x1Fu; }
        else if ((lead & 0xF0) == 0xE0)   { length = 3; minimum = 0x800;   code = lead & 0x0Fu; }
        else if ((lead & 0xF8) == 0xF0)   { length = 4; minimum = 0x10000; code = lead & 0x07u; }
        else                              return false;

        if (text.size() - pos < length)
            return false;

        for (size_t i = 1; i < length; ++i)
        {
            const auto next = (unsigned char) text[pos + i];

            if ((next & 0xC0) != 0x80)
                return false;

            code = (code << 6) | (next & 0x3Fu);
        }

        pos += length;
        return code >= minimum && isScalarValue (code);
    }

    bool isAllowedCharacter (uint32_t code) noexcept
    {
        return code == '\t' || code == '\n' || code == '\r' || (code >= 0x20 && code != 0xFFFE && code != 0xFFFF);
    }

    bool isNameStart (char c) noexcept
    {
        const auto u = (unsigned char) c;
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == ':';
    }

    bool isNameCharacter (char c) noexcept
    {
        return isNameStart (c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
    }

    /** An element whose end tag is still to come, and what it holds so far. */
    struct OpenElement
    {
        std::string_view name;
        bool text = false, elements = false;

        /** Adds text or an element; false once the element would hold both. */
        bool add (bool isText, bool isElement) noexcept
        {
            text = text || isText;
            elements = elements || isElement;
            return ! (text && elements);
        }
    };

    //==============================================================================
    /** Walks the text once, from the front; every step either moves on or fails. */
    class Checker
    {
    public:
        explicit Checker (std::string_view text) : in (text) {}

        bool document()
        {
            in.skip ("\xEF\xBB\xBF");
            return misc() && element() && misc() && in.atEnd();
        }

    private:
        std::string_view name()
        {
            if (! isNameStart (in.peek()))
                return {};

            return in.takeWhile (isNameCharacter);
        }

        /** Comments, processing instructions and white space, before or after the root. */
        bool misc()
        {
            for (;;)
            {
                in.skipBlanks();

                if (in.skip ("<!--"))
                {
                    if (! in.skipPast ("-->"))
                        return false;
                }
                else if (in.skip ("<?"))
                {
                    if (! processingInstruction())
                        return false;
                }
                else
                {
                    return true;
                }
            }
        }

        /** After its "<?". */
        bool processingInstruction()
        {
            return ! name().empty() && in.skipPast ("?>");
        }

        /** "&amp;", "&lt;", "&gt;", "&quot;", "&apos;", "&#65;" or "&#x41;", after the ampersand. */
        bool reference()
        {
            std::string_view body;

            if (! in.takeUpTo (';', body))
                return false;

            for (const auto* named : { "amp", "lt", "gt", "quot", "apos" })
                if (body == named)
                    return true;

            if (body.size() < 2 || body.front() != '#')
                return false;

            const bool hex = body[1] == 'x';
            const auto digits = body.substr (hex ? 2 : 1);
            uint32_t code = 0;

            if (digits.empty() || digits.size() > 8)
                return false;

            for (const auto d : digits)
            {
                const auto lower = (char) (d | 0x20);
                const int value = (d >= '0' && d <= '9') ? d - '0'
                                : (hex && lower >= 'a' && lower <= 'f') ? lower - 'a' + 10 : -1;

                if (value < 0)
                    return false;

                code = code * (hex ? 16u : 10u) + (uint32_t) value;
            }

            return isScalarValue (code) && isAllowedCharacter (code);
        }

        /** Character data up to the next '<' or `stopAt`, whose references must be
            sound; `isText` tells whether it holds more than white space.
        */
        bool characterData (char stopAt, bool& isText)
        {
            isText = false;

            for (;;)
            {
                const auto run = in.takeWhile ([stopAt] (char c) { return c != '<' && c != '&' && c != stopAt; });

                for (const auto c : run)
                    isText = isText || ! XmlScanner::isBlank (c);

                if (! in.skip ("&"))
                    return true;

                isText = true;

                if (! reference())
                    return false;
            }
        }

        bool characterData (char stopAt)
        {
            bool isText = false;
            return characterData (stopAt, isText);
        }

        bool attributes()
        {
            for (;;)
            {
                const auto before = in.position();
                in.skipBlanks();

                if (in.startsWith ("/>") || in.startsWith (">"))
                    return true;

                // Attributes are separated from the name and each other by white space.
                if (in.position() == before || name().empty())
                    return false;

                in.skipBlanks();

                if (! in.skip ("="))
                    return false;

                in.skipBlanks();
                const auto quote = in.openQuote();

                if (quote == '\0')
                    return false;

                if (! characterData (quote) || ! in.skip (std::string_view (&quote, 1)))
                    return false;
            }
        }

        /** A start tag or an empty-element tag, after its '<'; an open one goes on the stack. */
        bool startTag (std::vector<OpenElement>& open)
        {
            const auto tag = name();

            if (tag.empty() || ! attributes())
                return false;

            if (in.skip ("/>"))
                return true;

            if (! in.skip (">") || (int) open.size() >= XmlTextCheck::maxDepth)
                return false;

            open.push_back ({ tag });
            return true;
        }

        /** After its "</". */
        bool endTag (std::vector<OpenElement>& open)
        {
            if (open.empty() || name() != open.back().name)
                return false;

            in.skipBlanks();
            open.pop_back();
            return in.skip (">");
        }

        /** The root element and everything in it, with a stack of open tags rather
            than recursion, so that deep nesting cannot exhaust this function's stack.

            No element holds both text and elements: JUCE writes a property's XML
            value back out as text while it reads the file, and on an element
            that follows text and has elements of its own it writes a line break
            from a null pointer.
        */
        bool element()
        {
            std::vector<OpenElement> open;

            if (! in.skip ("<") || ! startTag (open))
                return false;

            while (! open.empty())
            {
                bool isText = false;

                if (! characterData ('<', isText) || ! open.back().add (isText, false))
                    return false;

                bool ok = false;

                // No processing instruction: JUCE's reader, having skipped one
                // that text follows, goes back to it and loops for ever.
                if (in.skip ("<!--"))               ok = in.skipPast ("-->");
                else if (in.skip ("<![CDATA["))     ok = in.skipPast ("]]>") && open.back().add (true, false);
                else if (in.skip ("</"))            ok = endTag (open);
                else if (in.skip ("<"))             ok = open.back().add (false, true) && startTag (open);

                if (! ok)
                    return false;
            }

            return true;
        }

        XmlScanner in;
    };

    /** Whether the text is UTF-8 throughout and `accept` takes each of its code points. */
    template <typename Accept>
    bool allCodePoints (std::string_view text, Accept accept) noexcept
    {
        uint32_t code = 0;

        for (size_t pos = 0; pos < text.size();)
            if (! nextCodePoint (text, pos, code) || ! accept (code))
                return false;

        return true;
    }
}

bool XmlTextCheck::isValidUtf8 (std::string_view text) noexcept
{
    return allCodePoints (text, [] (uint32_t) { return true; });
}

bool XmlTextCheck::isWellFormed (std::string_view text) noexcept
{
    return allCodePoints (text, isAllowedCharacter) && Checker (text).document();
}
