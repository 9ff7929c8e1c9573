/*
 * Checks the simulated module calls: lookup by name, path text, loading, exports and reference
 * counts. The loaded modules and the last error are state that the tests share, so each one calls
 * Reset before it adds or loads anything. A handle from AddModule or AddLibrary is then what the
 * Win32-style calls are expected to answer.
 */
#include "win32_module/Win32Module.h"
#include "win32_module/Win32ModuleSimulation.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    TEST (Win32Module, ModulesAreFoundByFileNameOrPath)
    {
        Win32ModuleSimulation::Reset();
        const auto engine = Win32ModuleSimulation::AddModule ("C:\\Windows\\HostEngine.dll");

        // Case does not matter in a lookup, but the extension does: "HostEngine" without ".dll"
        // finds nothing.
        EXPECT_EQ (GetModuleHandleA ("hostengine.dll"), engine);
        EXPECT_EQ (GetModuleHandleA ("C:\\Windows\\HostEngine.dll"), engine);
        EXPECT_EQ (GetModuleHandleA ("HostEngine"), nullptr);
        EXPECT_EQ (GetModuleHandleA (nullptr), nullptr);
        Win32ModuleSimulation::Reset();
    }

    TEST (Win32Module, FileNameIsCutToTheBuffer)
    {
        Win32ModuleSimulation::Reset();
        const auto module = Win32ModuleSimulation::AddModule ("C:\\Plug-Ins\\Dither.dpm");
        char path[64];

        // The answer counts the characters without the terminator, 22 for this path.
        EXPECT_EQ (GetModuleFileNameA (module, path, sizeof (path)), std::strlen ("C:\\Plug-Ins\\Dither.dpm"));
        EXPECT_STREQ (path, "C:\\Plug-Ins\\Dither.dpm");

        // A buffer of 5 holds four characters and the terminator, so "C:\P" is left, and the
        // answer is the buffer's size rather than the length of the text.
        EXPECT_EQ (GetModuleFileNameA (module, path, 5), 5u);
        EXPECT_STREQ (path, "C:\\P");

        EXPECT_EQ (GetModuleFileNameA (module, path, 0), 0u);
        EXPECT_EQ (GetModuleFileNameA (nullptr, path, sizeof (path)), 0u);
        Win32ModuleSimulation::Reset();
    }

    int32_t answer42() { return 42; }

    TEST (Win32Module, StandInLibrariesLoadAndAnswerTheirExports)
    {
        Win32ModuleSimulation::Reset();
        EXPECT_EQ (LoadLibraryA ("DSI.dll"), nullptr);
        EXPECT_EQ (GetLastError(), kErrorModNotFound);

        // The cast to FARPROC drops the function's signature, so the call through GetProcAddress
        // below has to cast back to exactly int32_t (*)() before using it.
        const auto engine = Win32ModuleSimulation::AddLibrary ("HostEngine.dll", { { "Answer", reinterpret_cast<FARPROC> (&answer42) } });
        EXPECT_EQ (LoadLibraryA ("hostengine.dll"), engine);
        EXPECT_EQ (reinterpret_cast<int32_t (*)()> (GetProcAddress (engine, "Answer")) (), 42);
        EXPECT_EQ (GetProcAddress (engine, "Missing"), nullptr);
        EXPECT_EQ (GetLastError(), kErrorProcNotFound);

        // The host's own reference and the one just taken.
        EXPECT_EQ (FreeLibrary (engine), 1);
        EXPECT_EQ (GetModuleHandleA ("HostEngine.dll"), engine);
        // This gives back the last reference: the name is no longer found, and a further
        // FreeLibrary on the same handle answers 0.
        EXPECT_EQ (FreeLibrary (engine), 1);
        EXPECT_EQ (GetModuleHandleA ("HostEngine.dll"), nullptr);
        EXPECT_EQ (FreeLibrary (engine), 0);
    }

    /** A path with either separator that Windows accepts is a file to map; a bare
        name of no loaded module is not looked for on disk.
    */
    TEST (Win32Module, AFileThatCannotBeMappedSaysWhy)
    {
        for (const char* path : { "/nonexistent/Plug-In.dpm", "C:\\nonexistent\\Plug-In.dpm" })
        {
            SCOPED_TRACE (path);
            Win32ModuleSimulation::Reset();
            EXPECT_EQ (LoadLibraryA (path), nullptr);
            EXPECT_EQ (GetLastError(), kErrorModNotFound);
            EXPECT_NE (Win32ModuleSimulation::GetLastLoadErrorText().find ("Plug-In.dpm"), std::string::npos);
        }

        // The loop's last path left a text that names Plug-In.dpm, so the state is cleared before
        // the empty text is expected.
        Win32ModuleSimulation::Reset();
        EXPECT_EQ (LoadLibraryA ("Plug-In.dpm"), nullptr);
        EXPECT_EQ (GetLastError(), kErrorModNotFound);
        EXPECT_EQ (Win32ModuleSimulation::GetLastLoadErrorText(), "") << "not looked for on disk";
    }
}
