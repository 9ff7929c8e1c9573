/*
 * Turns a control value into a pointer line on a round face, and a mouse position back into a
 * value. The two end points of the line last shown are kept in fInner and fOuter; painting draws
 * that stored line, and a value change compares the new line with it to decide whether anything
 * must be redrawn. UpdateFromControl draws at once by erasing the old line, while Redraw only
 * stores the new one and invalidates the frame. Dragging sets the value and leaves the drawing to
 * those methods.
 */
#include "views/editors/CDialControlEditor.h"

#include "views/controls/CControlView.h"
#include "views/controls/ColourScope.h"
#include "views/editors/EditorDescription.h"
#include "views/editors/PressedScope.h"

#include "host_extension/HostFigures.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace
{
    constexpr double kPi = 3.1415926538;
    constexpr double kSweepWithoutCycle = 0.8;
    constexpr int16_t kPointerInset = 8;
    constexpr int16_t kFaceInset = 4;

    // The order fixes the bits tested in ReadDescription: "reverse" is bit 0, "cyclical" bit 1.
    const char* const kOptions[] = { "reverse", "cyclical" };

    /** Colours of the pointer while the pressed dial is highlighted, by highlight number. */
    constexpr HostExt::RGBColour kHighlightColours[] = {
        { 0xFFFF, 0x3333, 0x3333 }, { 0x3333, 0x6666, 0x9999 }, { 0x3333, 0x6666, 0x3333 }, { 0x6666, 0x6666, 0x0000 } };

    constexpr HostExt::RGBColour kBlueStyleColour { 0x0000, 0x6666, 0xFFFF };
    constexpr HostExt::RGBColour kDarkBlueStyleColour { 0x0000, 0x0000, 0xAAAA };

    bool samePoint (HostExt::Point a, HostExt::Point b)
    {
        return a.h == b.h && a.v == b.v;
    }

    int16_t truncated (double x)
    {
        return static_cast<int16_t> (std::trunc (x));
    }

}

//==============================================================================
CDialControlEditor::CDialControlEditor() = default;
CDialControlEditor::~CDialControlEditor() = default;

CCustomView* CDialControlEditor::Create()
{
    return new (std::nothrow) CDialControlEditor();
}

void CDialControlEditor::ReadDescription (CViewDescriptionParser& parser)
{
    CControlEditor::ReadDescription (parser);
    const auto flags = EditorDescription::ReadKeywordFlags (parser.TakeNextList(), kOptions, 2);
    fReverse = (flags & 1) != 0 ? 1 : 0;
    fCyclical = (flags & 2) != 0 ? 1 : 0;
}

//==============================================================================
void CDialControlEditor::ComputePointer (Point* inner, Point* outer)
{
    // The value becomes a fraction from about -1 to 1 of half a turn. Half the maximum gives 90
    // degrees, or 72 after the 0.8 of a dial that is not cyclical.
    auto a = (GetValue() / 2147483647.0) * kPi;

    if (fCyclical == 0)
        a *= kSweepWithoutCycle;

    if (fReverse != 0)
        a = -a;

    // Sine and cosine count from 3 o'clock, so a quarter turn is taken off to put value 0 at 12
    // o'clock. Rows grow downwards, which makes growing angles run clockwise.
    a -= kPi / 2;

    // In a 48 by 48 frame at (0, 0) the inset leaves a radius of 16 round 24, so at value 0 the
    // line runs from row 20 up to row 8.
    auto r = GetFrameRect();
    HostExt::InsetRect (&r, kPointerInset, kPointerInset);
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    const int rx = (r.right - r.left) / 2, ry = (r.bottom - r.top) / 2;

    *outer = { truncated (cy + ry * std::sin (a)), truncated (cx + rx * std::cos (a)) };
    *inner = { truncated (cy + 0.25 * ry * std::sin (a)), truncated (cx + 0.25 * rx * std::cos (a)) };
}

int32_t CDialControlEditor::AngleToValue (Point where, int32_t previous)
{
    int16_t angle = 0;
    HostExt::PtToAngle (&GetFrameRect(), where, &angle);
    // Angles past 180 become negative, so 270 turns into -90 and 12 o'clock stays at 0.
    int32_t d = angle > 180 ? angle - 360 : angle;

    if (fReverse != 0)
        d = -d;

    // Undoes the 0.8 of ComputePointer in whole degrees: 72 becomes 90, and 144 becomes the full
    // 180.
    if (fCyclical == 0)
        d = (d * 10) / 8;

    // Holds a mouse in the gap at the bottom of the dial at the nearer end: 160 degrees becomes
    // 200, then 180.
    d = std::clamp (d, -180, 180);
    // k is the upper 16 bits of the value, so 90 degrees gives 16384. At 180 the formula would
    // give 32768, one too many for a signed half, hence the special case.
    const int32_t k = d == 180 ? 0x7FFF : (d * 65536) / 360;

    // Keeps the low bits of the old value when the mouse has not left its step.
    if (k == (previous >> 16))
        return previous;

    // Positive values get their low half filled from k, so the top step gives 0x7FFFFFFE and not
    // 0x7FFF0000. Negative ones need no filling: -32768 already gives the lowest value.
    return k > 0 ? k * 65536 + (k & 0x7FFF) * 2 : k * 65536;
}

//==============================================================================
void CDialControlEditor::UpdateFromControl()
{
    Point inner {}, outer {};
    ComputePointer (&inner, &outer);

    if (samePoint (inner, fInner) && samePoint (outer, fOuter))
        return;

    // Stored before the port is checked, so a dial that cannot draw yet still paints the right
    // line later.
    const auto oldInner = fInner, oldOuter = fOuter;
    fInner = inner;
    fOuter = outer;

    if (GetPort() == nullptr)
        return;

    const DrawingBracket bracket (*this, nullptr);
    // Erasing comes first, because the two lines may share pixels near the centre that the new one
    // must keep.
    ErasePointer (oldInner, oldOuter);
    DrawPointer (inner, outer);
}

void CDialControlEditor::Redraw()
{
    Point inner {}, outer {};
    ComputePointer (&inner, &outer);

    if (samePoint (inner, fInner) && samePoint (outer, fOuter))
        return;

    // Painting draws the stored line, so it must be the new one before the frame is redrawn.
    fInner = inner;
    fOuter = outer;
    InvalidateFrame();
}

void CDialControlEditor::GetCenter (Point* center)
{
    // The indicator's centre is the outer end of the pointer, worked out from the current value
    // and not from the stored line.
    Point inner {};
    ComputePointer (&inner, center);
}

void CDialControlEditor::OffsetBy (int16_t dh, int16_t dv)
{
    CControlEditor::OffsetBy (dh, dv);

    // The stored points use the frame's coordinates. Left behind, they would make the next update
    // erase in the wrong place.
    for (auto* p : { &fInner, &fOuter })
    {
        p->h = static_cast<int16_t> (p->h + dh);
        p->v = static_cast<int16_t> (p->v + dv);
    }
}

//==============================================================================
void CDialControlEditor::PaintContent (const Rect& area)
{
    PaintBackground (area);
    auto face = GetFrameRect();
    HostExt::InsetRect (&face, kFaceInset, kFaceInset);

    const ColourScope saved;
    HostExt::SetBackColour (&kFaceColour);

    BeginBackgroundPattern();
    HostExt::EraseOval (&face);
    EndBackgroundPattern();

    Colour pointer {};
    GetForeColor (&pointer);
    HostExt::PenNormal();
    HostExt::PenSize (2, 2);
    HostExt::SetForeColour (&pointer);
    HostExt::FrameOval (&face);
    DrawPointer (fInner, fOuter);
}

void CDialControlEditor::ErasePointer (Point inner, Point outer)
{
    // Draws the old line again in the face's grey with the same 1 by 1 pen as DrawPointer, so it
    // covers just the pixels that line used.
    const ColourScope saved;
    HostExt::SetForeColour (&kFaceColour);
    HostExt::SetBackColour (&kFaceColour);
    HostExt::PenNormal();
    HostExt::PenSize (1, 1);
    HostExt::MoveTo (inner.h, inner.v);
    HostExt::LineTo (outer.h, outer.v);
}

void CDialControlEditor::DrawPointer (Point inner, Point outer)
{
    Colour pointer {};
    GetForeColor (&pointer);
    const ColourScope saved;
    HostExt::SetForeColour (&pointer);
    // PaintContent leaves a 2 by 2 pen from the ring, so the pen is set afresh.
    HostExt::PenNormal();
    HostExt::PenSize (1, 1);
    HostExt::MoveTo (inner.h, inner.v);
    HostExt::LineTo (outer.h, outer.v);
}

void CDialControlEditor::GetForeColor (Colour* colour)
{
    if (IsHighlighted() && IsPressed())
    {
        int16_t first = 0, second = 0;
        unsigned char text[256] {};
        GetHighlightInfo (&first, &second, text);

        // A highlight number outside 0 to 3 falls back to the base class's colour.
        if (first >= 0 && first < static_cast<int16_t> (std::size (kHighlightColours)))
            *colour = kHighlightColours[first];
        else
            CControlEditor::GetForeColor (colour);

        return;
    }

    if (GetPlateStyle() == 1)
        *colour = kBlueStyleColour;
    else if (GetPlateStyle() == 4)
        *colour = kDarkBlueStyleColour;
    else
        CControlEditor::GetForeColor (colour);
}

//==============================================================================
void CDialControlEditor::TrackClick (const EventRecord* event, bool simulated)
{
    auto last = event->where;

    // A real click counts as a move at once, so the pointer jumps to it.
    if (! simulated)
        last.h = static_cast<int16_t> (last.h - 1);

    // Carried from one move to the next, as AngleToValue needs the previous value.
    auto value = GetValue();
    Rect visible {};
    GetVisibleRect (&visible);
    const PressedScope pressed (this);

    while (HostExt::StillDown())
    {
        Point m {};
        HostExt::GetMouse (&m);

        // A simulated click ends once the mouse is inside the frame but off its visible part;
        // outside the frame altogether the drag goes on.
        if (simulated && ! HostExt::PtInRect (m, &visible) && HostExt::PtInRect (m, &GetFrameRect()))
            break;

        // Runs on each pass, even while the mouse rests; the view is asked for again because it
        // may be unbound meanwhile.
        if (auto* view = GetControlView())
            view->Idle (0);

        if (! samePoint (m, last))
        {
            value = AngleToValue (m, value);
            last = m;
            SetValue (value);
        }
    }
}
