/*
 * Checks how a control view turns steps into values, notifies a linked list of editors, shares its
 * highlight and prints values, then builds process control views from text descriptions. Probe
 * editors write the updates and redraws they receive into the fixture's log, which the tests
 * compare with an expected list and clear between stages. The editors are chained through their
 * own next and control members, so the list test checks those links as well as the log. The
 * description test passes strings through itemOf to CreateFromDescription and reads the settings
 * back from the view.
 */
#include "ProbeEditor.h"

#include "views/controls/CControlView.h"
#include "views/controls/CProcessControlView.h"

#include "host_extension/HostDrawingSimulation.h"
#include "host_extension/HostExtensionSimulation.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
    using Log = std::vector<std::string>;

    // Byte 0 holds the count and the text starts at byte 1, with no terminator needed. The count
    // is read as unsigned, so lengths from 128 to 255 come out right.
    std::string textOf (const unsigned char* pstring)
    {
        return std::string (reinterpret_cast<const char*> (pstring + 1), pstring[0]);
    }

    class CControlViewTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Both simulations keep their state outside the fixture, so without the resets one
            // test could see what another left behind.
            HostDrawingSimulation::Reset();
            HostExtensionSimulation::Reset();
        }

        Log log;
    };

    //==============================================================================
    TEST_F (CControlViewTest, StepsMapToValuesAndBackWithAnExactMiddle)
    {
        CControlView view;
        struct Case { int32_t steps; int32_t step; int32_t value; };
        // The steps divide the int32 span of 4294967295 evenly: with 4 steps a stride is
        // 4294967295 / 3 = 1431655765, so step 1 is -2147483648 + 1431655765 = -715827883. With 3
        // steps half the span is 2147483647.5, which has to round up for the middle to be exactly
        // 0.
        const Case cases[] =
        {
            { 3, 0, INT32_MIN }, { 3, 1, 0 }, { 3, 2, INT32_MAX },
            { 5, 1, -1073741824 }, { 5, 2, 0 }, { 4, 1, -715827883 }, { 2, 1, INT32_MAX },
            // Fewer than two steps: one place, the minimum.
            { 1, 0, INT32_MIN }, { 1, 7, INT32_MIN }, { 0, 3, INT32_MIN }, { -4, 1, INT32_MIN },
        };

        for (const auto& c : cases)
        {
            view.SetNumSteps (c.steps);
            EXPECT_EQ (view.StepToValue (c.step), c.value) << c.steps << " steps, step " << c.step;
        }

        // Every step of a stepped control comes back from its value.
        for (int32_t steps = 2; steps <= 9; ++steps)
        {
            view.SetNumSteps (steps);

            for (int32_t step = 0; step < steps; ++step)
            {
                view.SetStep (step);
                EXPECT_EQ (view.GetStep(), step) << steps << " steps";
            }
        }

        view.SetNumSteps (3);
        EXPECT_EQ (view.ValueToStep (0), 1);
        EXPECT_EQ (view.ValueToStep (INT32_MIN), 0);
        // With one step there are no strides to divide the span by, so even INT32_MAX has to give
        // step 0.
        view.SetNumSteps (1);

        for (const int32_t value : { INT32_MIN, 0, INT32_MAX })
            EXPECT_EQ (view.ValueToStep (value), 0);
    }

    TEST_F (CControlViewTest, EditorsJoinInOrderAndLeaveUnbound)
    {
        CControlView view;
        view.SetValue (5);
        ProbeEditor a ("a", log), b ("b", log), c ("c", log), stranger ("x", log);
        b.next = &stranger;   // a stale link is cleared when the editor joins

        view.AddEditor (nullptr);
        view.AddEditor (&a);
        view.AddEditor (&b);
        view.AddEditor (&c);
        // Joining sends an editor the current value at once, so 5 arrives without a call of
        // NotifyEditors. The null editor leaves no trace.
        EXPECT_EQ (log, (Log { "update a 5", "update b 5", "update c 5" }));
        EXPECT_EQ (view.GetFirstEditor(), &a);
        EXPECT_EQ (a.next, &b);
        // With the stale link kept, the chain would have run from b to stranger.
        EXPECT_EQ (b.next, &c);
        EXPECT_EQ (c.next, nullptr);

        // Adding an editor of the list again, the head or the last, changes nothing.
        view.AddEditor (&a);
        // The last editor has a null next, just like an editor in no list, so its link can't show
        // that it has joined already. Appending it again would link it to itself.
        view.AddEditor (&c);
        EXPECT_EQ (view.GetFirstEditor(), &a);
        EXPECT_EQ (a.next, &b);
        EXPECT_EQ (b.next, &c);
        EXPECT_EQ (c.next, nullptr);

        log.clear();
        view.SetValue (6);
        EXPECT_EQ (log, Log {});   // a stored value tells nobody
        view.NotifyEditors();
        EXPECT_EQ (log, (Log { "update a 6", "update b 6", "update c 6" }));

        view.RemoveEditor (&b);
        EXPECT_EQ (a.next, &c);
        EXPECT_EQ (b.control, nullptr);
        EXPECT_EQ (b.next, nullptr);

        // An editor that is not in the list is left as it is, and so is the list.
        stranger.control = &view;
        // Its control pointer names this view although it never joined, so membership has to be
        // judged by walking the list, not by that pointer.
        view.RemoveEditor (&stranger);
        view.RemoveEditor (nullptr);
        EXPECT_EQ (stranger.control, &view);
        EXPECT_EQ (a.next, &c);

        view.RemoveEditor (&a);
        EXPECT_EQ (view.GetFirstEditor(), &c);
        view.AddEditor (&a);
        view.AddEditor (&b);
        // The editors are declared after the view and so are destroyed before it. Emptying the
        // list here keeps the view from reaching them when it goes itself.
        view.RemoveAllEditors();
        EXPECT_EQ (view.GetFirstEditor(), nullptr);

        for (auto* editor : { &a, &b, &c })
        {
            EXPECT_EQ (editor->control, nullptr) << editor->name;
            EXPECT_EQ (editor->next, nullptr) << editor->name;
        }
    }

    TEST_F (CControlViewTest, EditorsAreRedrawnOnlyWhenTheHighlightTheyShowChanges)
    {
        // The editors outlive the view, which unbinds them as it goes.
        ProbeEditor a ("a", log), b ("b", log);
        CControlView view;
        view.AddEditor (&a);
        view.AddEditor (&b);
        log.clear();

        view.SetHighlighted (false);
        EXPECT_EQ (log, Log {});
        view.SetHighlighted (true);
        view.SetHighlighted (true);
        EXPECT_EQ (log, (Log { "redraw a", "redraw b" }));
        EXPECT_TRUE (view.IsHighlighted());

        log.clear();
        const unsigned char first[] = "first";
        // The position stays at 0, 0 and the text alone changes: it is stored, as the read below
        // shows, but no editor is redrawn for it.
        view.SetHighlightInfo (0, 0, first);
        EXPECT_EQ (log, Log {});

        int16_t x = -1, y = -1;
        unsigned char text[300] {};
        view.GetHighlightInfo (&x, &y, text);
        EXPECT_EQ (std::string (reinterpret_cast<char*> (text)), "first");

        view.SetHighlightInfo (2, 0, first);
        // A null text clears the stored one. The two calls change one coordinate each, which gives
        // one round of redraws per call.
        view.SetHighlightInfo (2, 3, nullptr);
        EXPECT_EQ (log, (Log { "redraw a", "redraw b", "redraw a", "redraw b" }));
        view.GetHighlightInfo (&x, &y, text);
        EXPECT_EQ (x, 2);
        EXPECT_EQ (y, 3);
        EXPECT_EQ (text[0], 0);

        // A text without its terminator is kept to 255 characters.
        unsigned char endless[300];
        std::memset (endless, 'h', sizeof (endless));
        view.SetHighlightInfo (2, 3, endless);
        view.GetHighlightInfo (&x, &y, text);
        EXPECT_EQ (std::strlen (reinterpret_cast<char*> (text)), 255u);

        // A view inside the control view shows its highlight.
        auto* inner = new CPlugInView();
        // The parent takes over the new view, so the test doesn't delete it. The highlight was set
        // before the view joined, so it has to be found through the parent.
        view.AddSubView (inner, false);
        EXPECT_TRUE (inner->IsHighlighted());
        inner->GetHighlightInfo (&x, &y, nullptr);
        EXPECT_EQ (x, 2);
    }

    TEST_F (CControlViewTest, AValueReadsAsTheDecimalOfItsUpperHalf)
    {
        CControlView view;
        struct Case { int32_t value; int32_t maxLength; std::string text; };
        // The upper 16 bits are read as a signed number: 0x0005FFFF gives 5 with its lower half
        // dropped, and INT32_MIN gives -32768. A text that is too long is cut, so a limit of 3
        // leaves "-32", and a limit of zero or less leaves an empty string.
        const Case cases[] =
        {
            { 0x00050000, 255, "5" }, { 0x0005FFFF, 255, "5" }, { -1, 255, "-1" }, { INT32_MIN, 255, "-32768" },
            { INT32_MAX, 255, "32767" }, { INT32_MIN, 3, "-32" }, { 0x00050000, 0, "" }, { 0x00050000, -2, "" },
        };

        for (const auto& c : cases)
        {
            // The buffer starts as a valid string of length 9, so a call that writes nothing would
            // read back as "leftovers" and fail, above all where an empty text is expected.
            unsigned char text[256] = { 9, 'l', 'e', 'f', 't', 'o', 'v', 'e', 'r', 's' };
            view.GetValueString (c.value, text, c.maxLength);
            EXPECT_EQ (textOf (text), c.text) << c.value << " in " << c.maxLength;
        }

        // Both outputs start with the opposite of what is expected, so the checks fail if a call
        // leaves them alone.
        int32_t value = 7;
        bool valid = true;
        EXPECT_EQ (view.ConvertStringToValue ("12", &value), 0);
        view.IsKeyValid ('1', &valid);
        EXPECT_EQ (value, 0);
        EXPECT_FALSE (valid);
        EXPECT_FALSE (view.IsProcessControlView());
    }

    //==============================================================================
    SViewItem itemOf (const std::string& text)
    {
        // The item points into the string without copying it, so the string has to outlive the
        // item. The length is narrowed to one byte, which limits a description to 255 characters.
        return { { 0, 0, 10, 12 }, 0, reinterpret_cast<const uint8_t*> (text.data()), static_cast<uint8_t> (text.size()) };
    }

    TEST_F (CControlViewTest, DescriptionsGiveNameStepsValueAndDefault)
    {
        const std::string longName (70, 'n');
        struct Case { std::string settings; std::string name; int32_t steps; int32_t value; int32_t defaultValue; };
        // Settings may stand in round brackets with commas or in square brackets with spaces, and
        // a default that is left out becomes 0. The name of 70 characters is cut to 63, which with
        // its length byte just fills the 64 bytes passed to GetName.
        const Case cases[] =
        {
            { "(\"Gain\", 5, 1000)", "Gain", 5, 1000, 0 },
            { "[\"\" 2 -3 7]", "", 2, -3, 7 },
            { "(\"" + longName + "\", 1, 0)", longName.substr (0, 63), 1, 0, 0 },
        };

        for (const auto& c : cases)
        {
            const auto text = "!ProcessControl(('Gain' plate) " + c.settings + ")";
            const auto item = itemOf (text);
            bool ok = false;
            // The caller owns the view that comes back. The flag starts false here and true in the
            // faulty cases, so it has to be written either way.
            std::unique_ptr<CCustomView> built (CCustomView::CreateFromDescription (&item, &ok));
            ASSERT_TRUE (ok) << text;
            auto* view = dynamic_cast<CProcessControlView*> (built.get());
            ASSERT_NE (view, nullptr) << text;

            unsigned char name[64] {};
            view->GetName (name);
            EXPECT_EQ (textOf (name), c.name);
            EXPECT_EQ (view->GetNumSteps(), c.steps);
            EXPECT_EQ (view->GetValue(), c.value);
            EXPECT_EQ (view->GetDefaultValue(), c.defaultValue);
            EXPECT_EQ (view->GetId(), 0x4761696Eu);
            EXPECT_TRUE (view->HasPlate());
        }

        // In order: no settings, too few, too many, a number as the name, a string as the step
        // count, a fraction, and a word where the default belongs.
        for (const std::string faulty : { "", "(\"Gain\", 5)", "(\"Gain\", 5, 0, 1, 2)", "(5, 5, 0)", "(\"Gain\", \"5\", 0)",
                                          "(\"Gain\", 5, 1.5)", "(\"Gain\", 5, 0, plate)" })
        {
            const auto text = "!ProcessControl(('Gain') " + faulty + ")";
            const auto item = itemOf (text);
            bool ok = true;
            std::unique_ptr<CCustomView> built (CCustomView::CreateFromDescription (&item, &ok));
            EXPECT_FALSE (ok) << text;
            EXPECT_EQ (built, nullptr) << text;
        }
    }
}
