#pragma once

#include "views/base/CViewDescriptionParser.h"
#include "views/base/ViewSymbolTable.h"

//==============================================================================
/** Token tests shared by the control views' description readers. */
namespace DescriptionTokens
{
    /** True when `token` is the keyword registered as `name`. */
    inline bool IsKeyword (const SViewToken& token, const char* name)
    {
        SViewSymbol symbol {};
        return token.type == EViewTokenType::kKeyword && LookupSymbol (name, &symbol)
            && symbol.type == EViewTokenType::kKeyword && symbol.value == token.value;
    }

    inline bool IsString (const SViewToken& token)   { return token.type == EViewTokenType::kString; }
    inline bool IsInteger (const SViewToken& token)  { return token.type == EViewTokenType::kInteger; }
    inline bool IsFourChar (const SViewToken& token) { return token.type == EViewTokenType::kFourChar; }
}
