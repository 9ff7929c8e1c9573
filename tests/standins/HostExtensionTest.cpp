#include "host_extension/HostExtension.h"
#include "host_extension/HostExtensionSimulation.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    class HostExtensionTest : public ::testing::Test
    {
    protected:
        void SetUp() override { HostExtensionSimulation::Reset(); }
        void TearDown() override { HostExtensionSimulation::Reset(); }
    };

    TEST_F (HostExtensionTest, NumberToTextWritesALengthPrefixedString)
    {
        for (const int32_t number : { 0, 7, -42, INT32_MIN, INT32_MAX })
        {
            unsigned char text[12] {};
            HostExt::NumberToText (number, text);
            EXPECT_EQ (std::string (reinterpret_cast<char*> (text + 1), text[0]), std::to_string (number));
        }
    }

    TEST_F (HostExtensionTest, TextToPStringCutsAt255)
    {
        std::string text (300, 'a');
        HostExt::TextToPString (text.data());
        EXPECT_EQ (static_cast<unsigned char> (text[0]), 255);

        char shortText[] = "Dither";
        HostExt::TextToPString (shortText);
        EXPECT_EQ (shortText[0], 6);
        EXPECT_EQ (std::string (shortText + 1, 6), "Dither");
    }

    TEST_F (HostExtensionTest, UnknownHandlesAreRefusedWithAMemoryError)
    {
        char* master = nullptr;
        const HostExt::Handle stranger = &master;

        HostExt::LockHandle (stranger);
        EXPECT_EQ (HostExt::MemoryError(), HostExt::kHandleUnknown);
        EXPECT_EQ (HostExt::LockHandleData (stranger), nullptr);
        EXPECT_EQ (HostExt::IsHandleValid (stranger), 0);
        EXPECT_EQ (HostExt::IsHandleValid (nullptr), 0);

        const auto handle = HostExt::NewHandle (8);
        HostExt::DisposeHandle (handle);
        HostExt::DisposeHandle (handle);
        EXPECT_EQ (HostExt::MemoryError(), HostExt::kHandleUnknown);
        EXPECT_EQ (HostExt::NewHandle (-1), nullptr);
        EXPECT_EQ (HostExtensionSimulation::GetLiveHandleCount(), 0u);
    }
}
