// An editor remembers a child of its own: a radio group its selected button, a
// text editor its text view, a slider its thumb. A child removed from the tree
// and deleted while the editor lives is forgotten, never read again.

#include "views/controls/CControlView.h"
#include "views/controls/CStaticTextView.h"
#include "views/editors/CRadioGroupControlEditor.h"
#include "views/editors/CSliderControlEditor.h"
#include "views/editors/CTextControlEditor.h"

#include "EditorTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace EditorTest;

namespace
{
    /** A control of three steps that runs `onIdle` while a drag waits. */
    class CIdlingControl : public CControlView
    {
    public:
        CIdlingControl()
        {
            // The editor descriptions in the tests name this same id, 'valu', as their control.
            SetId (code ("valu"));
            SetNumSteps (3);
        }

        void Idle (int32_t argument) override
        {
            // The hook is optional: calling an empty std::function would throw.
            if (onIdle)
                onIdle();

            CControlView::Idle (argument);
        }

        std::function<void()> onIdle;
    };

    class RemovedChildTest : public EditorFixture
    {
    protected:
        void SetUp() override
        {
            EditorFixture::SetUp();
            root.SetFrameRect ({ 0, 0, 100, 200 });
            control = new CIdlingControl();
            root.AddSubView (control, false);
        }

        // Builds an editor from its description and places it in root. release() gives up the
        // smart pointer's ownership, so the editor outlives the statement and the returned pointer
        // can be used by the test.
        template <typename Editor>
        Editor* add (const std::string& description, Rect frame)
        {
            auto* editor = describe<Editor> (description, frame).release();
            root.AddSubView (editor, false);
            return editor;
        }

        // SetStep is followed by an explicit NotifyEditors, so the editors react to the new step
        // before the test goes on.
        void setStep (int32_t step)
        {
            control->SetStep (step);
            control->NotifyEditors();
        }

        CCustomView root;
        CIdlingControl* control = nullptr;
    };

    TEST_F (RemovedChildTest, ARadioGroupForgetsItsSelectedButton)
    {
        auto* group = add<CRadioGroupControlEditor> ("!RadioGroup(('grup') ('valu') ())", { 10, 10, 30, 70 });

        for (int16_t i = 0; i < 3; ++i)
        {
            auto* button = new CCustomView();
            // The second and fourth coordinates run 10 to 30, 30 to 50 and 50 to 70, so the three
            // buttons fill the group's 10 to 70 span without gaps.
            button->SetFrameRect ({ 10, int16_t (10 + 20 * i), 30, int16_t (30 + 20 * i) });
            group->AddSubView (button, false);
        }

        // The buttons are in the tree before the views are connected, and the first step change
        // comes after, when the group can pass it on to a button.
        root.ConnectViews();
        setStep (1);
        auto* selected = group->GetButton (1);
        ASSERT_EQ (group->GetSelectedButton(), selected);

        group->RemoveSubView (selected);
        // RemoveSubView leaves the view alive, so the test deletes it. From here on the pointer
        // must not be used, which is why the next check compares with nullptr.
        delete selected;
        EXPECT_EQ (group->GetSelectedButton(), nullptr);

        // Two buttons remain, and index 0 still names the first. Changing the step now makes the
        // group move its selection although the button selected before no longer exists.
        setStep (0);
        EXPECT_EQ (group->GetSelectedButton(), group->GetButton (0));
        EXPECT_TRUE (group->GetButton (0)->IsPressed());
    }

    // The text view is a grandchild of the editor, inside a plain view, so forgetting direct
    // children alone would not pass.
    TEST_F (RemovedChildTest, ATextEditorForgetsItsTextViewWhereverItLay)
    {
        auto* editor = add<CTextControlEditor> ("!TextEditor(('edit') ('valu'))", { 40, 10, 60, 90 });
        auto* group = new CPlugInView();
        group->SetFrameRect ({ 40, 10, 60, 90 });
        editor->AddSubView (group, false);
        auto* text = new CStaticTextView();
        // The id is what marks this view as the editor's text view, so it is set before the views
        // are connected.
        text->SetId (CTextControlEditor::kTextViewId);
        text->SetFrameRect ({ 42, 12, 58, 88 });
        group->AddSubView (text, false);
        root.ConnectViews();
        ASSERT_EQ (editor->GetTextView(), text);

        // The text view goes with the view around it, which its editor never knew.
        editor->RemoveSubView (group);
        delete group;
        EXPECT_EQ (editor->GetTextView(), nullptr);
        // An update after the deletion must neither touch the old text view nor bring one back.
        setStep (2);
        EXPECT_EQ (editor->GetTextView(), nullptr);
    }

    TEST_F (RemovedChildTest, ASliderForgetsAThumbThatGoesWhileItIsDragged)
    {
        auto* slider = add<CSliderControlEditor> ("!Slider(('sldr') ('valu') ())", { 70, 10, 90, 110 });
        slider->Initialize();
        root.ConnectViews();
        // The test adds no thumb itself: the slider has to provide one by this point, or the drag
        // below would have nothing to remove.
        auto* thumb = slider->GetThumb();
        ASSERT_NE (thumb, nullptr);

        // The host's idle, while the mouse rests on the thumb, takes the thumb away.
        control->onIdle = [slider]
        {
            // Idle may come more than once in a drag. After the first removal GetThumb gives null,
            // so the thumb is not deleted twice.
            if (auto* going = slider->GetThumb())
            {
                slider->RemoveSubView (going);
                delete going;
            }
        };

        // This reference points into the thumb, which is deleted during TrackClick, so the
        // midpoint is copied into onThumb first and t is not read again.
        const auto& t = thumb->GetFrameRect();
        const Point onThumb { static_cast<int16_t> ((t.top + t.bottom) / 2), static_cast<int16_t> ((t.left + t.right) / 2) };
        // Two samples with the button down and one with it up: the drag lasts long enough for the
        // idle hook to run, then ends.
        HostDrawingSimulation::ScriptMouse ({ { true, onThumb }, { true, onThumb }, { false, onThumb } });
        const auto event = click (onThumb);
        slider->TrackClick (&event, false);

        EXPECT_EQ (slider->GetThumb(), nullptr);
        // There is no expectation after this call; getting through an update without a thumb is
        // itself the check.
        setStep (2);
    }
}
