#pragma once

#include <cstdint>
#include <string>

//==============================================================================
/** Writing a text into a caller's buffer of `maxLength` + 1 bytes.

    At most `maxLength` characters are copied and the text is terminated right after
    them. A null buffer or a negative `maxLength` writes nothing: the caller has no
    room, and writing before or past its buffer is never an answer.
*/
void CopyToTextBuffer (char* text, int32_t maxLength, const std::string& value);
