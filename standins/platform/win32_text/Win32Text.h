#pragma once

#include "win32_module/Win32Module.h"

//==============================================================================
/** Stand-in for the text conversions of kernel32 that the framework calls.

    Simulated: code page 65001 (UTF-8) to and from UTF-16, whose 16-bit units are
    the wide characters. As Windows converts without its strict flag, an ill-formed
    UTF-8 byte and an unpaired surrogate each become U+FFFD. On Windows the
    system's calls convert.

    Not simulated: any other code page (the calls answer 0), the flags, and the
    default character (give null for both of its arguments, as UTF-8 requires).
*/

/** A wide character: one UTF-16 unit. */
using WCHAR = char16_t;

/** The UTF-8 code page. */
constexpr UINT kCodePageUtf8 = 65001;

/** Converts `length` bytes of `text` (-1: the text up to and with its terminator)
    into `wide`, which holds `wideLength` units. With `wideLength` 0 nothing is
    written and the units needed are answered. Answers the units written; 0 for
    an unknown code page, a length of 0 or below -1, or a buffer too small.
*/
int32_t MultiByteToWideChar (UINT codePage, DWORD flags, const char* text, int32_t length, WCHAR* wide, int32_t wideLength);

/** The other way, with the same rules: `length` units of `wide` into the
    `textLength` bytes of `text`.
*/
int32_t WideCharToMultiByte (UINT codePage, DWORD flags, const WCHAR* wide, int32_t length, char* text, int32_t textLength,
                             const char* defaultChar, BOOL* usedDefaultChar);
