#pragma once

#include <string_view>

//==============================================================================
/** Checks XML text before JUCE's reader sees it.

    JUCE 7.0.5's XML reader trusts its input to be valid UTF-8: a lead byte whose
    continuation bytes are missing makes it step over the text's terminating zero
    and read on past the end of the buffer, or loop for ever. Files from disk are
    therefore checked here first and refused unless they are valid UTF-8 and
    well-formed XML of the plain kind that JUCE writes.
*/
namespace XmlTextCheck
{
    /** True for well-formed UTF-8 (RFC 3629): no overlong forms, no surrogates,
        nothing beyond U+10FFFF, no sequence cut short.
    */
    bool isValidUtf8 (std::string_view text) noexcept;

    /** True when `text` is valid UTF-8 holding one well-formed XML document: an
        optional byte order mark, declarations, processing instructions, comments
        and white space around exactly one root element (no processing
        instruction inside it, and no element holding both text and elements),
        whose tags nest and match,
        whose names are ASCII (all that JUCE's reader takes as a name is),
        whose attributes are quoted and whose references are the five named ones or
        character references. No document type (JUCE would resolve its entities,
        even from other files), no raw control characters, and no nesting deeper
        than `maxDepth`, as JUCE's reader recurses once per level.
    */
    bool isWellFormed (std::string_view text) noexcept;

    constexpr int maxDepth = 256;
}
