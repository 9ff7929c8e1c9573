/*
 * Exercises a simulated host's handle, resource-file and picture calls, and the builders that lay
 * out resource bytes. Tests add in-memory resource files under paths, reach them by attaching or
 * through a file spec that is opened and made current, then take handles from the current file.
 * Some failures are returned directly, others are left in MemoryError or ResourceError to be asked
 * for afterwards. The fixture resets the simulation around each test, since open files, handles
 * and recorded draws would otherwise carry over.
 */
#include "host_extension/HostExtension.h"
#include "host_extension/HostExtensionSimulation.h"
#include "host_extension/SimulatedResources.h"
#include "common/FourCharCode.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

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
            // Twelve bytes are exactly enough: one for the length and eleven for "-2147483648",
            // the longest 32-bit number. There is no room for a terminator, so the check builds
            // its string from the length byte; -42 gives 3, then "-42".
            unsigned char text[12] {};
            HostExt::NumberToText (number, text);
            EXPECT_EQ (std::string (reinterpret_cast<char*> (text + 1), text[0]), std::to_string (number));
        }
    }

    TEST_F (HostExtensionTest, TextToPStringCutsAt255)
    {
        std::string text (300, 'a');
        // The conversion works in place: byte 0 becomes the length and the characters move up by
        // one. One byte can count to 255 at most, so 45 of the 300 characters are dropped.
        HostExt::TextToPString (text.data());
        EXPECT_EQ (static_cast<unsigned char> (text[0]), 255);

        // The array has seven bytes, six letters and the terminator. The terminator's place is
        // what makes room for the length byte.
        char shortText[] = "Dither";
        HostExt::TextToPString (shortText);
        EXPECT_EQ (shortText[0], 6);
        EXPECT_EQ (std::string (shortText + 1, 6), "Dither");
    }

    TEST_F (HostExtensionTest, UnknownHandlesAreRefusedWithAMemoryError)
    {
        char* master = nullptr;
        // This has the shape of a handle, a pointer to a master pointer, but did not come from
        // NewHandle, so the host must recognise it by its own records.
        const HostExt::Handle stranger = &master;

        HostExt::LockHandle (stranger);
        EXPECT_EQ (HostExt::MemoryError(), HostExt::kHandleUnknown);
        EXPECT_EQ (HostExt::LockHandleData (stranger), nullptr);
        EXPECT_EQ (HostExt::IsHandleValid (stranger), 0);
        EXPECT_EQ (HostExt::IsHandleValid (nullptr), 0);

        const auto handle = HostExt::NewHandle (8);
        HostExt::DisposeHandle (handle);
        // The second disposal is deliberate: a handle that is already gone must be reported as
        // unknown, not freed again.
        HostExt::DisposeHandle (handle);
        EXPECT_EQ (HostExt::MemoryError(), HostExt::kHandleUnknown);
        EXPECT_EQ (HostExt::NewHandle (-1), nullptr);
        EXPECT_EQ (HostExtensionSimulation::GetLiveHandleCount(), 0u);
    }

    //==============================================================================
    int32_t swapCalls = 0;

    // Stands in for a module's byte-order callback. It counts the call, then swaps the first two
    // bytes for one resource type and returns 1; another type, or fewer than two bytes, is left
    // alone with 0. The signature has no context argument, so the count lives outside the function
    // and a test zeroes it first.
    int32_t reverseFirstTwo (int16_t, uint32_t type, int32_t size, void* data)
    {
        ++swapCalls;
        auto* bytes = static_cast<uint8_t*> (data);

        if (type != 0x54455354 || size < 2)
            return 0;

        std::swap (bytes[0], bytes[1]);
        return 1;
    }

    TEST_F (HostExtensionTest, AttachingAResourceFileRunsItsByteOrderCallbackOverEveryResource)
    {
        HostExtensionSimulation::AddResourceFile ("/p/M.dpm.rsr", { { 0x54455354, 1, { 1, 2, 3 } }, { 0x4F544852, 2, { 4, 5 } } });
        swapCalls = 0;

        EXPECT_EQ (HostExt::AttachResourceFile ("/p/Other.rsr", reverseFirstTwo), HostExt::kFileNotFound);
        EXPECT_EQ (HostExt::AttachResourceFile ("/p/M.dpm.rsr", reverseFirstTwo), 0);
        // One call for each of the two resources; the attach refused for its unknown path adds
        // none. The swap shows in the file's own bytes, where { 1, 2, 3 } has become { 2, 1, 3 }.
        EXPECT_EQ (swapCalls, 2);
        EXPECT_EQ (HostExtensionSimulation::GetResourceBytes ("/p/M.dpm.rsr", 0x54455354, 1), (std::vector<uint8_t> { 2, 1, 3 }));
        EXPECT_EQ (HostExtensionSimulation::GetResourceBytes ("/p/M.dpm.rsr", 0x4F544852, 2), (std::vector<uint8_t> { 4, 5 }));
        EXPECT_TRUE (HostExtensionSimulation::IsResourceFileAttached ("/p/M.dpm.rsr"));

        EXPECT_EQ (HostExt::DetachResourceFile ("/p/M.dpm.rsr"), 0);
        EXPECT_EQ (HostExt::DetachResourceFile ("/p/M.dpm.rsr"), HostExt::kFileNotFound);
    }

    TEST_F (HostExtensionTest, AModulesResourcesOpenFromTheFileBesideIt)
    {
        HostExtensionSimulation::AddResourceFile ("/p/M.dpm.rsr", {});
        // A length-prefixed string: \x08 counts the eight characters of "/p/M.dpm" and must change
        // with them. The spec names the module, and opening it finds the file with ".rsr" added.
        unsigned char name[] = "\x08/p/M.dpm";
        HostExt::FSSpec spec {};

        EXPECT_EQ (HostExt::MakeFileSpec (0, 0, name, &spec), 0);
        const auto file = HostExt::OpenResFile (&spec, 1);
        EXPECT_GT (file, 0);
        EXPECT_EQ (HostExt::CurResFile(), HostExt::kHostResourceFile);

        HostExt::UseResFile (file);
        EXPECT_EQ (HostExt::CurResFile(), file);
        // A number that is not open leaves the current file as it was and shows up in
        // ResourceError alone.
        HostExt::UseResFile (999);
        EXPECT_EQ (HostExt::CurResFile(), file);
        EXPECT_EQ (HostExt::ResourceError(), HostExt::kResourceFileNotOpen);

        // Closing the current file makes the host's own file current again, so no closed number
        // stays selected.
        HostExt::CloseResFile (file);
        EXPECT_EQ (HostExt::CurResFile(), HostExt::kHostResourceFile);
        EXPECT_TRUE (HostExtensionSimulation::GetOpenResourceFiles().empty());

        unsigned char missing[] = "\x07/p/X.rs";
        EXPECT_EQ (HostExt::MakeFileSpec (0, 0, missing, &spec), HostExt::kFileNotFound);
        EXPECT_EQ (HostExt::OpenResFile (&spec, 1), -1);
    }

    /** A host opens and closes a plug-in's file far more often than 16 bits count:
        the numbers of closed files are used again.
    */
    TEST_F (HostExtensionTest, ClosedResourceFilesNumbersAreUsedAgain)
    {
        const auto pictureType = static_cast<uint32_t> (StandInFourCC::fromText ("PICT"));
        HostExtensionSimulation::AddResourceFile ("/p/M.dpm.rsr", { HostExtensionSimulation::PictureResource (128, { 0, 0, 8, 8 }) });
        unsigned char name[] = "\x08/p/M.dpm";
        HostExt::FSSpec spec {};
        HostExt::MakeFileSpec (0, 0, name, &spec);
        // This file stays open through the whole loop, so its number must not be handed out a
        // second time.
        const auto kept = HostExt::OpenResFile (&spec, 1);

        // 40000 rounds go past 32767, the largest signed 16-bit number. Counting up without reuse
        // would run out or turn negative, which the check for a positive number below would catch.
        for (int i = 0; i < 40000; ++i)
            HostExt::CloseResFile (HostExt::OpenResFile (&spec, 1));

        const auto file = HostExt::OpenResFile (&spec, 1);
        ASSERT_GT (file, 0);
        EXPECT_NE (file, kept);
        HostExt::UseResFile (file);
        const auto picture = HostExt::GetResource (pictureType, 128);
        EXPECT_NE (picture, nullptr);
        HostExt::ReleaseResource (picture);
        HostExt::CloseResFile (file);
        HostExt::CloseResFile (kept);
    }

    //==============================================================================
    TEST_F (HostExtensionTest, AResourceReadByIdCanBeDetachedFromItsFile)
    {
        const auto pictureType = static_cast<uint32_t> (StandInFourCC::fromText ("PICT"));
        HostExtensionSimulation::AddResourceFile ("/p/M.dpm.rsr", { HostExtensionSimulation::PictureResource (128, { 0, 0, 8, 8 }, "A") });
        unsigned char name[] = "\x08/p/M.dpm";
        HostExt::FSSpec spec {};
        HostExt::MakeFileSpec (0, 0, name, &spec);
        HostExt::UseResFile (HostExt::OpenResFile (&spec, 1));

        EXPECT_EQ (HostExt::GetResource (pictureType, 129), nullptr);
        EXPECT_EQ (HostExt::ResourceError(), HostExt::kResourceNotFound);

        const auto picture = HostExt::GetResource (pictureType, 128);
        ASSERT_NE (picture, nullptr);
        EXPECT_EQ (HostExt::ResourceError(), 0);
        // Detaching passes the handle to the caller. The release that follows therefore has no
        // effect: no resource is held any more, yet one handle is still live until DisposeHandle
        // frees it.
        HostExt::DetachResource (picture);
        HostExt::ReleaseResource (picture);
        EXPECT_EQ (HostExtensionSimulation::GetHeldResourceCount(), 0u);
        EXPECT_EQ (HostExtensionSimulation::GetLiveHandleCount(), 1u);

        const HostExt::Rect frame { 1, 2, 3, 4 };
        HostExt::DrawPicture (picture, &frame);
        HostExt::DisposeHandle (picture);
        // Drawing a disposed handle records nothing, so one draw is expected below. Its record
        // keeps the picture's bytes, which can still be compared after the handle has gone.
        HostExt::DrawPicture (picture, &frame);

        const auto draws = HostExtensionSimulation::GetPictureDraws();
        ASSERT_EQ (draws.size(), 1u);
        EXPECT_EQ (draws[0].picture, HostExtensionSimulation::GetResourceBytes ("/p/M.dpm.rsr", pictureType, 128));
        EXPECT_EQ (draws[0].frame.right, 4);
    }

    TEST_F (HostExtensionTest, ResourceBuildersLayOutTheHostsRecords)
    {
        const auto native = [] (int16_t value) { std::vector<uint8_t> bytes; HostExtensionSimulation::AppendNative16 (bytes, value); return bytes; };
        // High byte first, whatever the machine: 2 becomes { 0, 2 }. The records mix this order
        // with the native one, so each field is checked against the right helper.
        const auto big = [] (int value) { return std::vector<uint8_t> { static_cast<uint8_t> (value >> 8), static_cast<uint8_t> (value & 0xFF) }; };
        const auto at = [] (const std::vector<uint8_t>& bytes, std::size_t offset) { return std::vector<uint8_t> (bytes.begin() + static_cast<std::ptrdiff_t> (offset), bytes.begin() + static_cast<std::ptrdiff_t> (offset) + 2); };

        const auto strings = HostExtensionSimulation::StringListResource (5, { "Off", std::string (300, 'x') }).bytes;
        // Two bytes hold the count, four hold "Off" with its length, and 256 hold the second
        // string, cut from 300 characters to 255 behind its length byte. That length byte is at
        // offset 2 + 4 = 6.
        ASSERT_EQ (strings.size(), 2u + 4u + 256u);
        EXPECT_EQ (at (strings, 0), big (2));
        EXPECT_EQ (std::string (strings.begin() + 2, strings.begin() + 6), "\x03Off");
        EXPECT_EQ (strings[6], 255);

        const auto dialog = HostExtensionSimulation::DialogResource (1, { 40, 100, 240, 400 }, -200).bytes;
        EXPECT_EQ (at (dialog, 0), native (40));
        EXPECT_EQ (at (dialog, 6), native (400));
        EXPECT_EQ (at (dialog, 18), native (-200));

        // The size comes first and covers the whole record, itself included. The frame's four
        // 16-bit values follow from offset 2, so offset 6 holds the third one, 8.
        const auto picture = HostExtensionSimulation::PictureResource (1, { 0, 0, 8, 8 }, "abc").bytes;
        EXPECT_EQ (at (picture, 0), big (static_cast<int> (picture.size())));
        EXPECT_EQ (at (picture, 6), big (8));
        EXPECT_EQ (at (picture, picture.size() - 2), big (0x00FF));
    }
}
