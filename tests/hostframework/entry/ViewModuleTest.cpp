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
#include <climits>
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

    /** Where a value token carries its value. */
    constexpr std::size_t kPayloadAt = 38;

    constexpr int32_t kControlValueMax = INT32_MAX;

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

    /** One touch, then at least `values` values and nothing else, then one release. */
    bool isOneGesture (const Log& tokens, std::size_t values)
    {
        return tokens.size() >= values + 2 && tokens.front() == "touch" && tokens.back() == "release"
            && std::all_of (tokens.begin() + 1, tokens.end() - 1, [] (const std::string& t) { return t == "set"; });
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

        /** The gesture since the last look, as its touch, value and release tokens;
            the host sets `control` to the last value it was asked for, as a host
            does, and keeps it in `applied`.
        */
        Log gestureTokensKeepingValues (int32_t control = kMode)
        {
            std::vector<int32_t> values;

            for (const auto& token : HostEngineSimulation::GetDispatchedTokens())
                if (std::string (token.begin() + 4, token.begin() + 12) == "VTESLVAC")   // 'SETV' 'CAVL', least significant byte first
                    values.push_back (static_cast<int32_t> (word (token, kPayloadAt)));

            const auto kinds = gestureTokens();

            if (! values.empty())
            {
                applied = values.back();
                EXPECT_EQ (host->Call<99> (kType, id, control, applied), 0);
                TakeSentTokens();
            }

            return kinds;
        }

        /** The host's token that tells the instance a control's current value. */
        void queueCurrentValue (int32_t control, int32_t current)
        {
            void* name = nullptr;
            ASSERT_EQ (host->Call<86> (kType, id, control, &name), 0);
            std::vector<uint8_t> token (56, 0);
            const auto put = [&token] (std::size_t at, uint32_t v) { for (std::size_t i = 0; i < 4; ++i) token[at + i] = uint8_t (v >> (8 * i)); };
            put (0, static_cast<uint32_t> (reinterpret_cast<intptr_t> (name)));
            put (4, static_cast<uint32_t> (FourCC ("CURV")));
            put (8, static_cast<uint32_t> (FourCC ("CAVL")));
            put (kPayloadAt, static_cast<uint32_t> (current));
            HostEngineSimulation::QueueIncomingToken (token);
        }

        /** Mode's text: its step. */
        std::string modeText()
        {
            char text[32] {};
            const SControlSpecifier mode { kType, id, kMode };
            EXPECT_EQ (host->Call<90> (&mode, value (id, kMode), text, 31), 0);
            return text;
        }

        static uint32_t word (const std::vector<uint8_t>& token, std::size_t at)
        {
            return uint32_t (token[at]) | uint32_t (token[at + 1]) << 8 | uint32_t (token[at + 2]) << 16 | uint32_t (token[at + 3]) << 24;
        }

        int32_t id = 0;
        HostExt::GrafPtr port = nullptr;
        int32_t applied = 0;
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

namespace
{
    /** Every editor kind, gesture by gesture: each changes its control through its
        control view inside one touch and release, and the host's own value shows in
        them at the next idle.
    */
    TEST_F (ViewModuleTest, EveryEditorChangesItsControlAndShowsTheHostsValue)
    {
        attach();
        const auto startMode = value (id, kMode);

        // The slider's thumb (Mode in the middle) dragged to the right end in two moves.
        click ({ 50, 109 }, { { 50, 150 }, { 50, 205 } });
        EXPECT_TRUE (isOneGesture (gestureTokensKeepingValues(), 2)) << "slider";
        EXPECT_EQ (applied, kControlValueMax) << "slider";
        EXPECT_EQ (modeText(), "4");

        // A click on the dial at nine o'clock turns it there at once.
        click ({ 70, 238 });
        EXPECT_EQ (gestureTokensKeepingValues(), (Log { "touch", "set", "release" })) << "dial";
        EXPECT_LT (applied, 0) << "dial";

        // The radio group's second button sets Bypass on.
        click ({ 80, 150 });
        EXPECT_EQ (gestureTokensKeepingValues (kBypass), (Log { "touch", "set", "release" })) << "radio group";
        EXPECT_GE (value (id, kBypass), 0) << "on";

        // Typing into the text field: the click brackets nothing but itself, Return sets the value.
        click ({ 110, 50 });
        EXPECT_EQ (gestureTokensKeepingValues(), (Log { "touch", "release" })) << "text field click";
        EXPECT_TRUE (key ('3'));
        EXPECT_TRUE (key ('\r'));
        EXPECT_EQ (gestureTokensKeepingValues(), (Log { "touch", "set", "release" })) << "text field";
        EXPECT_EQ (modeText(), "3");

        // The text pop-up opens with step 3 under the click; one row down chooses step 4.
        click ({ 140, 60 }, { { 140, 80 }, { 140 + kMenuRow, 80 } });
        EXPECT_EQ (gestureTokensKeepingValues(), (Log { "touch", "set", "release" })) << "text pop-up";
        EXPECT_EQ (modeText(), "4");

        // The view pop-up puts its slider's thumb (at the end) under the click; a drag
        // to the left inside the pop-up lowers Mode.
        HostDrawingSimulation::TakeCalls();
        click ({ 140, 190 }, { { 140, 190 }, { 140, 110 } });
        EXPECT_TRUE (isOneGesture (gestureTokensKeepingValues(), 1)) << "view pop-up";
        EXPECT_LT (applied, kControlValueMax) << "view pop-up";
        EXPECT_EQ (linesStartingWith (HostDrawingSimulation::TakeCalls(), "PopUpMenuSelect 1000").size(), 1u);

        // The list's scroll slider scrolls the list and reaches no control of the host.
        click ({ 214, 218 }, { { 170, 218 } });
        EXPECT_TRUE (gestureTokensKeepingValues().empty()) << "scroll";
        EXPECT_FALSE (linesStartingWith (HostDrawingSimulation::TakeCalls(), "ScrollRect 160 10 220 200 by 0 -").empty());

        // The host sets Mode to step 1 and tells the instance; the editors show it at the next idle.
        EXPECT_NE (value (id, kMode), startMode);
        const auto stepOne = INT32_MIN / 2;
        ASSERT_EQ (host->Call<99> (kType, id, kMode, stepOne), 0);
        ASSERT_EQ (modeText(), "1");
        queueCurrentValue (kMode, stepOne);
        HostDrawingSimulation::TakeCalls();
        ASSERT_EQ (host->Call<3> (kType, id, static_cast<HostExt::EventRecord*> (nullptr)), 0);
        const auto shown = drawnTexts (HostDrawingSimulation::TakeCalls());
        EXPECT_NE (std::find (shown.begin(), shown.end(), "1"), shown.end()) << "the text field shows step 1";
    }
}
