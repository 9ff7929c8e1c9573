/*
 * Describes a version resource to the simulation, then reads it back in the order a caller must
 * use: ask the size, fill a block of that size, query values inside the block. The pointers that
 * the queries hand out are read while the block is still alive.
 */
#include "win32_version/Win32Version.h"
#include "win32_version/Win32VersionSimulation.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    TEST (Win32Version, BlockAnswersTheSubBlocksItHas)
    {
        Win32VersionSimulation::Reset();
        Win32VersionSimulation::VersionResource resource;
        resource.fileVersionMS = 0x00010002;
        // The string key below is this pair written as eight hex digits: 0x0409 and 0x04B0 give
        // "040904b0".
        resource.translations = { { 0x0409, 0x04B0 } };
        resource.strings = { { "040904b0\\LegalCopyright", "(c) Tenvaro" } };
        Win32VersionSimulation::SetVersionResource ("a.dll", resource);

        // Starts at a value other than 0, so that the check below shows the call really wrote to
        // it.
        DWORD handle = 99;
        const auto size = GetFileVersionInfoSizeA ("a.dll", &handle);
        ASSERT_GT (size, 0u);
        EXPECT_EQ (handle, 0u);
        EXPECT_EQ (GetFileVersionInfoSizeA ("b.dll", &handle), 0u);

        std::vector<char> block (size);
        // A buffer one byte short is refused.
        EXPECT_FALSE (GetFileVersionInfoA ("a.dll", 0, size - 1, block.data()));
        ASSERT_TRUE (GetFileVersionInfoA ("a.dll", 0, size, block.data()));

        void* value = nullptr;
        UINT length = 0;
        ASSERT_TRUE (VerQueryValueA (block.data(), "\\", &value, &length));
        EXPECT_EQ (length, sizeof (VS_FIXEDFILEINFO));

        ASSERT_TRUE (VerQueryValueA (block.data(), "\\StringFileInfo\\040904B0\\LegalCopyright", &value, &length));
        EXPECT_STREQ (static_cast<const char*> (value), "(c) Tenvaro");
        // The length includes the terminator: 11 characters and one more.
        EXPECT_EQ (length, 12u);

        EXPECT_FALSE (VerQueryValueA (block.data(), "\\StringFileInfo\\040904b0\\ProductName", &value, &length));
        EXPECT_FALSE (VerQueryValueA (block.data(), "\\Other", &value, &length));
        EXPECT_FALSE (VerQueryValueA (block.data(), "\\", nullptr, &length));
        Win32VersionSimulation::Reset();
    }
}
