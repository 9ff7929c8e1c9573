/*
 * Checks that resources are found and copied out of a library, and that the guards for libraries
 * and heap blocks give back what they hold. The simulated module table counts references as
 * Windows does: one comes from adding the library, and each load adds another. A test can
 * therefore drop the first reference at its end and see whether the library disappears, which
 * proves that no other reference was left behind.
 */
#include "util/CHeapBlockGuard.h"
#include "util/CLibraryGuard.h"
#include "util/ModuleResources.h"

#include "win32_module/Win32ModuleSimulation.h"
#include "win32_module/Win32Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
    constexpr const char* kLibraryPath = "C:\\Program Files\\Common Files\\Tenvaro\\Codes.dll";
    const std::vector<uint8_t> kCode { 1, 2, 3, 4, 5, 6 };

    /** A library of the module table holding one "DSPCODE" resource, number 7. */
    class ModuleResourcesTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            Win32ModuleSimulation::Reset();
            library = Win32ModuleSimulation::AddModule (kLibraryPath);
            // MakeIntResource turns the number 7 into the pointer form that Win32 uses for
            // numbered resources.
            Win32ModuleSimulation::AddResource (library, MakeIntResource (7), "DSPCODE", kCode);
        }

        void TearDown() override   { Win32ModuleSimulation::Reset(); }

        /** Whether the library is still loaded once the reference of its addition is
            given back, which shows whether anything else kept one.
        */
        bool keptAfterItsOwnReference()
        {
            // This uses up the reference from AddModule, so a test may call it once, as its last
            // step.
            FreeLibrary (library);
            return GetModuleHandleA (kLibraryPath) != nullptr;
        }

        HMODULE library = nullptr;
    };

    TEST_F (ModuleResourcesTest, AResourceIsFoundByTypeAndNumber)
    {
        // -1 can't be a real size, so a size that was never written would show.
        int32_t size = -1;
        const auto* data = static_cast<const uint8_t*> (LoadModuleResource (library, "DSPCODE", 7, &size));
        ASSERT_NE (data, nullptr);
        EXPECT_EQ (std::vector<uint8_t> (data, data + size), kCode);
        // The size pointer is optional; null is accepted.
        EXPECT_NE (LoadModuleResource (library, "dspcode", 7, nullptr), nullptr) << "types compare without case";

        struct Case { const char* what; HMODULE module; const char* type; int32_t id; };
        // 7 + 0x10000 has 7 in its low 16 bits. It must be refused, not cut down to the existing
        // resource 7.
        for (const auto& c : { Case { "another number", library, "DSPCODE", 8 },
                               Case { "another type",   library, "SACD", 7 },
                               Case { "no number",      library, "DSPCODE", 7 + 0x10000 },
                               Case { "no module",      nullptr, "DSPCODE", 7 } })
        {
            size = -1;
            EXPECT_EQ (LoadModuleResource (c.module, c.type, c.id, &size), nullptr) << c.what;
            // A failed lookup also writes the size, as 0, so callers never read a stale value.
            EXPECT_EQ (size, 0) << c.what;
        }
    }

    /** At most maxBytes are copied and the full size is told; the library loaded for
        the copy is given back whether the resource was there or not.
    */
    TEST_F (ModuleResourcesTest, ACopyFromALibraryIsCutToItsBufferAndFreesTheLibrary)
    {
        struct Case { const char* what; int32_t id; int32_t maxBytes; bool found; std::vector<uint8_t> copied; };
        // The buffer starts as 0xEE, so bytes that were not written stay visible. With room for 4,
        // the copy ends after 1, 2, 3, 4; with room for 8, the six bytes leave two untouched; a
        // negative room copies nothing yet still counts as found.
        const Case cases[] =
        {
            { "cut to the buffer",        7, 4,  true,  { 1, 2, 3, 4, 0xEE, 0xEE, 0xEE, 0xEE } },
            { "whole",                    7, 8,  true,  { 1, 2, 3, 4, 5, 6, 0xEE, 0xEE } },
            { "no room at all",           7, -1, true,  std::vector<uint8_t> (8, 0xEE) },
            { "no such resource",         9, 8,  false, std::vector<uint8_t> (8, 0xEE) },
        };

        for (const auto& c : cases)
        {
            std::vector<uint8_t> buffer (8, 0xEE);
            int32_t size = -1;
            EXPECT_EQ (CopyResourceFromLibrary (kLibraryPath, "DSPCODE", c.id, &size, c.maxBytes, buffer.data()), c.found) << c.what;
            // The size told is the full six bytes even when fewer were copied, so a caller can
            // notice the cut.
            EXPECT_EQ (size, c.found ? 6 : 0) << c.what;
            EXPECT_EQ (buffer, c.copied) << c.what;
        }

        int32_t size = -1;
        // The null buffer is never written, because the library can't be loaded in the first
        // place.
        EXPECT_FALSE (CopyResourceFromLibrary ("C:\\Elsewhere\\None.dll", "DSPCODE", 7, &size, 8, nullptr));
        EXPECT_EQ (size, 0);
        EXPECT_FALSE (keptAfterItsOwnReference());
    }

    TEST_F (ModuleResourcesTest, TheLibraryGuardFreesWhatItHoldsUnlessReleased)
    {
        {
            // Built from a path, the guard loads the library itself and frees it at the end of
            // this block.
            const CLibraryGuard guard (kLibraryPath);
            EXPECT_EQ (guard.Get(), library);
        }

        HMODULE released = nullptr;
        {
            // Built from a handle, the guard takes over the reference that LoadLibraryA made.
            // Release passes it on, so the guard's destructor must leave it alone.
            CLibraryGuard guard (LoadLibraryA (kLibraryPath));
            released = guard.Release();
        }

        // A failed load leaves the guard holding null, and its destructor has to cope with that.
        const CLibraryGuard failed ("C:\\Elsewhere\\None.dll");
        EXPECT_EQ (failed.Get(), nullptr);

        // Gives back the released reference by hand. Only the one from AddModule remains, so the
        // last check fails if a guard leaked one, and frees too many would already have unloaded
        // it.
        FreeLibrary (released);
        EXPECT_FALSE (keptAfterItsOwnReference());
    }

    /** The block goes with the guard (the sanitizers see no leak); a released one
        is the caller's.
    */
    TEST (CHeapBlockGuardTest, FreesItsBlockUnlessReleased)
    {
        void* released = nullptr;
        {
            const CHeapBlockGuard kept (std::malloc (16));
            EXPECT_NE (kept.Get(), nullptr);

            CHeapBlockGuard handedOn (std::malloc (16));
            released = handedOn.Release();
            EXPECT_EQ (handedOn.Get(), nullptr);
        }

        ASSERT_NE (released, nullptr);
        // Writing all 16 bytes makes a sanitizer report the block if the guard had freed it after
        // all.
        std::memset (released, 0, 16);
        std::free (released);
    }
}
