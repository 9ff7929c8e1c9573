/*
 * Follows resources from being attached to a module, through finding, sizing and reading them, to
 * their loss when the module is removed. Resources belong to a module handle, and both their name
 * and their type may be text or a number.
 */
#include "win32_module/Win32ModuleSimulation.h"
#include "win32_module/Win32Resources.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    TEST (Win32Resources, ResourcesAreFoundByNumberOrNameUntilTheirModuleGoes)
    {
        Win32ModuleSimulation::Reset();
        auto module = Win32ModuleSimulation::AddModule ("C:\\Plug-Ins\\Codes.dll");
        Win32ModuleSimulation::AddResource (module, MakeIntResource (7), "DSPCODE", { 1, 2, 3 });
        Win32ModuleSimulation::AddResource (module, "Table", MakeIntResource (10), { 9 });

        // The number 7 and the text "#7" have to reach the same resource, and the type matches
        // although its case differs.
        for (const auto* name : { MakeIntResource (7), "#7" })
        {
            const auto found = FindResourceA (module, name, "DspCode");
            ASSERT_NE (found, nullptr);
            EXPECT_EQ (SizeofResource (module, found), 3u);
            // LockResource gives a bare pointer with no length; the 3 bytes read from it are the
            // size checked just above.
            const auto* bytes = static_cast<const uint8_t*> (LockResource (LoadResource (module, found)));
            EXPECT_EQ (std::vector<uint8_t> (bytes, bytes + 3), (std::vector<uint8_t> { 1, 2, 3 }));
        }

        // The reverse mix: a text name, found in another case, with the numeric type 10 asked for
        // as "#10".
        EXPECT_NE (FindResourceA (module, "TABLE", "#10"), nullptr);
        EXPECT_EQ (FindResourceA (module, MakeIntResource (8), "DSPCODE"), nullptr);
        // Loading a module already present as a data file answers its existing handle; the
        // FreeLibrary that follows pairs with this load.
        EXPECT_EQ (LoadLibraryExA ("Codes.dll", nullptr, kLoadLibraryAsDatafile), module);
        FreeLibrary (module);

        // A module added again under the path of one removed starts without resources.
        Win32ModuleSimulation::RemoveModule ("Codes.dll");
        module = Win32ModuleSimulation::AddModule ("C:\\Plug-Ins\\Codes.dll");
        EXPECT_EQ (FindResourceA (module, MakeIntResource (7), "DSPCODE"), nullptr);
        Win32ModuleSimulation::Reset();
    }
}
