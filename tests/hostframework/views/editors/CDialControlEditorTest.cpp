/*
 * Tests the dial editor's geometry in both directions, from value to pointer line and from mouse
 * position to value, and then its tracking, drawing and description. The dials are made from
 * description text and left unbound, so values are set on the editor itself. Drawing is checked
 * through the call log of the simulated host, which a test empties before the step it wants to
 * look at.
 */
#include "views/editors/CDialControlEditor.h"

#include "EditorTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace EditorTest;

namespace
{
    constexpr Rect kSquare { 0, 0, 100, 100 };
    constexpr Rect kWide { 0, 0, 100, 200 };

    // The options fill the third list, which is present even when empty. The id 'NONE' names no
    // control view, so the dial keeps its own value.
    std::unique_ptr<CDialControlEditor> dial (const std::string& options, Rect frame = kSquare)
    {
        return describe<CDialControlEditor> ("!Dial(('dial') ('NONE') (" + options + "))", frame);
    }

    class CDialControlEditorTest : public EditorFixture {};
}

TEST_F (CDialControlEditorTest, PointerAtTheExtremesAndTheMiddle)
{
    // The figures fit an ellipse whose half axes are half the frame less 8, with the inner end at
    // a quarter of that. For the wide frame at INT32_MAX the outer end is 100 + 92 * sin 144° =
    // 154 across and 50 + 42 * 0.809 = 83 down, fractions dropped.
    struct Case { const char* options; Rect frame; int32_t value; const char* inner; const char* outer; };

    // Straight up at 0; 144 degrees either way at the ends, a half turn when cyclical.
    const Case cases[] = {
        { "",         kSquare, 0,         "49,39",  "49,8" },
        { "",         kSquare, INT32_MAX, "56,58",  "74,83" },
        { "",         kSquare, INT32_MIN, "43,58",  "25,83" },
        { "cyclical", kSquare, INT32_MAX, "49,60",  "49,92" },
        { "cyclical", kSquare, INT32_MIN, "50,60",  "50,92" },
        { "reverse",  kSquare, INT32_MAX, "43,58",  "25,83" },
        { "reverse",  kSquare, INT32_MIN, "56,58",  "74,83" },
        { "",         kWide,   0,         "99,39",  "99,8" },
        { "",         kWide,   INT32_MAX, "113,58", "154,83" },
        { "cyclical", kWide,   INT32_MIN, "100,60", "100,92" },
    };

    for (const auto& c : cases)
    {
        auto editor = dial (c.options, c.frame);
        ASSERT_NE (editor, nullptr);
        editor->SetValue (c.value);
        Point inner {}, outer {};
        editor->ComputePointer (&inner, &outer);
        const auto where = std::string (c.options) + " " + text (c.frame) + " " + std::to_string (c.value);
        EXPECT_EQ (text (inner), c.inner) << where;
        EXPECT_EQ (text (outer), c.outer) << where;

        // The centre this editor reports is the outer end of the pointer, not the middle of the
        // frame.
        Point centre {};
        editor->GetCenter (&centre);
        EXPECT_EQ (text (centre), c.outer) << where;
    }
}

TEST_F (CDialControlEditorTest, AngleToValueTable)
{
    struct Case { const char* options; Point where; int32_t previous; int32_t expected; };

    // Points are given as vertical, then horizontal, each in the middle of one side of the square.
    constexpr Point top { 0, 50 }, right { 50, 100 }, bottom { 100, 50 }, left { 50, 0 };

    // An angle becomes a 16-bit number n, and a positive value is n * 65536 + 2n. At the right, 90
    // degrees scaled by 180/144 is 112, and 112.5 / 180 * 32767 gives 20388. When the upper half
    // equals that of the previous value, the previous one is returned, so a click at an unchanged
    // angle does not lose its finer low bits.
    const Case cases[] = {
        { "",                  top,    0x12345678,            0 },
        { "",                  top,    0x0000ABCD,            0x0000ABCD },               // same upper half: kept
        { "",                  bottom, 0,                     0x7FFFFFFE },               // 225 degrees, clamped to 180
        { "cyclical",          bottom, 0,                     0x7FFFFFFE },
        { "",                  right,  0,                     20388 * 65536 + 20388 * 2 },  // 90 scaled to 112
        { "",                  left,   0,                     -20388 * 65536 },
        { "cyclical",          right,  0,                     0x40008000 },
        { "cyclical",          right,  0x4000FFFF,            0x4000FFFF },
        { "cyclical reverse",  right,  0,                     INT32_MIN / 2 },
        { "reverse",           bottom, 0,                     INT32_MIN },                // mirrored to -180
    };

    for (const auto& c : cases)
    {
        auto editor = dial (c.options);
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->AngleToValue (c.where, c.previous), c.expected) << c.options << " at " << text (c.where);
    }
}

TEST_F (CDialControlEditorTest, ClickJumpsToThePointAndDragFollows)
{
    auto editor = dial ("cyclical");
    // Pressed at the right side, then dragged to the bottom, which the table above maps to
    // 0x7FFFFFFE for a cyclical dial.
    HostDrawingSimulation::ScriptMouse ({ { true, { 50, 100 } }, { true, { 50, 100 } }, { true, { 100, 50 } }, { false, { 100, 50 } } });
    const auto event = click ({ 50, 100 });
    editor->TrackClick (&event, false);

    EXPECT_EQ (editor->GetValue(), 0x7FFFFFFE);
    EXPECT_FALSE (editor->IsPressed());

    // A simulated click counts only real moves: the same point changes nothing.
    editor->SetValue (5);
    HostDrawingSimulation::ScriptMouse ({ { true, { 0, 50 } }, { false, { 0, 50 } } });
    const auto simulated = click ({ 0, 50 }, 0, CPlugInView::kSimulatedClick);
    editor->TrackClick (&simulated, true);
    EXPECT_EQ (editor->GetValue(), 5);
}

TEST_F (CDialControlEditorTest, UpdateErasesTheOldPointerAndDrawsTheNewOnlyOnAChange)
{
    auto editor = dial ("");
    editor->SetValue (INT32_MIN);
    editor->UpdateFromControl();   // no port: the line is stored, nothing drawn
    Point inner {}, outer {};
    // The stored line is what the next update has to erase, so it must be right even though
    // nothing was drawn.
    editor->GetPointer (&inner, &outer);
    EXPECT_EQ (text (outer), "25,83");

    auto* port = HostDrawingSimulation::NewPort ("port");
    editor->SetPort (port);
    editor->SetValue (0);
    // Drops what setting up the port recorded, so the log below holds only the calls of the
    // update.
    HostDrawingSimulation::TakeCalls();
    editor->UpdateFromControl();

    std::vector<std::string> lines;

    // Keeps only the pointer's lines and the colour changes, so other drawing calls do not affect
    // the comparison.
    for (const auto& line : HostDrawingSimulation::TakeCalls())
        if (line.rfind ("MoveTo", 0) == 0 || line.rfind ("LineTo", 0) == 0 || line.rfind ("SetForeColour", 0) == 0)
            lines.push_back (line);

    // Erased in the face's grey, drawn in the view's colour; the port's colour back after each.
    const std::vector<std::string> expected { "SetForeColour aaaa aaaa aaaa", "MoveTo 43 58", "LineTo 25 83",
                                              "SetForeColour 0000 0000 0000", "SetForeColour 0000 0000 2222",
                                              "MoveTo 49 39", "LineTo 49 8", "SetForeColour 0000 0000 0000" };
    EXPECT_EQ (lines, expected);

    // The value has not changed since the last update, so not a single call may be recorded.
    editor->UpdateFromControl();
    EXPECT_TRUE (HostDrawingSimulation::TakeCalls().empty());
}

TEST_F (CDialControlEditorTest, RedrawMarksTheFrameAndTheUpdateDrawsTheNewPointer)
{
    auto editor = dial ("");
    // The window has the dial's own frame, so the rectangle marked for redrawing is the full 0 0
    // 100 100.
    auto* window = HostDrawingSimulation::NewWindow ("window", kSquare);
    editor->SetPort (HostDrawingSimulation::NewPort ("port", {}, window));
    editor->SetValue (INT32_MAX);
    HostDrawingSimulation::TakeCalls();
    editor->Redraw();

    auto calls = HostDrawingSimulation::TakeCalls();
    EXPECT_NE (std::find (calls.begin(), calls.end(), "InvalWindowRect window 0 0 100 100"), calls.end());

    // The host's update paints the face with the pointer of the value now.
    editor->Invalidate (nullptr);
    calls = HostDrawingSimulation::TakeCalls();
    const auto line = std::find (calls.begin(), calls.end(), "LineTo 74 83");
    ASSERT_NE (line, calls.end());
    // The move to the inner end must come directly before the line to the outer end, or the line
    // would start elsewhere.
    EXPECT_EQ (*(line - 1), "MoveTo 56 58");
}

TEST_F (CDialControlEditorTest, DescriptionTakesOnlyItsKeywords)
{
    EXPECT_NE (dial ("reverse cyclical"), nullptr);
    EXPECT_NE (dial (""), nullptr);
    EXPECT_EQ (dial ("left"), nullptr);
    EXPECT_EQ (dial ("'abcd'"), nullptr);
    // Leaving the option list out is refused, while an empty one is accepted above.
    EXPECT_EQ (describe<CDialControlEditor> ("!Dial(('dial') ('NONE'))", kSquare), nullptr);
}
