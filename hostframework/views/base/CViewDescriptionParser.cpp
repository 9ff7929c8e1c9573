/*
 * Turns the bytes of a view item into a tree of typed tokens, which callers then read through
 * GetKindToken and TakeNextList. Parse moves one shared cursor forward through the text, with
 * ParseList and ParseToken calling each other for nested brackets, then swaps function tokens for
 * strings and finally checks the overall shape. A failed check on the way throws CEngineError,
 * which Parse turns into false with the tokens cleared, so the two readers need a successful Parse
 * first. Parsed tokens and strings are also counted against a fixed budget in fArenaUsed, though
 * the data itself lives in vectors and strings.
 */
#include "views/base/CViewDescriptionParser.h"

#include "views/base/CPlugInView.h"
#include "util/CEngineError.h"
#include "util/ErrorChecks.h"
#include "util/ModuleVersion.h"

#include "host_extension/HostExtension.h"

#include <cstring>

namespace
{
    // These numbers arrive as the value of a kFunction token, which LookupSymbol supplies, so they
    // must agree with its symbol table.
    enum EFunction : int32_t
    {
        kGetList = 0,
        kGetString = 1,
        kShortVersion = 2,
        kLongVersion = 3
    };

    constexpr std::size_t kMaxStringLength = 255;
    constexpr std::size_t kMaxFourCharLength = 4;

    // A comma counts as plain white space, so "1,,2" and "1 2" give the same two tokens.
    bool isSeparator (char c)
    {
        return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == ',';
    }

    // ASCII ranges only: a byte of 0x80 or above outside quotes starts no token and makes the
    // parse fail.
    bool isLetter (char c)    { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    bool isDigit (char c)     { return c >= '0' && c <= '9'; }

    int hexDigit (char c)
    {
        if (isDigit (c))
            return c - '0';

        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;

        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;

        return -1;
    }

    void fail()
    {
        ThrowIfFalse (0);
    }
}

// With null data the length is ignored and both pointers are null, so the range is empty; Parse
// then rejects the item at its null check.
CViewDescriptionParser::CViewDescriptionParser (const SViewItem& item)
    : fItem (item),
      fCursor (reinterpret_cast<const char*> (item.data)),
      fEnd (reinterpret_cast<const char*> (item.data) + (item.data != nullptr ? item.length : 0))
{
}

bool CViewDescriptionParser::Parse()
{
    try
    {
        fTokens.clear();
        fArenaUsed = 0;
        fNextList = 0;
        ThrowIfNull (fItem.data);
        ThrowIfFalse (ParseList (fTokens, '\0') ? 1 : 0);
        // Expansion must come before the shape check, because it removes argument lists and so
        // changes how many tokens a list holds.
        ExpandFunctions (fTokens);
        ThrowIfFalse (IsValidDescription() ? 1 : 0);
        return true;
    }
    catch (const CEngineError&)
    {
        fTokens.clear();
        return false;
    }
}

const SViewToken& CViewDescriptionParser::GetKindToken() const
{
    ThrowIfFalse (fTokens.size() >= 2 ? 1 : 0);
    return fTokens[1];
}

// Hands out the inner lists in order, one per call, and throws once they are used up. The
// reference points into fTokens, so it ends with the next Parse or with the parser.
const ViewTokenList& CViewDescriptionParser::TakeNextList()
{
    ThrowIfFalse (fTokens.size() >= 3 ? 1 : 0);
    const auto& lists = fTokens[2].list;

    if (fNextList >= lists.size())
        ThrowIfNull (nullptr);

    return lists[fNextList++].list;
}

//==============================================================================
bool CViewDescriptionParser::ParseList (ViewTokenList& list, char terminator)
{
    while (ParseToken (list, terminator)) {}

    // ParseToken also stops at a character it can't use, so the stopping place decides success:
    // the top level must have reached the end, a nested list its own closing bracket. A stray ")"
    // therefore fails the parse.
    return terminator == '\0' ? AtEnd() : (! AtEnd() && Current() == terminator);
}

bool CViewDescriptionParser::ParseToken (ViewTokenList& list, char terminator)
{
    while (! AtEnd() && isSeparator (Current()))
        ++fCursor;

    if (AtEnd() || (terminator != '\0' && Current() == terminator))
        return false;

    const auto c = Current();

    if (isLetter (c))
    {
        ParseIdentifier (list);
    }
    else if (isDigit (c) || c == '.' || c == '-')
    {
        ParseNumber (list);
    }
    else if (c == '(' || c == '[')
    {
        ++fCursor;
        auto& token = Append (list, EViewTokenType::kList);
        // The recursion appends to token.list and not to `list`, so the reference to the token
        // stays valid meanwhile. The closing bracket is left for the step after it.
        ThrowIfFalse (ParseList (token.list, c == '(' ? ')' : ']') ? 1 : 0);
        ++fCursor;
    }
    else if (c == '!')
    {
        ++fCursor;
        Append (list, EViewTokenType::kBang);
    }
    else if (c == '\'')
    {
        ParseCharacterConstant (list);
    }
    else if (c == '"')
    {
        ParseString (list);
    }
    else
    {
        return false;
    }

    return true;
}

void CViewDescriptionParser::ParseIdentifier (ViewTokenList& list)
{
    const auto* start = fCursor;

    while (! AtEnd() && (isLetter (Current()) || isDigit (Current())))
        ++fCursor;

    // A name the table does not know is a fault of the description, not a word to skip.
    SViewSymbol symbol {};
    ThrowIfFalse (LookupSymbol (std::string (start, fCursor), &symbol) ? 1 : 0);
    auto& token = Append (list, symbol.type);
    token.value = symbol.value;
    token.factory = symbol.factory;
}

void CViewDescriptionParser::ParseNumber (ViewTokenList& list)
{
    const bool negative = Current() == '-';

    if (negative)
    {
        ++fCursor;

        // Separators may stand between the sign and the digits, so "- 5" reads as -5.
        while (! AtEnd() && isSeparator (Current()))
            ++fCursor;

        ThrowIfFalse (! AtEnd() && (isDigit (Current()) || Current() == '.') ? 1 : 0);
    }

    uint32_t value = 0;
    bool hasPoint = false;
    double number = 0.0;

    // Only a lower-case "0x" starts a hexadecimal number, and a point can't continue it: "0x1F.5"
    // gives the integer 31 and then the float 0.5.
    if (Current() == '0' && fCursor + 1 < fEnd && fCursor[1] == 'x')
    {
        fCursor += 2;

        for (int digit; ! AtEnd() && (digit = hexDigit (Current())) >= 0; ++fCursor)
            value = value * 16u + static_cast<uint32_t> (digit);
    }
    else
    {
        for (; ! AtEnd() && isDigit (Current()); ++fCursor)
            value = value * 10u + static_cast<uint32_t> (Current() - '0');

        if (! AtEnd() && Current() == '.')
        {
            ++fCursor;
            hasPoint = true;
            number = static_cast<double> (value);

            // Adds each decimal digit at its own scale: "12.5" starts from 12.0 and adds 5 * 0.1.
            for (double scale = 0.1; ! AtEnd() && isDigit (Current()); ++fCursor, scale *= 0.1)
                number += (Current() - '0') * scale;
        }
    }

    auto& token = Append (list, hasPoint ? EViewTokenType::kFloat : EViewTokenType::kInteger);

    if (hasPoint)
        token.number = static_cast<float> (negative ? -number : number);
    else
        token.value = static_cast<int32_t> (negative ? 0u - value : value);
}

// Reads the character after a backslash. Anything outside this table, a double quote or a digit
// included, fails the parse.
char CViewDescriptionParser::ReadEscape()
{
    ThrowIfFalse (! AtEnd() ? 1 : 0);
    const auto c = *fCursor++;

    switch (c)
    {
        case '\'': return '\'';
        case '\\': return '\\';
        case 'a':  return '\a';
        case 'b':  return '\b';
        case 'f':  return '\f';
        case 'n':  return '\n';
        case 'r':  return '\r';
        case 't':  return '\t';
        case 'v':  return '\v';
        default:   fail(); return 0;
    }
}

std::string CViewDescriptionParser::ReadQuoted()
{
    const auto quote = *fCursor++;
    std::string characters;

    while (! AtEnd() && Current() != quote)
    {
        // An escape is consumed whole before the loop tests for the closing quote, so '\'' holds
        // one apostrophe rather than ending early.
        const auto c = *fCursor++;
        characters += c == '\\' ? ReadEscape() : c;
    }

    ThrowIfFalse (! AtEnd() ? 1 : 0);
    ++fCursor;
    return characters;
}

void CViewDescriptionParser::ParseCharacterConstant (ViewTokenList& list)
{
    const auto characters = ReadQuoted();
    const auto count = characters.size();
    // The count is taken after escapes are decoded. No character or one gives kCharacter, four
    // give kFourChar, and other lengths throw.
    ThrowIfFalse (count <= 1 || count == kMaxFourCharLength ? 1 : 0);
    auto& token = Append (list, count == kMaxFourCharLength ? EViewTokenType::kFourChar : EViewTokenType::kCharacter);
    uint32_t value = 0;

    // The first character ends up in the highest byte: 'NONE' becomes 0x4E4F4E45, the value of
    // CPlugInView::kNoId. The cast to uint8_t keeps a negative char from spreading its sign over
    // the bytes before it.
    for (const auto c : characters)
        value = (value << 8) | static_cast<uint8_t> (c);

    token.value = static_cast<int32_t> (value);
}

void CViewDescriptionParser::ParseString (ViewTokenList& list)
{
    auto characters = ReadQuoted();
    TakeStringBytes (characters.size());
    Append (list, EViewTokenType::kString).text = std::move (characters);
}

void CViewDescriptionParser::TakeStringBytes (std::size_t length)
{
    // A string must fit its length byte and the arena.
    ThrowIfFalse (length <= kMaxStringLength && fArenaUsed + length + 1 <= kArenaSize ? 1 : 0);
    // The extra byte is the length byte: "ab" takes 3 bytes, and the next token is then charged
    // from offset 4.
    fArenaUsed += length + 1;
}

SViewToken& CViewDescriptionParser::Append (ViewTokenList& list, EViewTokenType type)
{
    // Rounds up to an even offset before charging the token. The reference returned holds only
    // until the next append to the same list.
    const auto aligned = (fArenaUsed + 1) & ~std::size_t { 1 };
    ThrowIfFalse (aligned + kTokenSize <= kArenaSize ? 1 : 0);
    fArenaUsed = aligned + kTokenSize;
    list.emplace_back();
    list.back().type = type;
    return list.back();
}

//==============================================================================
void CViewDescriptionParser::ExpandFunctions (ViewTokenList& list)
{
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        auto& token = list[i];

        if (token.type == EViewTokenType::kList)
        {
            ExpandFunctions (token.list);
            continue;
        }

        if (token.type != EViewTokenType::kFunction)
            continue;

        switch (token.value)
        {
            case kGetString:
                ThrowIfFalse (i + 1 < list.size() ? 1 : 0);
                // The function token and the argument list after it collapse into one string: a
                // function followed by (128, 3) leaves a single token. The new token is complete
                // before the list is erased, and the loop never visits the arguments, so a
                // function among them isn't expanded.
                list[i] = ExpandGetString (list[i + 1]);
                list.erase (list.begin() + static_cast<std::ptrdiff_t> (i + 1));
                break;

            case kShortVersion:
            case kLongVersion:
                // The version functions take no arguments, so a list that follows one stays in
                // place as an element of its own.
                list[i] = MakeString (GetPlugInVersionText());
                break;

            default:
                fail();
        }
    }
}

SViewToken CViewDescriptionParser::ExpandGetString (const SViewToken& arguments)
{
    const auto& a = arguments.list;
    ThrowIfFalse (arguments.type == EViewTokenType::kList && a.size() >= 2 && a[0].type == EViewTokenType::kInteger
                  && a[1].type == EViewTokenType::kInteger ? 1 : 0);

    unsigned char text[256] {};
    {
        // The scope ends with this block, so the previous resource file is current again before
        // any check below can throw.
        const CPlugInView::PlugInResourceScope resources;
        HostExt::GetIndString (text, static_cast<int16_t> (a[0].value), static_cast<int16_t> (a[1].value));
    }

    // The two quotes added next must still fit an item of 255 bytes, so the text may have at most
    // 253.
    ThrowIfFalse (text[0] + 2 < 256 ? 1 : 0);
    // Passing the text through the string parser decodes its escapes, as in a string written in
    // the description. A bare double quote inside it closes the literal early, and the parse
    // fails.
    const auto literal = ReadStringLiteral ("\"" + std::string (reinterpret_cast<const char*> (text + 1), text[0]) + "\"");
    TakeStringBytes (literal.size());
    SViewToken token;
    token.type = EViewTokenType::kString;
    token.text = literal;
    return token;
}

SViewToken CViewDescriptionParser::MakeString (const std::string& text)
{
    char buffer[kMaxStringLength + 2] {};
    // The buffer is zeroed and two bytes longer than the copy, so the text stays terminated even
    // when cut at 255. TextToPString then converts it in place, leaving the length in the first
    // byte.
    std::strncpy (buffer, text.c_str(), kMaxStringLength);
    HostExt::TextToPString (buffer);
    const auto length = static_cast<std::size_t> (static_cast<unsigned char> (buffer[0]));
    ThrowIfFalse (length + 2 < 256 ? 1 : 0);
    TakeStringBytes (length);
    SViewToken token;
    token.type = EViewTokenType::kString;
    token.text.assign (buffer + 1, length);
    return token;
}

std::string CViewDescriptionParser::ReadStringLiteral (const std::string& literal)
{
    const SViewItem item { {}, 0, reinterpret_cast<const uint8_t*> (literal.data()),
                           static_cast<uint8_t> (std::min<std::size_t> (literal.size(), kMaxStringLength)) };
    ThrowIfFalse (literal.size() <= kMaxStringLength ? 1 : 0);
    // This temporary parser counts against its own budget, so the caller charges the decoded text
    // to the real one.
    CViewDescriptionParser parser (item);
    ViewTokenList tokens;
    parser.ParseString (tokens);
    ThrowIfFalse (parser.AtEnd() ? 1 : 0);
    return tokens.front().text;
}

bool CViewDescriptionParser::IsValidDescription() const
{
    // Accepts exactly a bang, a view kind and a non-empty list holding nothing but lists, such as
    // ((0, 0), (10, 20)). GetKindToken and TakeNextList rely on these positions.
    if (fTokens.size() != 3 || fTokens[0].type != EViewTokenType::kBang || fTokens[1].type != EViewTokenType::kViewKind
        || fTokens[2].type != EViewTokenType::kList || fTokens[2].list.empty())
        return false;

    for (const auto& element : fTokens[2].list)
        if (element.type != EViewTokenType::kList)
            return false;

    return true;
}
