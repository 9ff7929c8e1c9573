/*
 * Compares two length-prefixed strings for equality only: 0 means equal and 1 means different or
 * null, with the length bytes compared first and the last argument ignored.
 */
#include "host_extension/HostStrings.h"

#include <cctype>

namespace HostExt
{
    int16_t CompareString (const unsigned char* a, const unsigned char* b, bool caseSensitive, bool)
    {
        if (a == nullptr || b == nullptr || a[0] != b[0])
            return 1;

        for (int i = 1; i <= a[0]; ++i)
        {
            const auto x = caseSensitive ? a[i] : std::tolower (a[i]);
            const auto y = caseSensitive ? b[i] : std::tolower (b[i]);

            if (x != y)
                return 1;
        }

        return 0;
    }
}
