#include "util/ModuleVersion.h"
#include "util/PlugInModule.h"

#include "win32_module/Win32ModuleSimulation.h"
#include "win32_version/Win32VersionSimulation.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
    constexpr const char* kModulePath = "C:\\Program Files\\Common Files\\Tenvaro\\Plug-Ins\\Tenvaro Dither.dpm";

    class ModuleVersionTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            Win32ModuleSimulation::Reset();
            Win32VersionSimulation::Reset();
            module = Win32ModuleSimulation::AddModule (kModulePath);
            SetPlugInModuleHandle (module);
        }

        void TearDown() override
        {
            SetPlugInModuleHandle (nullptr);
            Win32ModuleSimulation::Reset();
            Win32VersionSimulation::Reset();
        }

        // Each argument packs two 16-bit numbers, the more significant one in its high half. The
        // default of 52 bytes is the size of the Win32 fixed version block; a test passes less to
        // make the block too short.
        void giveVersion (uint32_t ms, uint32_t ls, uint32_t fixedLength = 52)
        {
            Win32VersionSimulation::VersionResource resource;
            resource.fixedInfoLength = fixedLength;
            resource.fileVersionMS = ms;
            resource.fileVersionLS = ls;
            // Each language and code page pair becomes the eight hex digits that start a string's
            // key: 0x0409 and 0x04B0 give "040904b0".
            resource.translations = { { 0x0409, 0x04B0 }, { 0x0407, 0x04E4 } };
            resource.strings = { { "040904b0\\LegalCopyright", "(c) Tenvaro" },
                                 { "040704e4\\LegalCopyright", "(c) Tenvaro GmbH" } };
            Win32VersionSimulation::SetVersionResource (kModulePath, resource);
        }

        HMODULE module = nullptr;
    };

    TEST_F (ModuleVersionTest, VersionTextsOfThePlugIn)
    {
        const struct { uint32_t ms, ls; const char* text; } cases[] =
        {
            { 0x00010002, 0x00030004, "1.2.3.4" }, { 0, 0, "0.0.0.0" }, { 0xFFFF0000, 0x0000FFFF, "65535.0.0.65535" }
        };

        for (const auto& c : cases)
        {
            giveVersion (c.ms, c.ls);
            EXPECT_EQ (GetPlugInVersionText(), c.text);
        }
    }

    TEST_F (ModuleVersionTest, MissingOrShortVersionReadsAsNone)
    {
        uint16_t version[4] {};
        EXPECT_FALSE (GetModuleFileVersion (module, version));
        EXPECT_EQ (GetPlugInVersionText(), "");

        // One byte short of the full 52 is already refused, although the numbers themselves are
        // present.
        giveVersion (0x00010002, 0x00030004, 51);
        EXPECT_FALSE (GetFileVersionOfPath (kModulePath, version));

        giveVersion (0x00010002, 0x00030004, 0);
        EXPECT_FALSE (GetFileVersionOfPath (kModulePath, version));
        EXPECT_FALSE (GetFileVersionOfPath (nullptr, version));
    }

    TEST_F (ModuleVersionTest, NamedModuleMustBeLoaded)
    {
        giveVersion (0x00070000, 0x00000001);
        uint16_t version[4] {};

        // This module was never added to the table, so the lookup by name fails before any version
        // is read.
        EXPECT_FALSE (GetNamedModuleFileVersion ("HostEngine.dll", version));
        ASSERT_TRUE (GetNamedModuleFileVersion ("tenvaro dither.DPM", version));
        EXPECT_EQ (version[0], 7);
        EXPECT_EQ (version[3], 1);
    }

    TEST_F (ModuleVersionTest, CopyrightOfTheFirstTranslation)
    {
        giveVersion (0, 0);
        std::array<char, 64> text {};

        // The length counts characters without the terminator, so 63 is the most a 64-byte buffer
        // can take.
        ASSERT_TRUE (GetPlugInCopyrightText (text.data(), 63));
        EXPECT_STREQ (text.data(), "(c) Tenvaro");

        // Cut after three characters and still terminated.
        ASSERT_TRUE (GetLegalCopyrightOfPath (kModulePath, text.data(), 3));
        EXPECT_STREQ (text.data(), "(c)");

        // A negative length must fail without writing even a terminator, so the filler stays.
        text.fill ('#');
        EXPECT_FALSE (GetLegalCopyrightOfPath (kModulePath, text.data(), -1));
        EXPECT_EQ (text[0], '#');
    }
}
