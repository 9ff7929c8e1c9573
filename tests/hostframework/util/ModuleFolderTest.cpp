/*
 * Checks how the folder of a loaded module is derived from its path, and how a default file path
 * is built from that folder. Modules come from a simulated module table, while the plug-in's own
 * handle is process-wide state that the fixture sets back to null.
 */
#include "util/DefaultPathFileNameCallback.h"
#include "util/ModuleFolder.h"
#include "util/PlugInModule.h"

#include "win32_module/Win32ModuleSimulation.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    class ModuleFolderTest : public ::testing::Test
    {
    protected:
        void SetUp() override      { Win32ModuleSimulation::Reset(); }
        void TearDown() override
        {
            SetPlugInModuleHandle (nullptr);
            Win32ModuleSimulation::Reset();
        }
    };

    TEST_F (ModuleFolderTest, AModulesFolderEndsWithItsSeparator)
    {
        // 606 characters, well past the usual 260-character Windows path limit, so a fixed buffer
        // of that size would cut it.
        const std::string longFolder = "/opt/" + std::string (600, 'x') + "/";

        struct Case { std::string path; std::string folder; };
        // Both kinds of slash count as separators, and a path with neither gives an empty folder.
        for (const auto& c : { Case { "C:\\Plug-Ins\\Tenvaro Dither.dpm", "C:\\Plug-Ins\\" },
                               Case { "/usr/lib/tenvaro/Tenvaro Dither.dpm", "/usr/lib/tenvaro/" },
                               Case { longFolder + "Long.dpm", longFolder },
                               Case { "HostEngine.dll", "" } })
        {
            const auto module = Win32ModuleSimulation::AddModule (c.path);
            EXPECT_EQ (GetModuleFolderOfHandle (module), c.folder) << c.path;
        }

        // Two modules bear this file name; the search ignores case and takes the one added first.
        EXPECT_EQ (GetModuleFolder ("tenvaro dither.dpm"), "C:\\Plug-Ins\\") << "the first module of that file name";
        EXPECT_EQ (GetModuleFolder ("Missing.dpm"), "");
        EXPECT_EQ (GetModuleFolderOfHandle (nullptr), "");
    }

    TEST_F (ModuleFolderTest, TheDefaultPathIsTheFileBesideThePlugInModule)
    {
        DefaultPathFileNameCallback callback ("Tenvaro Dither Help.html");
        // Asked through the base class, so the virtual call is what gets tested.
        FileNameCallback& asked = callback;
        // Without a module handle the folder is empty, which leaves the bare file name.
        EXPECT_EQ (asked.GetFileName(), "Tenvaro Dither Help.html") << "no module yet";

        SetPlugInModuleHandle (Win32ModuleSimulation::AddModule ("C:\\Plug-Ins\\Tenvaro Dither.dpm"));
        EXPECT_EQ (asked.GetFileName(), "C:\\Plug-Ins\\Tenvaro Dither Help.html");
    }
}
