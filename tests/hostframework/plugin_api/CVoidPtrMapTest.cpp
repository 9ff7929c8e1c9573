/*
 * Checks a map from integer keys to nonzero values and its printed dump. Find answers 0 for an
 * unknown key, so 0 cannot serve as a value: Set throws on it, and ThrownStatus turns the throw
 * into a status to compare. Dump writes to a C stream, so its text is read back through a
 * temporary file.
 */
#include "plugin_api/CVoidPtrMap.h"

#include "ThrownStatus.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>

namespace
{
    std::string DumpText (const CVoidPtrMap& map)
    {
        std::FILE* file = std::tmpfile();
        map.Dump (file);
        // C requires repositioning between writing to a stream and reading from it; this also goes
        // back to the start.
        std::rewind (file);

        std::string text;
        char buffer[256];

        // A line longer than the buffer arrives in pieces, which are joined again here.
        while (std::fgets (buffer, sizeof (buffer), file) != nullptr)
            text += buffer;

        std::fclose (file);
        return text;
    }

    TEST (CVoidPtrMapTest, FindsSetValuesAndZeroForUnknownKeys)
    {
        CVoidPtrMap map;
        EXPECT_EQ (map.Find (5), 0);

        map.Set (5, 50);
        map.Set (-3, 30);
        map.Set (5, 55);

        EXPECT_EQ (map.Find (5), 55);
        EXPECT_EQ (map.Find (-3), 30);
        EXPECT_EQ (map.Find (0), 0);

        map.Erase (5);
        map.Erase (12345);
        EXPECT_EQ (map.Find (5), 0);
        EXPECT_EQ (map.Find (-3), 30);
    }

    TEST (CVoidPtrMapTest, ANullValueIsRefusedAndLeavesTheEntry)
    {
        CVoidPtrMap map;
        map.Set (1, 10);

        // The first call tries an existing key, the second a new one: neither may change the map.
        EXPECT_EQ (ThrownStatus ([&] { map.Set (1, 0); }), -1);
        EXPECT_EQ (ThrownStatus ([&] { map.Set (2, 0); }), -1);
        EXPECT_EQ (map.Find (1), 10);
        EXPECT_EQ (map.Find (2), 0);
    }

    TEST (CVoidPtrMapTest, DumpsTheAddressThenEntriesInKeyOrder)
    {
        CVoidPtrMap map;
        // Set in descending key order, so that the dump can only match if it sorts by key.
        map.Set (16, 255);
        map.Set (2, 10);

        char header[64];
        std::snprintf (header, sizeof (header), "Dumping CVoidPtrMap  0x%08" PRIXPTR "\n", reinterpret_cast<uintptr_t> (&map));

        EXPECT_EQ (DumpText (map), std::string (header)
                                     + " item:  key: 2 (0x2)  value: 10 (0xa)\n"
                                     + " item:  key: 16 (0x10)  value: 255 (0xff)\n");
    }
}
