#pragma once

#include "views/base/SViewItem.h"
#include "views/base/ViewSymbolTable.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

//==============================================================================
/** One token of a view description. `value` holds a character code, a four-char
    code (first character most significant), a keyword or function number or an
    integer; `number` a number with a point; `text` a string; `list` a sub-list.
*/
struct SViewToken
{
    EViewTokenType type = EViewTokenType::kBang;
    int32_t value = 0;
    float number = 0.0f;
    std::string text;
    ViewFactory factory = nullptr;
    std::vector<SViewToken> list;
};

using ViewTokenList = std::vector<SViewToken>;

//==============================================================================
/** Reads the description text of one item:

        ! Kind ( (first list) (second list) ... )

    names a view kind and gives one list of settings per class level, base class
    first. Lists open with '(' or '[' and close with the matching bracket; blanks,
    line breaks, tabs and commas separate tokens. The functions getString
    ((list index)) and shortVersion / longVersion are replaced by the strings they
    give.

    The tokens of one description take at most kArenaSize bytes, kTokenSize each
    (kept 2-aligned) plus each string's length and its length byte.
*/
class CViewDescriptionParser
{
public:
    static constexpr std::size_t kArenaSize = 4096;
    static constexpr std::size_t kTokenSize = 10;

    explicit CViewDescriptionParser (const SViewItem& item);

    /** Reads and checks the whole description; false for any fault in it, a name
        the symbol table does not know included.
    */
    bool Parse();

    /** The tokens of the description, after a successful Parse. */
    const ViewTokenList& GetTokens() const noexcept  { return fTokens; }

    /** The kind's token: the second of the description. */
    const SViewToken& GetKindToken() const;

    /** The settings list at the cursor, which then moves to the next one; a missing
        list throws -7053.
    */
    const ViewTokenList& TakeNextList();

    /** Reads a string literal, quotes included, as the description would; throws
        -7400 unless the text is exactly one literal.
    */
    static std::string ReadStringLiteral (const std::string& literal);

private:
    bool ParseList (ViewTokenList& list, char terminator);
    bool ParseToken (ViewTokenList& list, char terminator);
    void ParseIdentifier (ViewTokenList& list);
    void ParseNumber (ViewTokenList& list);
    void ParseCharacterConstant (ViewTokenList& list);
    void ParseString (ViewTokenList& list);
    /** The characters up to the quote that closes the one at the cursor, escapes read. */
    std::string ReadQuoted();
    char ReadEscape();

    SViewToken& Append (ViewTokenList& list, EViewTokenType type);
    void TakeStringBytes (std::size_t length);

    void ExpandFunctions (ViewTokenList& list);
    SViewToken ExpandGetString (const SViewToken& arguments);
    SViewToken MakeString (const std::string& text);
    bool IsValidDescription() const;

    bool AtEnd() const noexcept  { return fCursor >= fEnd; }
    char Current() const noexcept { return AtEnd() ? '\0' : *fCursor; }

    const SViewItem fItem;
    const char* fCursor;
    const char* fEnd;
    std::size_t fArenaUsed = 0;
    ViewTokenList fTokens;
    std::size_t fNextList = 0;
};
