/*
 * Puts a radio group of plain buttons beside a stepped control and checks the link both ways: the
 * control's step decides which button is pressed, and a click inside a button sets the step.
 * Control and group hang in one root view, and the tests keep raw pointers to them. After a step
 * changes, the control has to notify its editors before the pressed button is read. The last test
 * covers the option list of the description and the frame drawn while the control is highlighted.
 */
#include "views/editors/CRadioGroupControlEditor.h"

#include "views/controls/CControlView.h"

#include "EditorTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace EditorTest;

namespace
{
    /** A group of four buttons side by side over a control of three steps. */
    class CRadioGroupControlEditorTest : public EditorFixture
    {
    protected:
        void SetUp() override
        {
            EditorFixture::SetUp();
            root = std::make_unique<CCustomView>();
            root->SetFrameRect ({ 0, 0, 100, 200 });
            control = new CControlView();
            control->SetId (code ("valu"));
            control->SetNumSteps (3);
            root->AddSubView (control, false);
        }

        CRadioGroupControlEditor* addGroup (const std::string& options = "")
        {
            auto group = describe<CRadioGroupControlEditor> ("!RadioGroup(('grup') ('valu') (" + options + "))", { 10, 10, 30, 90 });
            auto* raw = group.release();

            // The buttons are 20 wide and fill the group from h 10 to 90 without gaps, so a click
            // at h 55 falls in button 2, which spans 50 to 70.
            for (int16_t i = 0; i < 4; ++i)
            {
                auto* button = new CCustomView();
                button->SetFrameRect ({ 10, int16_t (10 + 20 * i), 30, int16_t (30 + 20 * i) });
                raw->AddSubView (button, false);
            }

            root->AddSubView (raw, false);
            root->ConnectViews();
            return raw;
        }

        int pressedIndex (CRadioGroupControlEditor* group)
        {
            // Gives -1 for no pressed button and 99 for several, so a comparison with a step fails
            // in both cases.
            int found = -1;

            for (int i = 0; i < 4; ++i)
                if (group->GetButton (i)->IsPressed())
                    found = found < 0 ? i : 99;

            return found;
        }

        void clickAt (CRadioGroupControlEditor* group, int16_t h)
        {
            HostDrawingSimulation::ScriptMouse ({ { true, { 20, h } } });
            const auto event = click ({ 20, h });
            group->TrackClick (&event, false);
        }

        std::unique_ptr<CCustomView> root;
        CControlView* control = nullptr;
    };
}

TEST_F (CRadioGroupControlEditorTest, TheSelectedButtonFollowsTheStep)
{
    auto* group = addGroup();
    EXPECT_EQ (pressedIndex (group), 0);   // attached at the minimum: step 0

    // The control starts at step 0, so beginning with 2 makes each pass a real change.
    for (const int32_t step : { 2, 1, 0 })
    {
        control->SetStep (step);
        control->NotifyEditors();
        EXPECT_EQ (pressedIndex (group), step);
        EXPECT_EQ (group->GetSelectedButton(), group->GetButton (step));

        Point centre {};
        group->GetCenter (&centre);
        // The centre is the selected button's, not the group's: step 2 spans 50 to 70 and gives
        // 60.
        EXPECT_EQ (centre.h, 20 + 20 * step);
    }
}

TEST_F (CRadioGroupControlEditorTest, AClickSelectsTheButtonsStepAndExtraButtonsTakeNone)
{
    struct Case { int16_t h; int32_t step; };

    // The order matters because the control keeps its step between cases: the second click brings
    // it from 2 back to 0, and the last two must leave it there.
    const Case cases[] = {
        { 55, 2 },   // third button
        { 25, 0 },   // first button
        { 75, 0 },   // fourth button: the control has three steps
        { 95, 0 },   // outside the group
    };

    auto* group = addGroup();

    for (const auto& c : cases)
    {
        clickAt (group, c.h);
        control->NotifyEditors();
        EXPECT_EQ (control->GetStep(), c.step) << c.h;
        EXPECT_EQ (pressedIndex (group), c.step) << c.h;
    }
}

TEST_F (CRadioGroupControlEditorTest, OnlyTheExactlyWrittenOptionFramesTheHighlight)
{
    struct Case { const char* options; bool enabled; };

    const Case cases[] = {
        { "\"EnableHighlight\"", true },
        { "\"other\" \"EnableHighlight\"", true },
        { "\"enablehighlight\"", false },
        { "\"ENABLEHIGHLIGHT\"", false },
        { "\"EnableHighlight \"", false },
    };

    for (const auto& c : cases)
    {
        SetUp();
        auto* group = addGroup (c.options);
        EXPECT_EQ (group->IsHighlightFrameEnabled(), c.enabled) << c.options;

        // The control is highlighted in all cases, so a missing frame can only come from the
        // option.
        control->SetHighlighted (true);
        control->SetHighlightInfo (1, 0, reinterpret_cast<const unsigned char*> (""));
        root->SetPort (HostDrawingSimulation::NewPort ("port"));
        HostDrawingSimulation::TakeCalls();
        group->Invalidate (nullptr);
        const auto calls = HostDrawingSimulation::TakeCalls();
        const auto framed = std::find (calls.begin(), calls.end(), "FrameRect 10 10 30 90 colour 0000 0000 aaaa") != calls.end();
        EXPECT_EQ (framed, c.enabled) << c.options;
    }

    // A number as option and a missing option list are both refused, while the empty list that
    // addGroup passes by default is accepted.
    EXPECT_EQ (describe<CRadioGroupControlEditor> ("!RadioGroup(('grup') ('valu') (5))", { 0, 0, 10, 10 }), nullptr);
    EXPECT_EQ (describe<CRadioGroupControlEditor> ("!RadioGroup(('grup') ('valu'))", { 0, 0, 10, 10 }), nullptr);
}
