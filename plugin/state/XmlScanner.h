#pragma once

#include <string_view>

//==============================================================================
/** Walks an XML text from the front, for the readers and checks that go through
    text themselves. It never reads outside the text it was given.
*/
class XmlScanner
{
public:
    explicit XmlScanner (std::string_view textIn) : text (textIn) {}

    static bool isBlank (char c) noexcept             { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    bool atEnd() const noexcept                       { return pos >= text.size(); }
    bool startsWith (std::string_view s) const        { return text.substr (pos, s.size()) == s; }
    char peek() const noexcept                        { return atEnd() ? '\0' : text[pos]; }
    size_t position() const noexcept                  { return pos; }

    void skipBlanks()
    {
        takeWhile (isBlank);
    }

    bool skip (std::string_view s)
    {
        if (! startsWith (s))
            return false;

        pos += s.size();
        return true;
    }

    /** Takes the quote (either kind) that opens a quoted value and answers it;
        '\0', taking nothing, when no quote is next.
    */
    char openQuote() noexcept
    {
        const auto quote = peek();

        if (quote != '"' && quote != '\'')
            return '\0';

        ++pos;
        return quote;
    }

    /** Moves past the next `terminator`; false if there is none. */
    bool skipPast (std::string_view terminator)
    {
        const auto found = text.find (terminator, pos);

        if (found == std::string_view::npos)
            return false;

        pos = found + terminator.size();
        return true;
    }

    /** The run of characters from here for which `accepts` holds, moving past it. */
    template <typename Predicate>
    std::string_view takeWhile (Predicate accepts)
    {
        const auto start = pos;

        while (! atEnd() && accepts (text[pos]))
            ++pos;

        return text.substr (start, pos - start);
    }

    /** The text up to the next `terminator`, moving past both; nothing if there is none. */
    bool takeUpTo (char terminator, std::string_view& taken)
    {
        const auto end = text.find (terminator, pos);

        if (end == std::string_view::npos)
            return false;

        taken = text.substr (pos, end - pos);
        pos = end + 1;
        return true;
    }

private:
    std::string_view text;
    size_t pos = 0;
};
