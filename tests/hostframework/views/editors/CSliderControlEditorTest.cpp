#include "views/editors/CSliderControlEditor.h"

#include "util/ControlValueConversions.h"

#include "EditorTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace EditorTest;

namespace
{
    constexpr Rect kVertical { 0, 0, 100, 20 };     // thumb 15 high, travel 85
    constexpr Rect kHorizontal { 0, 0, 20, 100 };   // thumb 15 wide, travel 85

    std::unique_ptr<CSliderControlEditor> slider (Rect frame, const std::string& options = "")
    {
        auto editor = describe<CSliderControlEditor> ("!Slider(('sldr') ('NONE') (" + options + "))", frame);

        if (editor != nullptr)
            editor->Initialize();

        return editor;
    }

    /** Presses at `from`, moves to each point of `path` with the button held, then lets go. */
    void drag (CSliderControlEditor& editor, Point from, std::vector<Point> path, uint16_t modifiers = 0)
    {
        std::vector<Mouse> steps;

        for (const auto& p : path)
            steps.push_back ({ true, p });

        steps.push_back ({ false, path.empty() ? from : path.back() });
        HostDrawingSimulation::ScriptMouse (steps);
        const auto event = click (from, modifiers);
        editor.TrackClick (&event, false);
    }

    class CSliderControlEditorTest : public EditorFixture {};
}

TEST_F (CSliderControlEditorTest, ThumbRectAtTheEndsAndTheMiddle)
{
    struct Case { Rect frame; const char* options; int32_t value; const char* thumb; };

    const Case cases[] = {
        { kVertical,   "",        INT32_MIN, "85 0 100 20" },    // minimum at the bottom
        { kVertical,   "",        0,         "43 0 58 20" },
        { kVertical,   "",        INT32_MAX, "0 0 15 20" },
        { kVertical,   "reverse", INT32_MIN, "0 0 15 20" },
        { kVertical,   "reverse", INT32_MAX, "85 0 100 20" },
        { kHorizontal, "",        INT32_MIN, "0 0 20 15" },      // minimum at the left
        { kHorizontal, "",        0,         "0 42 20 57" },
        { kHorizontal, "",        INT32_MAX, "0 85 20 100" },
        { kHorizontal, "reverse", INT32_MAX, "0 0 20 15" },
        { { 0, 0, 40, 40 }, "",   INT32_MAX, "0 10 40 40" },     // a square frame is horizontal
    };

    for (const auto& c : cases)
    {
        auto editor = slider (c.frame, c.options);
        ASSERT_NE (editor, nullptr);
        editor->SetValue (c.value);
        Rect thumb {};
        editor->GetThumbRect (&thumb);
        EXPECT_EQ (text (thumb), c.thumb) << text (c.frame) << " " << c.options << " " << c.value;

        // The thumb view follows the value.
        editor->UpdateFromControl();
        EXPECT_EQ (text (editor->GetThumb()->GetFrameRect()), c.thumb);
    }
}

TEST_F (CSliderControlEditorTest, DragsMoveTheValueByTheMouseDistance)
{
    struct Case { Rect frame; const char* options; int32_t start; Point from; std::vector<Point> path; uint16_t modifiers; int32_t expected; };

    const Case cases[] = {
        // Horizontal: right is up; half the travel, then all of it.
        { kHorizontal, "", INT32_MIN, { 10, 5 }, { { 10, 47 } }, 0, LongToControlValue (42, 0, 85) },
        { kHorizontal, "", INT32_MIN, { 10, 5 }, { { 10, 47 }, { 10, 90 } }, 0, INT32_MAX },
        // Beyond the end the value stays at the end.
        { kHorizontal, "", INT32_MIN, { 10, 5 }, { { 10, 300 } }, 0, INT32_MAX },
        // Vertical: upwards is up.
        { kVertical, "", INT32_MIN, { 90, 10 }, { { 5, 10 } }, 0, INT32_MAX },
        // The command key: the whole travel moves a sixth of the range.
        { kHorizontal, "", INT32_MIN, { 10, 5 }, { { 10, 90 } }, CSliderControlEditor::kCommandKey, LongToControlValue (85, 0, 510) },
        // Reversed: the thumb of the maximum sits at the left and moving right lowers the value.
        { kHorizontal, "reverse", INT32_MAX, { 10, 5 }, { { 10, 90 } }, 0, INT32_MIN },
        // A click on the groove beside the thumb changes nothing.
        { kHorizontal, "", INT32_MIN, { 10, 50 }, { { 10, 90 } }, 0, INT32_MIN },
    };

    for (const auto& c : cases)
    {
        auto editor = slider (c.frame, c.options);
        editor->SetValue (c.start);
        editor->UpdateFromControl();
        drag (*editor, c.from, c.path, c.modifiers);
        EXPECT_EQ (editor->GetValue(), c.expected) << text (c.frame) << " " << c.options << " to " << text (c.path.back());
        EXPECT_FALSE (editor->GetThumb()->IsPressed());
        EXPECT_FALSE (editor->IsPressed());

        Rect thumb {};
        editor->GetThumbRect (&thumb);
        EXPECT_EQ (text (editor->GetThumb()->GetFrameRect()), text (thumb));
    }

    EXPECT_NEAR (LongToControlValue (85, 0, 510) - double (INT32_MIN), 4294967295.0 / 6, 1.0);
}

TEST_F (CSliderControlEditorTest, DescriptionTakesNothingOrReverse)
{
    EXPECT_NE (slider (kVertical, "reverse"), nullptr);
    EXPECT_EQ (slider (kVertical, "reverse reverse"), nullptr);
    EXPECT_EQ (slider (kVertical, "cyclical"), nullptr);
    EXPECT_EQ (slider (kVertical, "1"), nullptr);
    EXPECT_EQ (describe<CSliderControlEditor> ("!Slider(('sldr') ('NONE'))", kVertical), nullptr);
}

TEST_F (CSliderControlEditorTest, ThumbIsARidgedPlateChildThatTakesNoClicks)
{
    auto editor = slider (kVertical);
    auto* thumb = editor->GetThumb();
    ASSERT_NE (thumb, nullptr);
    EXPECT_EQ (editor->GetFirstSubView(), thumb);
    EXPECT_EQ (thumb->GetId(), code ("Knob"));
    EXPECT_FALSE (thumb->IsClickable());
    EXPECT_TRUE (thumb->HasPlate());
    EXPECT_EQ (editor->FindViewAt ({ 50, 10 }), thumb);
}

TEST_F (CSliderControlEditorTest, TheThumbsRidgesRunAcrossItsTravel)
{
    // A vertical slider's thumb is 20 wide and 15 high: ridges 12 long from side to
    // side; a horizontal one's is 15 wide and 20 high: ridges 12 long from top to bottom.
    struct Case { const char* name; Rect frame; const char* ridge; };
    const Case cases[] = {
        { "vertical", kVertical, "Line 12 0" },
        { "horizontal", kHorizontal, "Line 0 12" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto editor = slider (c.frame);
        editor->SetPort (HostDrawingSimulation::NewPort ("port"));
        HostDrawingSimulation::TakeCalls();
        editor->GetThumb()->Invalidate (nullptr);

        std::set<std::string> ridges;

        for (const auto& line : HostDrawingSimulation::TakeCalls())
            if (line.rfind ("Line ", 0) == 0 && line != "Line 0 -1" && line != "Line -1 0")
                ridges.insert (line);

        EXPECT_EQ (ridges, std::set<std::string> { c.ridge });
        editor->SetPort (nullptr);
    }
}
