#pragma once

#include "views/base/CViewDescriptionParser.h"

#include <cstdint>

//==============================================================================
/** Small readers shared by the editors' settings lists. A failed check throws
    CEngineError -7400, as every fault of a description does.
*/
namespace EditorDescription
{
    /** True when the token is the language's keyword `name`. */
    bool IsKeyword (const SViewToken& token, const char* name);

    /** The list's only element, which must be a four-character constant: an empty
        list throws -7053; another type or a second element -7400.
    */
    uint32_t ReadSoleFourChar (const ViewTokenList& list);

    /** Each element must be one of the keywords `names` (at most `count` of them);
        the bit of each keyword met is set in the answer (bit i for names[i]).
    */
    uint32_t ReadKeywordFlags (const ViewTokenList& list, const char* const* names, int count);
}
