// The framework's own view of an instance, driven as the host drives it: through
// the test module's exports, in a port of the drawing stand-in, with the scripted
// mouse. The module's dialog (its resource file) shows every kind of control view
// and editor; the module's own code names none of their classes.

#include "PlugInModuleHost.h"
#include "SentTokens.h"
#include "TestModuleFixture.h"
#include "abi/FourCharCode.h"

#include "host_engine/HostEngineSimulation.h"
#include "host_extension/HostDrawingSimulation.h"
#include "host_extension/HostExtensionSimulation.h"
#include "host_extension/HostMenusSimulation.h"
#include "host_extension/HostTextEditSimulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
    using Log = std::vector<std::string>;
    using Point = HostExt::Point;
    using Mouse = HostDrawingSimulation::MouseStep;

    constexpr uint32_t kType = static_cast<uint32_t> (FourCC ("tstd"));
    constexpr int32_t kBypass = 1;
    constexpr int32_t kMode = 2;

    /** The port's local (0, 0) lies at (v 100, h 200) on the screen. */
    constexpr Point kPortOnScreen { 100, 200 };

    /** Item heights of the text pop-up's menu: the stand-in's font, 9 up and 3 down, and 4. */
    constexpr int16_t kMenuRow = 16;

    /** The touch, value and release tokens a gesture sent, as "touch", "set" and "release". */
    Log gestureTokens()
    {
        Log kinds;

        for (const auto& token : TakeSentTokens())
        {
            if (token == "SETVCTCH on")
                kinds.push_back ("touch");
            else if (token == "SETVCTCH off")
                kinds.push_back ("release");
            else if (token == "SETVCAVL")
                kinds.push_back ("set");
        }

        return kinds;
    }

    Log linesStartingWith (const Log& record, const std::string& prefix)
    {
        Log kept;
        std::copy_if (record.begin(), record.end(), std::back_inserter (kept),
                      [&prefix] (const std::string& line) { return line.rfind (prefix, 0) == 0; });
        return kept;
    }

    /** The texts drawn, one line at a time or in a box, without the blanks a
        justified line is drawn with.
    */
    Log drawnTexts (const Log& record)
    {
        Log texts;

        for (auto line : record)
        {
            const auto boxed = line.rfind ("TextBox ", 0) == 0;

            if (line.rfind ("DrawText ", 0) != 0 && line.rfind ("DrawString ", 0) != 0 && ! boxed)
                continue;

            // "DrawText TEXT at h v", "DrawString TEXT", "TextBox t l b r justification j TEXT"
            for (int words = boxed ? 7 : 1; words > 0; --words)
                line = line.substr (line.find (' ') + 1);

            line = line.substr (std::min (line.size(), line.find_first_not_of (' ')));
            texts.push_back (boxed ? line : line.substr (0, line.rfind (" at ")));
        }

        return texts;
    }

    Point onScreen (Point local)
    {
        return { static_cast<int16_t> (local.v + kPortOnScreen.v), static_cast<int16_t> (local.h + kPortOnScreen.h) };
    }

    class ViewModuleTest : public TestModuleFixture
    {
    protected:
        ViewModuleTest() : TestModuleFixture (kType) {}

        void SetUp() override
        {
            PlugInModuleHost::Setup setup;
            setup.hasSharedDataService = true;
            loadModule (setup);
            ASSERT_EQ (host->Open(), 0);
            HostMenusSimulation::Reset();
            HostTextEditSimulation::Reset();
            id = create();
            ASSERT_GT (id, 0);
            auto* window = HostDrawingSimulation::NewWindow ("host", { 100, 200, 350, 600 });
            port = HostDrawingSimulation::NewPort ("plug-in", kPortOnScreen, window);
        }

        void TearDown() override
        {
            if (id > 0)
            {
                EXPECT_EQ (host->Call<47> (kType, id, HostExt::GrafPtr { nullptr }), 0);
                EXPECT_EQ (remove (id), 0);
            }

            TestModuleFixture::TearDown();
        }

        void attach()
        {
            ASSERT_EQ (host->Call<47> (kType, id, port), 0);
            ASSERT_EQ (host->Call<8> (kType, id), 0);
            TakeSentTokens();
        }

        /** A mouse down at `local` with the button following `steps` (local points). */
        void click (Point local, std::vector<Point> drag = {}, uint16_t modifiers = 0)
        {
            std::vector<Mouse> steps { { true, onScreen (local) } };

            for (const auto& p : drag)
                steps.push_back ({ true, onScreen (p) });

            steps.push_back ({ false, onScreen (drag.empty() ? local : drag.back()) });
            HostDrawingSimulation::ScriptMouse (steps);
            HostExt::EventRecord event { 1, 0, 0, local, modifiers };
            ASSERT_EQ (host->Call<1> (kType, id, &event), 0);
        }

        bool key (char character)
        {
            HostExt::EventRecord event { 3, static_cast<uint32_t> (static_cast<uint8_t> (character)), 0, {}, 0 };
            uint8_t handled = 0;
            EXPECT_EQ (host->Call<2> (kType, id, &event, &handled), 0);
            return handled != 0;
        }

        /** The values the host was asked to set, which it sets as a host does. */
        std::vector<int32_t> applyRequestedValues (int32_t control)
        {
            std::vector<int32_t> values;

            for (const auto& token : HostEngineSimulation::GetDispatchedTokens())
            {
                const std::string kind (token.begin() + 4, token.begin() + 12);

                if (kind == "VTESLVAC")   // 'SETV' 'CAVL', each word least significant byte first
                {
                    int32_t value = 0;

                    for (int i = 3; i >= 0; --i)
                        value = static_cast<int32_t> ((static_cast<uint32_t> (value) << 8) | token[38 + static_cast<std::size_t> (i)]);

                    values.push_back (value);
                }
            }

            if (! values.empty())
                EXPECT_EQ (host->Call<99> (kType, id, control, values.back()), 0);

            return values;
        }

        int32_t step (int32_t control, int32_t steps)
        {
            const auto v = value (id, control);
            return static_cast<int32_t> ((static_cast<int64_t> (v) - INT32_MIN) * (steps - 1) / UINT32_MAX);
        }

        int32_t id = 0;
        HostExt::GrafPtr port = nullptr;
    };

    //==============================================================================
    TEST_F (ViewModuleTest, TheDialogOpensPaintsAndAnswersTheHostsViewRequests)
    {
        HostExt::Rect bounds {};
        EXPECT_EQ (host->Call<4> (kType, id, &bounds), 0);
        EXPECT_EQ (HostDrawingSimulation::RectText (bounds), "0 0 250 400");

        attach();
        HostDrawingSimulation::TakeCalls();
        EXPECT_EQ (host->Call<0> (kType, id, static_cast<const HostExt::Rect*> (nullptr)), 0);
        const auto record = HostDrawingSimulation::TakeCalls();
        EXPECT_EQ (drawnTexts (record), (Log { "Tenvaro Test", "2", "2", "One", "Two" }))
            << "the title, the text field and the text pop-up showing Mode, the list's lines in view";

        const auto pictures = HostExtensionSimulation::GetPictureDraws();
        ASSERT_FALSE (pictures.empty());
        EXPECT_EQ (HostDrawingSimulation::RectText (pictures.back().frame), "8 360 40 392");

        // The control under a point: the editor's control, or none.
        struct Case { const char* name; Point where; int32_t control; };
        const Case cases[] = {
            { "slider",     { 50, 30 },   kMode },
            { "dial",       { 70, 260 },  kMode },
            { "radio",      { 80, 150 },  kBypass },
            { "text field", { 110, 50 },  kMode },
            { "title",      { 16, 100 },  0 },
            { "outside",    { 400, 500 }, 0 },
        };

        for (const auto& c : cases)
        {
            int32_t control = -1;
            EXPECT_EQ (host->Call<87> (kType, id, c.where, &control), 0);
            EXPECT_EQ (control, c.control) << c.name;
        }

        // A control surface's highlight reaches the control's view and comes back.
        int16_t on = -1, colour = -1;
        EXPECT_EQ (host->Call<127> (kType, id, kMode, int16_t { 1 }, int16_t { 2 }), 0);
        EXPECT_EQ (host->Call<126> (kType, id, kMode, &on, &colour), 0);
        EXPECT_EQ (on, 1);
        EXPECT_EQ (colour, 2);
        EXPECT_EQ (host->Call<126> (kType, id, kBypass, &on, &colour), 0);
        EXPECT_EQ (on, 0);
        EXPECT_EQ (colour, 0);
    }
}
