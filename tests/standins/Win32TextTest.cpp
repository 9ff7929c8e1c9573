/*
 * Checks the conversions between UTF-8 and UTF-16 against the sizes they answer, the text they
 * write and the arguments they refuse.
 */
#include "win32_text/Win32Text.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    /** The calls' own rules, which the framework's conversions rely on: -1 takes
        the terminator along, a buffer of 0 asks the size, and anything the
        system would refuse answers 0.
    */
    TEST (Win32Text, TheCallsCountSizeAndRefuseAsTheSystemDoes)
    {
        char16_t wide[8] {};
        // The euro sign's three bytes become one UTF-16 unit, "1" another and the terminator a
        // third, hence 3. The literal is split because "\xAC1" would be read as one escape.
        EXPECT_EQ (MultiByteToWideChar (kCodePageUtf8, 0, "\xE2\x82\xAC" "1", -1, nullptr, 0), 3);
        EXPECT_EQ (MultiByteToWideChar (kCodePageUtf8, 0, "\xE2\x82\xAC" "1", -1, wide, 8), 3);
        EXPECT_EQ (std::u16string (wide, 3), std::u16string (u"\u20AC" u"1", 3));

        char text[8] {};
        // With an explicit length of 1 no terminator is converted, so the answer is just the euro
        // sign's three bytes.
        EXPECT_EQ (WideCharToMultiByte (kCodePageUtf8, 0, u"\u20AC", 1, text, 8, nullptr, nullptr), 3);
        EXPECT_EQ (std::string (text, 3), "\xE2\x82\xAC");

        BOOL usedDefault = 0;
        struct Case { const char* what; int32_t answer; };
        // The conversions run while this list is built, and the loop only compares their answers.
        // Except in the first case the buffer has room for the text, so the refusal comes from the
        // argument that the case names.
        for (const auto& c : { Case { "too small a buffer", MultiByteToWideChar (kCodePageUtf8, 0, "abc", 3, wide, 2) },
                               Case { "no characters",      MultiByteToWideChar (kCodePageUtf8, 0, "abc", 0, wide, 8) },
                               Case { "a length below -1",  MultiByteToWideChar (kCodePageUtf8, 0, "abc", -2, wide, 8) },
                               Case { "another code page",  MultiByteToWideChar (1252, 0, "abc", 3, wide, 8) },
                               Case { "a default character", WideCharToMultiByte (kCodePageUtf8, 0, u"a", 1, text, 8, "?", nullptr) },
                               Case { "its flag",           WideCharToMultiByte (kCodePageUtf8, 0, u"a", 1, text, 8, nullptr, &usedDefault) } })
            EXPECT_EQ (c.answer, 0) << c.what;
    }
}
