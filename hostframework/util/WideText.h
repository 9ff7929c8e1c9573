#pragma once

#include "win32_text/Win32Text.h"

#include <string>

//==============================================================================
/** Texts between UTF-8 and the platform's wide characters (UTF-16), converted
    through code page 65001. Ill-formed input comes out with U+FFFD in its place;
    an empty text, or one too long for the platform's calls, converts to an empty
    one.
*/

using WideString = std::basic_string<WCHAR>;

std::string WideToUtf8 (const WideString& text);
WideString Utf8ToWide (const std::string& text);
