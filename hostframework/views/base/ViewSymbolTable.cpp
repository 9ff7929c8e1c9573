/*
 * Keeps the names of the view description language in one map from name to token type, value and
 * factory. Both registration calls write entries there and LookupSymbol copies them out; the P
 * variants only convert a length-prefixed name first.
 */
#include "views/base/ViewSymbolTable.h"

#include <map>

namespace
{
    std::map<std::string, SViewSymbol>& table()
    {
        // Built on the first call, so a registration made during static initialisation still finds
        // a constructed map.
        static std::map<std::string, SViewSymbol> symbols;
        return symbols;
    }

    std::string fromPString (const unsigned char* name)
    {
        // The first byte is the length, and a null name counts as the empty one.
        return name != nullptr ? std::string (reinterpret_cast<const char*> (name + 1), name[0]) : std::string();
    }
}

void RegisterKeyword (const std::string& name, EViewTokenType type, int32_t value)
{
    table()[name] = { type, value, nullptr };
}

void RegisterViewKind (const std::string& name, ViewFactory factory)
{
    table()[name] = { EViewTokenType::kViewKind, 0, factory };
}

bool LookupSymbol (const std::string& name, SViewSymbol* symbol)
{
    // Searched with find because operator[] would add an entry for an unknown name; on failure
    // `*symbol` stays untouched.
    const auto found = table().find (name);

    if (found == table().end())
        return false;

    *symbol = found->second;
    return true;
}

void RegisterKeywordP (const unsigned char* name, EViewTokenType type, int32_t value)
{
    RegisterKeyword (fromPString (name), type, value);
}

void RegisterViewKindP (const unsigned char* name, ViewFactory factory)
{
    RegisterViewKind (fromPString (name), factory);
}

bool LookupSymbolP (const unsigned char* name, SViewSymbol* symbol)
{
    return LookupSymbol (fromPString (name), symbol);
}
