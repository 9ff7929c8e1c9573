/*
 * Calls the host's drawing and resource functions and checks what their simulation makes of them:
 * clip regions, a scripted mouse, patterns and string lists. The simulation keeps its ports, files
 * and counts outside the tests, so the fixture resets it before each one. Most calls work on
 * something current, which means that SetPort or UseResFile has to come before the calls that
 * depend on it. Tests that create regions or patterns end by checking that none is left alive.
 */
#include "host_extension/HostDrawing.h"
#include "host_extension/HostDrawingSimulation.h"
#include "host_extension/HostExtensionSimulation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
    using HostExt::Rect;

    // Turns each rectangle into "top left bottom right", so that lists can be compared as strings
    // and a failure shows the numbers.
    std::vector<std::string> texts (const std::vector<Rect>& rects)
    {
        std::vector<std::string> out;

        for (const auto& r : rects)
            out.push_back (std::to_string (r.top) + " " + std::to_string (r.left) + " " + std::to_string (r.bottom) + " "
                           + std::to_string (r.right));

        return out;
    }

    class HostDrawingTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Both halves are reset, as a port or resource file left by an earlier test would
            // otherwise still be current.
            HostDrawingSimulation::Reset();
            HostExtensionSimulation::Reset();
        }
    };

    TEST_F (HostDrawingTest, ARegionDifferenceLeavesAClipWithAHole)
    {
        auto* port = HostDrawingSimulation::NewPort ("p");
        HostExt::SetPort (port);
        auto* whole = HostExt::NewRgn();
        auto* hole = HostExt::NewRgn();
        const Rect outer { 0, 0, 100, 100 }, inner { 20, 30, 60, 70 };
        HostExt::RectRgn (whole, &outer);
        HostExt::RectRgn (hole, &inner);
        // The result goes into one of its own operands, so the difference must not depend on
        // `whole` once it starts to be overwritten.
        HostExt::DiffRgn (whole, hole, whole);
        HostExt::SetClip (whole);

        // The clip is four strips: above the hole, below it, and to its left and right between
        // rows 20 and 60. Their areas, 2000 + 4000 + 1200 + 1200, make 8400, which is the full
        // 10000 less the hole's 1600.
        EXPECT_EQ (texts (HostDrawingSimulation::GetClip (port)),
                   (std::vector<std::string> { "0 0 20 100", "60 0 100 100", "20 0 60 30", "20 70 60 100" }));

        // The hole cut again changes nothing; a cut that misses leaves the region whole.
        HostExt::DiffRgn (whole, hole, whole);
        EXPECT_EQ (texts (HostDrawingSimulation::GetClip (port)).size(), 4u);
        HostExt::DisposeRgn (whole);
        HostExt::DisposeRgn (hole);
        EXPECT_EQ (HostDrawingSimulation::GetLiveRegionCount(), 0u);
    }

    TEST_F (HostDrawingTest, TheMouseFollowsItsScriptInLocalCoordinatesAndEndsWithTheButtonUp)
    {
        auto* port = HostDrawingSimulation::NewPort ("p", { 100, 200 });
        HostExt::SetPort (port);
        HostExt::SetOrigin (10, 5);
        // Points are given as vertical, then horizontal, in global coordinates. A local value is
        // the global one less the port's position plus the origin: 220 - 200 + 10 is 30 across and
        // 110 - 100 + 5 is 15 down.
        HostDrawingSimulation::ScriptMouse ({ { true, { 110, 220 } }, { false, { 130, 250 } } });

        std::vector<std::string> seen;
        HostExt::Point where {};

        // The limit of five rounds keeps a button that never comes up from hanging the test.
        for (int round = 0; round < 5 && HostExt::StillDown(); ++round)
        {
            HostExt::GetMouse (&where);
            seen.push_back (std::to_string (where.h) + " " + std::to_string (where.v));
        }

        EXPECT_EQ (seen, (std::vector<std::string> { "30 15" }));
        // Once the button is up the mouse stays at the script's last point: 250 - 200 + 10 is 60
        // and 130 - 100 + 5 is 35.
        HostExt::GetMouse (&where);
        EXPECT_FALSE (HostExt::StillDown());
        EXPECT_EQ (where.h, 60);
        EXPECT_EQ (where.v, 35);
    }

    TEST_F (HostDrawingTest, PatternsComeFromTheCurrentResourceFileOnly)
    {
        HostExtensionSimulation::AddResourceFile ("/plug.dpm.rsr", { { 0x70706174, 1001, { 1, 2 } } });
        HostExt::FSSpec spec {};
        // The first byte is the length of the name, 13, and has to be changed along with it.
        const unsigned char name[] = "\x0d/plug.dpm.rsr";
        HostExt::MakeFileSpec (0, 0, name, &spec);
        const auto file = HostExt::OpenResFile (&spec, 1);

        // The file is open but not yet current, so the search goes to the host's resources and
        // finds nothing.
        EXPECT_EQ (HostExt::GetPixPat (1001), nullptr);
        HostExt::UseResFile (file);
        auto* pattern = HostExt::GetPixPat (1001);
        ASSERT_NE (pattern, nullptr);
        EXPECT_EQ (HostExt::GetPixPat (1002), nullptr);

        // One entry for each request shows that a miss in the current file is not followed by a
        // search in another.
        EXPECT_EQ (HostExtensionSimulation::GetIdLookups(),
                   (std::vector<std::string> { "ppat 1001 host", "ppat 1001 /plug.dpm.rsr", "ppat 1002 /plug.dpm.rsr" }));
        // Checked while the pattern is still alive: it must not keep the resource it came from
        // held.
        EXPECT_EQ (HostExtensionSimulation::GetHeldResourceCount(), 0u);
        HostExt::DisposePixPat (pattern);
        EXPECT_EQ (HostDrawingSimulation::GetLivePatternCount(), 0u);
    }

    TEST_F (HostDrawingTest, AStringListGivesItsIndexedStringOrAnEmptyOne)
    {
        // The data begins with a count in two bytes, here 2, followed by the strings, each with
        // its length in front.
        HostExtensionSimulation::AddResourceFile ("/s.rsr", { { 0x53545223, 7, { 0, 2, 2, 'a', 'b', 3, 'c', 'd', 'e' } } });
        HostExt::FSSpec spec {};
        const unsigned char name[] = "\x06/s.rsr";
        HostExt::MakeFileSpec (0, 0, name, &spec);
        HostExt::UseResFile (HostExt::OpenResFile (&spec, 1));

        const auto read = [] (int16_t list, int16_t index)
        {
            // Room for the length byte and the 255 characters it can announce.
            unsigned char text[256] {};
            HostExt::GetIndString (text, list, index);
            return std::string (reinterpret_cast<char*> (text + 1), text[0]);
        };

        // Strings are numbered from one. Index 0, an index past the count and a list that does not
        // exist give an empty string.
        EXPECT_EQ (read (7, 2), "cde");
        EXPECT_EQ (read (7, 1), "ab");
        EXPECT_EQ (read (7, 3), "");
        EXPECT_EQ (read (7, 0), "");
        EXPECT_EQ (read (8, 1), "");
    }
}
