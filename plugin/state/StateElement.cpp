#include "StateElement.h"

#include "XmlScanner.h"

#include <cstdint>
#include <unordered_set>

namespace
{
    std::string escaped (const std::string& value)
    {
        std::string text;

        for (const auto c : value)
        {
            switch (c)
            {
                case '&':  text += "&amp;"; break;
                case '<':  text += "&lt;"; break;
                case '>':  text += "&gt;"; break;
                case '"':  text += "&quot;"; break;
                default:   text += c; break;
            }
        }

        return text;
    }

    void appendUtf8 (std::string& text, uint32_t code)
    {
        if (code < 0x80)
        {
            text += (char) code;
        }
        else if (code < 0x800)
        {
            text += (char) (0xC0 | (code >> 6));
            text += (char) (0x80 | (code & 0x3F));
        }
        else if (code < 0x10000)
        {
            text += (char) (0xE0 | (code >> 12));
            text += (char) (0x80 | ((code >> 6) & 0x3F));
            text += (char) (0x80 | (code & 0x3F));
        }
        else
        {
            text += (char) (0xF0 | (code >> 18));
            text += (char) (0x80 | ((code >> 12) & 0x3F));
            text += (char) (0x80 | ((code >> 6) & 0x3F));
            text += (char) (0x80 | (code & 0x3F));
        }
    }

    /** The most digits a character reference may have: U+10FFFF in decimal needs seven. */
    constexpr size_t mostReferenceDigits = 7;

    /** The longest entity name that can decode: "#x" and the most digits. */
    constexpr size_t longestEntityName = 2 + mostReferenceDigits;

    /** The character that an entity such as "amp" or "#x41" stands for, as UTF-8. */
    std::optional<std::string> decodeEntity (std::string_view name)
    {
        static const std::pair<std::string_view, char> named[] =
            { { "amp", '&' }, { "lt", '<' }, { "gt", '>' }, { "quot", '"' }, { "apos", '\'' } };

        for (const auto& [entity, c] : named)
            if (name == entity)
                return std::string (1, c);

        if (name.size() < 2 || name.front() != '#')
            return std::nullopt;

        const bool hex = name[1] == 'x' || name[1] == 'X';
        const auto digits = name.substr (hex ? 2 : 1);
        uint32_t code = 0;

        if (digits.empty() || digits.size() > mostReferenceDigits)
            return std::nullopt;

        for (const auto d : digits)
        {
            const auto lower = (char) (d | 0x20);
            const int value = (d >= '0' && d <= '9') ? d - '0' : (hex && lower >= 'a' && lower <= 'f') ? lower - 'a' + 10 : -1;

            if (value < 0)
                return std::nullopt;

            code = code * (hex ? 16u : 10u) + (uint32_t) value;
        }

        if (code == 0 || code > 0x10FFFF)
            return std::nullopt;

        std::string text;
        appendUtf8 (text, code);
        return text;
    }

    /** Replaces the entities of an attribute value; an unknown one stays as it is.
        The ';' that ends an entity is looked for only as far as the longest name
        reaches, so a value full of '&' is read in one pass.
    */
    std::string unescaped (std::string_view value)
    {
        std::string text;
        text.reserve (value.size());

        for (size_t i = 0; i < value.size(); ++i)
        {
            const auto end = value[i] == '&' ? value.substr (0, i + 2 + longestEntityName).find (';', i) : std::string_view::npos;
            const auto decoded = end != std::string_view::npos ? decodeEntity (value.substr (i + 1, end - i - 1)) : std::nullopt;

            if (decoded)
            {
                text += *decoded;
                i = end;
            }
            else
            {
                text += value[i];
            }
        }

        return text;
    }

    /** A run of characters that can make up a name: the state's tag begins with a digit. */
    std::string_view name (XmlScanner& in)
    {
        return in.takeWhile ([] (char c)
        {
            return ! XmlScanner::isBlank (c) && c != '=' && c != '/' && c != '>' && c != '<';
        });
    }

    std::optional<std::string_view> quoted (XmlScanner& in)
    {
        const auto quote = in.openQuote();
        std::string_view value;

        if (quote == '\0' || ! in.takeUpTo (quote, value))
            return std::nullopt;

        return value;
    }

    /** Declarations, comments and a document type may come before the root. */
    bool skipProlog (XmlScanner& in)
    {
        in.skip ("\xEF\xBB\xBF");

        for (;;)
        {
            in.skipBlanks();

            if (in.startsWith ("<?"))
            {
                if (! in.skipPast ("?>"))
                    return false;
            }
            else if (in.startsWith ("<!--"))
            {
                if (! in.skipPast ("-->"))
                    return false;
            }
            else if (in.startsWith ("<!"))
            {
                if (! in.skipPast (">"))
                    return false;
            }
            else
            {
                return true;
            }
        }
    }
}

//==============================================================================
StateElement::StateElement (std::string tagName) : tag (std::move (tagName)) {}

void StateElement::setAttribute (const std::string& name, std::string value)
{
    for (auto& attribute : attributes)
    {
        if (attribute.first == name)
        {
            attribute.second = std::move (value);
            return;
        }
    }

    attributes.emplace_back (name, std::move (value));
}

std::optional<std::string_view> StateElement::getAttribute (std::string_view name) const
{
    for (const auto& attribute : attributes)
        if (attribute.first == name)
            return std::string_view (attribute.second);

    return std::nullopt;
}

std::string StateElement::toText() const
{
    auto text = "<" + tag;

    for (const auto& [name, value] : attributes)
        text += " " + name + "=\"" + escaped (value) + "\"";

    return text + "/>";
}

std::optional<StateElement> StateElement::parse (std::string_view text)
{
    XmlScanner in (text);

    if (! skipProlog (in) || ! in.skip ("<"))
        return std::nullopt;

    const auto tagName = name (in);

    if (tagName.empty())
        return std::nullopt;

    StateElement element { std::string (tagName) };

    // The names already taken, as views of `text`: a set, so that an element with
    // very many attributes is still read in one pass.
    std::unordered_set<std::string_view> names;

    for (;;)
    {
        in.skipBlanks();

        if (in.skip ("/>"))
            return element;

        if (in.skip (">"))
        {
            // The element's content is of no interest, but its end tag must be there.
            const auto endTag = "</" + element.tag;

            for (;;)
            {
                if (! in.skipPast (endTag))
                    return std::nullopt;

                in.skipBlanks();

                if (in.skip (">"))
                    return element;
            }
        }

        const auto attributeName = name (in);
        in.skipBlanks();

        if (attributeName.empty() || ! in.skip ("="))
            return std::nullopt;

        in.skipBlanks();
        const auto value = quoted (in);

        if (! value)
            return std::nullopt;

        // The first of two attributes with one name is the one that counts.
        if (names.insert (attributeName).second)
            element.attributes.emplace_back (std::string (attributeName), unescaped (*value));
    }
}
