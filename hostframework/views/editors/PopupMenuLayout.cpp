/*
 * Works out how a pop-up lies on its screen and how it scrolls there. Three rectangles carry the
 * state: `items` is the whole content and may run past the screen, `frame` is what the pop-up
 * takes up, and `visible` is the frame less a strip along each side where content is hidden.
 * PlaceList or PlaceView has to set them first; then GetScrollStep proposes a shift and
 * ScrollItems carries it out. Both placing and scrolling end in UpdateArrows, which derives the
 * strips and `visible` anew.
 */
#include "views/editors/PopupMenuLayout.h"

#include "host_extension/HostScreens.h"
#include "host_extension/HostPolygons.h"

#include <algorithm>

namespace
{
    using Rect = HostExt::Rect;

    constexpr int16_t kScrollStep = 16;
    constexpr int16_t kArrowTip = 3;
    constexpr int16_t kArrowDepth = 6;

    int16_t add (int a, int b)
    {
        return static_cast<int16_t> (a + b);
    }

    void offset (Rect& r, int dh, int dv)
    {
        r = { add (r.top, dv), add (r.left, dh), add (r.bottom, dv), add (r.right, dh) };
    }

    /** Moves `r` along one axis by its overlap at the area's start edge, then by its overlap at the end edge. */
    void moveInsideHorizontally (Rect& r, const Rect& area)
    {
        if (r.left < area.left)
            offset (r, area.left - r.left, 0);

        if (r.right > area.right)
            offset (r, area.right - r.right, 0);
    }

    void moveInsideVertically (Rect& r, const Rect& area)
    {
        if (r.top < area.top)
            offset (r, 0, area.top - r.top);

        if (r.bottom > area.bottom)
            offset (r, 0, area.bottom - r.bottom);
    }

    Rect insetByMargin (Rect screen)
    {
        HostExt::InsetRect (&screen, PopupMenuLayout::kScreenMargin, PopupMenuLayout::kScreenMargin);
        return screen;
    }

    /** The frame shows the items where they lie on the area. Items that miss it are
        moved onto it first, their top-left corner on it when they are larger.
    */
    Rect showOnArea (Rect& items, const Rect& area)
    {
        Rect frame {};

        if (! HostExt::SectRect (&items, &area, &frame))
        {
            // With an area from 0 to 600, items at 700 to 1000 shift by -400 to 300 to 600. Items
            // at 700 to 1500 first go to -200 to 600, and the second shift brings their start back
            // to 0.
            offset (items, std::min (0, area.right - items.right), std::min (0, area.bottom - items.bottom));
            offset (items, std::max (0, area.left - items.left), std::max (0, area.top - items.top));
            HostExt::SectRect (&items, &area, &frame);
        }

        return frame;
    }

    int height (const Rect& r) { return r.bottom - r.top; }
    int width (const Rect& r)  { return r.right - r.left; }
}

bool PopupMenuLayout::FindScreen (Point where, Rect* screen)
{
    auto* device = HostExt::GetDeviceAt (where);

    if (device == nullptr)
        return false;

    HostExt::GetDeviceBounds (device, screen);
    return true;
}

void PopupMenuLayout::FitInside (Rect& r, const Rect& area)
{
    // A rectangle that is too wide is not moved at all, not even vertically; one that is only too
    // high is still moved sideways. Along an axis where it is too large, the move would leave its
    // start outside the area.
    if (width (r) > width (area))
        return;

    moveInsideHorizontally (r, area);

    if (height (r) <= height (area))
        moveInsideVertically (r, area);
}

void PopupMenuLayout::PlaceList (const Rect& placed, const Rect& screen, Point where)
{
    const auto area = insetByMargin (screen);
    items = placed;
    FitInside (items, area);
    frame = showOnArea (items, area);

    // Near the bottom of the screen (its lowest quarter, measured from the screen's
    // own top, wherever the screen lies) a list that runs on below it opens upwards
    // as well.
    const auto below = area.bottom - frame.top;

    // FitInside has already brought a fitting list wholly onto the area, so `below` falls short
    // only for a list too high or too wide for it. With screen.top 0, area.bottom 600 and a
    // 900-high list starting at 500, `below` is 100; 400 < 600 and 100 < 900, so the list and the
    // frame's top rise by a quarter of the area's height.
    if (below * 4 < area.bottom - screen.top && below < height (items))
    {
        const auto rise = std::min (height (items), height (area) / 4);
        offset (items, 0, -rise);
        frame.top = add (frame.top, -rise);
        frame.bottom = std::min (frame.bottom, area.bottom);
    }

    // A list cut off at one side gets its full width back towards the other; the SectRect below
    // trims what then passes the area.
    if (frame.left > area.left)
        frame.left = add (frame.right, -width (items));
    else if (frame.right < area.right)
        frame.right = add (frame.left, width (items));

    HostExt::SectRect (&frame, &area, &frame);

    // A click beyond the frame's bottom brings the list up to it.
    if (! HostExt::PtInRect (where, &frame))
    {
        // PtInRect counts the bottom edge as outside, so a click exactly on it gives 0 here. A
        // click higher up but outside the frame gives a negative value and moves nothing.
        const auto beyond = where.v - frame.bottom;

        if (beyond > 0)
        {
            offset (items, 0, -(beyond + kStripSize));

            if (frame.top - beyond - kStripSize >= area.top)
                offset (frame, 0, -(beyond + kStripSize));
        }
        else if (beyond == 0)
        {
            offset (items, 0, kStripSize);

            if (frame.bottom + kStripSize <= area.bottom)
                offset (frame, 0, kStripSize);
        }
    }

    UpdateArrows();
}

void PopupMenuLayout::PlaceView (const Rect& placed, const Rect& screen)
{
    const auto area = insetByMargin (screen);
    items = placed;
    frame = showOnArea (items, area);

    // The items stay where they were asked for, and the frame grows the other way instead. On an
    // area from 0 to 600, items from 500 to 800 are first framed 500 to 600, then 300 to 600; the
    // down strip appears, and scrolling brings in the hidden 200.
    if (height (frame) < height (items))
    {
        if (area.top < frame.top)
            frame.top = add (frame.bottom, -height (items));
        else if (frame.bottom < area.bottom)
            frame.bottom = add (frame.top, height (items));
    }

    if (width (frame) < width (items))
    {
        if (area.left < frame.left)
            frame.left = add (frame.right, -width (items));
        else if (frame.right < area.right)
            frame.right = add (frame.left, width (items));
    }

    HostExt::SectRect (&frame, &area, &frame);
    UpdateArrows();
}

void PopupMenuLayout::UpdateArrows()
{
    // Starts afresh, as a scroll can take a strip away. Each test still sees the frame's own edge,
    // since the earlier ones move only other edges.
    visible = frame;
    arrows = 0;

    if (items.top < visible.top)
    {
        arrows |= kArrowUp;
        visible.top = add (visible.top, kStripSize);
    }

    if (visible.bottom < items.bottom)
    {
        arrows |= kArrowDown;
        visible.bottom = add (visible.bottom, -kStripSize);
    }

    if (items.left < visible.left)
    {
        arrows |= kArrowLeft;
        visible.left = add (visible.left, kStripSize);
    }

    if (visible.right < items.right)
    {
        arrows |= kArrowRight;
        visible.right = add (visible.right, -kStripSize);
    }
}

bool PopupMenuLayout::GetScrollStep (Point where, const Rect& zone, int16_t* dh, int16_t* dv, bool* pause) const
{
    *dh = 0;
    *dv = 0;
    *pause = true;

    if (! HostExt::PtInRect (where, &zone))
        return false;

    // The step is what is still hidden on that side, at most 16: with frame.top 100, items.top 40
    // gives 16, items.top 90 gives 10, and nothing hidden gives 0. The pause is kept within a
    // strip's width of the visible part and dropped further out.
    if (where.v < visible.top)
    {
        *dv = static_cast<int16_t> (std::clamp (frame.top - items.top, 0, int (kScrollStep)));
        *pause = *pause && where.v >= visible.top - kStripSize;
    }
    else if (where.v >= visible.bottom)
    {
        *dv = static_cast<int16_t> (std::clamp (frame.bottom - items.bottom, -int (kScrollStep), 0));
        *pause = *pause && where.v < visible.bottom + kStripSize;
    }

    // Tested apart from the vertical axis, so a corner can scroll both ways at once.
    if (where.h < visible.left)
    {
        *dh = static_cast<int16_t> (std::clamp (frame.left - items.left, 0, int (kScrollStep)));
        *pause = *pause && where.h >= visible.left - kStripSize;
    }
    else if (where.h >= visible.right)
    {
        *dh = static_cast<int16_t> (std::clamp (frame.right - items.right, -int (kScrollStep), 0));
        *pause = *pause && where.h < visible.right + kStripSize;
    }

    return *dh != 0 || *dv != 0;
}

bool PopupMenuLayout::ScrollItems (int16_t dh, int16_t dv, HostExt::RgnHandle region, Rect* exposed)
{
    const auto before = arrows;
    // The pixels move within the old visible part, before UpdateArrows changes it, and `exposed`
    // describes only that part. A true answer tells the caller that strips came or went and more
    // needs drawing.
    HostExt::ScrollRect (&visible, dh, dv, region);
    HostExt::GetRegionBounds (region, exposed);
    offset (items, dh, dv);
    UpdateArrows();
    return arrows != before;
}

PopupMenuLayout::Rect PopupMenuLayout::GetStrip (uint16_t arrow) const
{
    switch (arrow)
    {
        case kArrowUp:    return { frame.top, frame.left, add (frame.top, kStripSize), frame.right };
        case kArrowDown:  return { add (frame.bottom, -kStripSize), frame.left, frame.bottom, frame.right };
        case kArrowLeft:  return { frame.top, frame.left, frame.bottom, add (frame.left, kStripSize) };
        default:          return { frame.top, add (frame.right, -kStripSize), frame.bottom, frame.right };
    }
}

void PopupMenuLayout::DrawArrows (const Rect& update) const
{
    for (const auto arrow : { kArrowUp, kArrowDown, kArrowLeft, kArrowRight })
    {
        auto strip = GetStrip (arrow);
        Rect common {};

        // A strip that the update touches even in part is erased and drawn whole.
        if ((arrows & arrow) != 0 && HostExt::SectRect (&strip, &update, &common))
        {
            HostExt::EraseRect (&strip);
            DrawArrow (arrow);
        }
    }
}

void PopupMenuLayout::DrawArrow (uint16_t arrow) const
{
    const auto strip = GetStrip (arrow);
    const auto h = static_cast<int16_t> ((strip.left + strip.right) / 2);
    const auto v = static_cast<int16_t> ((strip.top + strip.bottom) / 2);
    const int16_t half = kStripSize / 2;
    auto* polygon = HostExt::OpenPoly();

    if (polygon == nullptr)
        return;

    // From the tip to one end of the base, across it, and back to the tip.
    switch (arrow)
    {
        // The tip lies 3 inside the outer edge and the base 6 deeper: for a strip whose top is
        // 100, the tip is at 103 and the base at 109, reaching half a strip's size to each side of
        // h.
        case kArrowUp:
            HostExt::MoveTo (h, add (strip.top, kArrowTip));
            HostExt::Line (half, kArrowDepth);
            HostExt::Line (-kStripSize, 0);
            HostExt::Line (half, -kArrowDepth);
            break;
        case kArrowDown:
            HostExt::MoveTo (h, add (strip.bottom, -kArrowTip));
            HostExt::Line (half, -kArrowDepth);
            HostExt::Line (-kStripSize, 0);
            HostExt::Line (half, kArrowDepth);
            break;
        case kArrowLeft:
            HostExt::MoveTo (add (strip.left, kArrowTip), v);
            HostExt::Line (kArrowDepth, -half);
            HostExt::Line (0, kStripSize);
            HostExt::Line (-kArrowDepth, -half);
            break;
        default:
            HostExt::MoveTo (add (strip.right, -kArrowTip), v);
            HostExt::Line (-kArrowDepth, -half);
            HostExt::Line (0, kStripSize);
            HostExt::Line (kArrowDepth, -half);
            break;
    }

    HostExt::ClosePoly();
    HostExt::FillPoly (polygon, HostExt::GetBlackPattern());
    HostExt::KillPoly (polygon);
}

PopupMenuLayout::Rect PopupMenuLayout::GetCoveredArea() const
{
    // A frame from 100 to 300 gives 99 to 302 on either axis.
    return { add (frame.top, -1), add (frame.left, -1), add (frame.bottom, 2), add (frame.right, 2) };
}
