/*
 * Shows a value as the place of a thumb along a groove, and turns a drag of that thumb into
 * values. The thumb is a child view made in FinishCreation; GetThumbRect works out its place from
 * the frame and the value, and UpdateFromControl and Redraw move it there. fThumb is null before
 * creation ends and after the thumb is removed, so its users test it first. Dragging counts from
 * the point and value at the click, not from the previous mouse position.
 */
#include "views/editors/CSliderControlEditor.h"

#include "views/controls/CControlView.h"
#include "views/editors/EditorDescription.h"

#include "util/ControlValueConversions.h"
#include "util/ErrorChecks.h"

#include "host_extension/HostFigures.h"

#include <memory>
#include <new>

namespace
{
    const char* const kOptions[] = { "reverse" };

    constexpr HostExt::RGBColour kRootBackground { 0x6868, 0x6868, 0x6868 };
    constexpr HostExt::RGBColour kGrooveShadow { 0x3333, 0x3333, 0x3333 };
    constexpr HostExt::RGBColour kGrooveLight { 0x9999, 0x9999, 0x9999 };

    /** The largest value whose upper half still rounds up when scaled to 15 bits. */
    constexpr int32_t kRoundingLimit = 0x7FFF8000;
    constexpr int32_t kFifteenBitMax = 32767;

    int16_t s16 (int value)
    {
        return static_cast<int16_t> (value);
    }

    // Draws two joined segments, which make one corner of the groove's outline.
    void line (int fromH, int fromV, int toH, int toV, int endH, int endV)
    {
        HostExt::MoveTo (s16 (fromH), s16 (fromV));
        HostExt::LineTo (s16 (toH), s16 (toV));
        HostExt::LineTo (s16 (endH), s16 (endV));
    }
}

//==============================================================================
CSliderControlEditor::CSliderControlEditor() = default;
CSliderControlEditor::~CSliderControlEditor() = default;

CCustomView* CSliderControlEditor::Create()
{
    return new (std::nothrow) CSliderControlEditor();
}

void CSliderControlEditor::ReadDescription (CViewDescriptionParser& parser)
{
    CControlEditor::ReadDescription (parser);
    const auto& list = parser.TakeNextList();
    // At most one option is accepted; a longer list throws.
    ThrowIfFalse (list.size() <= 1 ? 1 : 0);
    fReverse = EditorDescription::ReadKeywordFlags (list, kOptions, 1) != 0 ? 1 : 0;
}

bool CSliderControlEditor::IsVertical() const noexcept
{
    const auto& f = GetFrameRect();
    // A square frame counts as horizontal.
    return f.bottom - f.top > f.right - f.left;
}

//==============================================================================
void CSliderControlEditor::GetThumbRect (Rect* thumb)
{
    const auto f = GetFrameRect();
    const int height = f.bottom - f.top, width = f.right - f.left;
    const bool vertical = height > width;
    int travel = 0;

    if (vertical)
    {
        // The thumb fills the slider's breadth and is three quarters of it long. A frame 20 wide
        // and 100 high gets a thumb 15 high with 85 pixels of travel.
        fThumbHeight = s16 (static_cast<int> (width * 0.75));
        fThumbWidth = s16 (width);
        travel = height - fThumbHeight;
    }
    else
    {
        fThumbWidth = s16 (static_cast<int> (height * 0.75));
        fThumbHeight = s16 (height);
        travel = width - fThumbWidth;
    }

    int32_t v = GetValue();

    // Values at or above the limit skip the addition, which would overflow 32 bits.
    if (v < kRoundingLimit)
        v += 0x8000;

    // Shifts the signed value to a range from 0 to 32767. Value 0 becomes 16384, which on a travel
    // of 85 gives position 42; the largest value gives 85 and the smallest 0.
    v = (v >> 17) + 0x4000;
    auto pos = static_cast<int> ((static_cast<int64_t> (v) * travel) / kFifteenBitMax);

    if (fReverse != 0)
        pos = travel - pos;

    *thumb = f;

    if (vertical)
    {
        // Vertical positions count up from the bottom: in a frame from 0 to 100, position 42 with
        // a thumb 15 high gives bottom 58 and top 43. Horizontal ones count from the left.
        thumb->bottom = s16 (thumb->bottom - pos);
        thumb->top = s16 (thumb->bottom - fThumbHeight);
    }
    else
    {
        thumb->left = s16 (thumb->left + pos);
        thumb->right = s16 (thumb->left + fThumbWidth);
    }
}

int32_t CSliderControlEditor::GetFineFactor()
{
    // How many times further the mouse must travel for the same change while the command key is
    // held.
    return 6;
}

void CSliderControlEditor::ExtensionHook (int32_t) {}

int32_t CSliderControlEditor::FinishCreation()
{
    Rect r {};
    GetThumbRect (&r);
    // Held by the unique_ptr until AddSubView has returned, so a throw on the way frees the thumb.
    std::unique_ptr<CCustomView> thumb (new (std::nothrow) CCustomView());
    ThrowIfNull (thumb.get());
    thumb->SetFrameRect (r);
    // The thumb takes no clicks itself; TrackClick of the slider tests whether the mouse hit it.
    thumb->SetClickable (false);
    thumb->SetClickForwarded (false);
    thumb->SetId (kThumbId);
    // The ridges run across the direction of travel.
    thumb->SetPlate (true, 0, IsVertical() ? CCustomView::kHorizontalRidges : CCustomView::kVerticalRidges);
    thumb->Initialize();
    AddSubView (thumb.get(), true);
    fThumb = thumb.release();
    return CPlugInView::FinishCreation();
}

//==============================================================================
void CSliderControlEditor::UpdateFromControl()
{
    // The value may change before the thumb exists or after it is gone.
    if (fThumb == nullptr)
        return;

    Rect r {};
    GetThumbRect (&r);
    const auto& t = fThumb->GetFrameRect();
    // DragBy takes a distance, not a place: a thumb at top 43 that belongs at 30 moves by -13.
    fThumb->DragBy (s16 (r.left - t.left), s16 (r.top - t.top));
}

void CSliderControlEditor::Redraw()
{
    if (fThumb == nullptr)
        return;

    Rect r {};
    GetThumbRect (&r);
    fThumb->MoveTo (r.left, r.top);
}

void CSliderControlEditor::GetCenter (Point* center)
{
    // Worked out from the value, so it needs no thumb view.
    Rect r {};
    GetThumbRect (&r);
    center->v = s16 ((r.top + r.bottom) / 2);
    center->h = s16 ((r.left + r.right) / 2);
}

//==============================================================================
void CSliderControlEditor::PaintBackground (const Rect& area)
{
    // Only a slider that is itself the root fills its background; inside a parent it paints
    // nothing here.
    if (GetParent() != nullptr)
        return;

    Colour saved {};
    HostExt::GetBackColour (&saved);
    HostExt::SetBackColour (&kRootBackground);
    BeginBackgroundPattern();
    HostExt::EraseRect (&area);
    EndBackgroundPattern();
    HostExt::SetBackColour (&saved);
}

void CSliderControlEditor::PaintContent (const Rect& area)
{
    const auto& f = GetFrameRect();
    const int hw = (f.right - f.left) / 2, hh = (f.bottom - f.top) / 2;
    auto paint = area;
    int left = 0, top = 0, right = 0, bottom = 0;

    if (hw < hh)
    {
        // The groove is 2 wide along the middle and stops 2 short of each end: in a frame 20 wide
        // starting at 0 it runs from 9 to 11.
        left = f.left - 1 + hw;
        right = left + 2;
        top = f.top + 2;
        bottom = f.bottom - 2;
        // The area is widened by one at both ends for the background fill only; the groove keeps
        // its own limits.
        paint.top = s16 (paint.top - 1);
        paint.bottom = s16 (paint.bottom + 1);
    }
    else
    {
        top = f.top - 1 + hh;
        bottom = top + 2;
        left = f.left + 2;
        right = f.right - 2;
        paint.left = s16 (paint.left - 1);
        paint.right = s16 (paint.right + 1);
    }

    HostExt::PenNormal();
    HostExt::ForeColor (HostExt::kBlackColour);
    PaintBackground (paint);

    Colour saved {};
    HostExt::GetForeColour (&saved);
    HostExt::SetForeColour (&kGrooveShadow);
    // Dark on the left and top, light on the right and bottom, which makes the groove look sunken.
    line (left, bottom - 1, left, top, right - 1, top);
    HostExt::SetForeColour (&kGrooveLight);
    line (right, top, right, bottom - 1, left, bottom - 1);
    HostExt::SetForeColour (&saved);
}

void CSliderControlEditor::SubViewRemoved (CPlugInView* gone)
{
    // Clearing the pointer stops later updates and the end of a running drag from touching a thumb
    // that has left.
    if (gone->Contains (fThumb))
        fThumb = nullptr;
}

//==============================================================================
void CSliderControlEditor::TrackClick (const EventRecord* event, bool simulated)
{
    Rect visible {};
    GetVisibleRect (&visible);
    const auto start = event->where;
    const auto startValue = GetValue();

    // A click beside the thumb, or without one, is left to the base view's tracking.
    if (fThumb == nullptr || ! HostExt::PtInRect (start, &fThumb->GetFrameRect()))
    {
        CPlugInView::TrackClick (event, simulated);
        return;
    }

    const auto& f = GetFrameRect();
    const auto& t = fThumb->GetFrameRect();
    const bool vertical = f.bottom - f.top > f.right - f.left;
    // The mouse distance that covers the whole range. The thumb's rect is read only before the
    // loop, as the thumb may go away during the drag.
    int32_t travel = vertical ? (f.bottom - f.top) - (t.bottom - t.top) : (f.right - f.left) - (t.right - t.left);

    if ((event->modifiers & kCommandKey) != 0)
        travel *= GetFineFactor();

    // The start value as a position on the travel. With 85 pixels, position 40 and 10 pixels of
    // movement give 50 of 85; with the command key it is 240 and 250 of 510, a sixth of the
    // change.
    const auto p0 = ControlValueToLong (startValue, 0, travel);
    auto last = startValue;

    // The thumb looks pressed while it is dragged; it may leave the slider meanwhile
    // (the host runs between the steps), so the end asks for it again.
    struct ThumbPressed
    {
        CSliderControlEditor& slider;

        // Uses fThumb unchecked, so it must come after the test at the top of TrackClick.
        explicit ThumbPressed (CSliderControlEditor& s) : slider (s)   { slider.fThumb->SetPressed (true); }

        ~ThumbPressed()
        {
            try
            {
                if (slider.fThumb != nullptr)
                    slider.fThumb->SetPressed (false);
            }
            catch (...) {}
        }
    };

    const ThumbPressed pressed (*this);

    while (HostExt::StillDown())
    {
        Point m {};
        HostExt::GetMouse (&m);

        // A simulated click stops when the mouse is on a hidden part of the slider, but goes on
        // while it is outside the frame.
        if (simulated && ! HostExt::PtInRect (m, &visible) && HostExt::PtInRect (m, &f))
            break;

        // Rows grow downwards, so the vertical difference is taken the other way round to make
        // moving up raise the value.
        auto d = vertical ? start.v - m.v : m.h - start.h;

        if (fReverse != 0)
            d = -d;

        // Always adds the whole distance to the start position, so rounding in single steps does
        // not build up.
        const auto next = LongToControlValue (p0 + d, 0, travel);

        // Only a changed value is set; passes without a change give the control view idle time
        // instead.
        if (next != last)
        {
            SetValue (next);
            last = next;
        }
        else if (auto* view = GetControlView())
        {
            view->Idle (0);
        }

        // Reads the value back, so the thumb shows what the control holds and not merely what the
        // mouse asked for.
        UpdateFromControl();
    }
}
