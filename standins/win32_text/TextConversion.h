#pragma once

#include <string>
#include <string_view>

//==============================================================================
/** The operating system's side of the text stand-in: UTF-8 to and from UTF-16.
    One source file per platform defines it.
*/
namespace TextConversion
{
    std::u16string ToUtf16 (std::string_view utf8);
    std::string ToUtf8 (std::u16string_view utf16);
}
