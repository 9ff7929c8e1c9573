/*
 * Copies a string into a caller's fixed buffer, cut to fit.
 */
#include "util/TextBuffer.h"

#include <algorithm>
#include <cstring>

void CopyToTextBuffer (char* text, int32_t maxLength, const std::string& value)
{
    // Tested before the cast below, which would turn -1 into a huge length.
    if (text == nullptr || maxLength < 0)
        return;

    const auto length = std::min (value.size(), static_cast<std::size_t> (maxLength));
    std::memcpy (text, value.data(), length);
    text[length] = '\0';
}
