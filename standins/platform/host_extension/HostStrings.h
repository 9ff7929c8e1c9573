#pragma once

#include <cstdint>

//==============================================================================
/** Stand-in for the string comparison of the host extension library. */
namespace HostExt
{
    /** 0 when the length-prefixed strings are equal, with letter case and diacritical
        marks significant or not as asked (the stand-in knows no marks: it compares
        characters as they are, folding only ASCII letter case); otherwise 1.
    */
    int16_t CompareString (const unsigned char* a, const unsigned char* b, bool caseSensitive, bool marksSensitive);
}
