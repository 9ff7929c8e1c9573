/*
 * Checks parsed tokens against what an editor's setting allows and turns them into plain values,
 * throwing at the first element that does not fit.
 */
#include "views/editors/EditorDescription.h"

#include "util/ErrorChecks.h"

namespace EditorDescription
{
    bool IsKeyword (const SViewToken& token, const char* name)
    {
        // The name may stand for a symbol that is no keyword, so its type is compared too.
        SViewSymbol symbol {};
        return token.type == EViewTokenType::kKeyword && LookupSymbol (name, &symbol)
            && symbol.type == EViewTokenType::kKeyword && symbol.value == token.value;
    }

    uint32_t ReadSoleFourChar (const ViewTokenList& list)
    {
        ThrowIfNull (list.empty() ? nullptr : &list.front());
        ThrowIfFalse (list.size() == 1 && list.front().type == EViewTokenType::kFourChar ? 1 : 0);
        return static_cast<uint32_t> (list.front().value);
    }

    uint32_t ReadKeywordFlags (const ViewTokenList& list, const char* const* names, int count)
    {
        uint32_t flags = 0;

        for (const auto& token : list)
        {
            int found = -1;

            for (int i = 0; i < count && found < 0; ++i)
                if (IsKeyword (token, names[i]))
                    found = i;

            ThrowIfFalse (found >= 0 ? 1 : 0);
            // Tokens for names[2] and names[0] give 4 | 1 = 5; a repeated keyword changes nothing,
            // and `count` may be at most 32.
            flags |= 1u << found;
        }

        return flags;
    }
}
