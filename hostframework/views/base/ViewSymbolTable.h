#pragma once

#include <cstdint>
#include <string>

class CCustomView;

//==============================================================================
/** The names of the view description language, one table for the module: view
    kinds with the factory of each, keywords and functions. Names are compared
    with case; registering a name again replaces its entry.
*/

/** Makes a new view of one kind; null when there is no memory for it. */
using ViewFactory = CCustomView* (*)();

/** What a token of the language is. */
enum class EViewTokenType : uint16_t
{
    kBang = 0,
    kCharacter = 1,
    kFourChar = 2,
    kKeyword = 3,
    kViewKind = 4,
    kFunction = 5,
    kString = 6,
    kInteger = 7,
    kFloat = 8,
    kList = 9
};

/** A name's entry: its token type with its value, or for a view kind its factory. */
struct SViewSymbol
{
    EViewTokenType type;
    int32_t value;
    ViewFactory factory;
};

/** Registers a keyword or a function (`type` kKeyword or kFunction). */
void RegisterKeyword (const std::string& name, EViewTokenType type, int32_t value);

/** Registers a view kind; a null factory makes a kind the language knows but that no
    class makes yet.
*/
void RegisterViewKind (const std::string& name, ViewFactory factory);

/** The entry of `name`; false when the name is not registered. */
bool LookupSymbol (const std::string& name, SViewSymbol* symbol);

/** The same, with the name as a length-prefixed string. */
void RegisterKeywordP (const unsigned char* name, EViewTokenType type, int32_t value);
void RegisterViewKindP (const unsigned char* name, ViewFactory factory);
bool LookupSymbolP (const unsigned char* name, SViewSymbol* symbol);
