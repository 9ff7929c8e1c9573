#pragma once

#include "host_extension/HostDrawing.h"

#include <cstdint>

//==============================================================================
/** Where a pop-up editor's menu lies on the screen: the rect of everything the
    menu holds (the items, which may reach beyond the screen), the frame the menu
    occupies on the screen, the part of the frame that shows items, and the arrow
    strips on the sides where items lie beyond the frame.

    The text pop-up places its list so that the current entry lies under the
    click; the view pop-up places its dialog as it comes. Both scroll the items
    under a fixed frame and draw the same arrow strips.
*/
class PopupMenuLayout
{
public:
    using Rect = HostExt::Rect;
    using Point = HostExt::Point;

    /** Arrow flags: a strip on that side of the frame. */
    static constexpr uint16_t kArrowDown = 1;
    static constexpr uint16_t kArrowUp = 2;
    static constexpr uint16_t kArrowRight = 4;
    static constexpr uint16_t kArrowLeft = 8;

    static constexpr int16_t kStripSize = 12;

    /** How far a menu keeps from the screen's edges. */
    static constexpr int16_t kScreenMargin = 5;

    /** The bounds of the screen that holds the point (global); false when none does. */
    static bool FindScreen (Point where, Rect* screen);

    /** Moves `r` inside `area`: horizontally only when it is not wider, and then
        vertically only when it is not taller; a rect wider than the area stays.
    */
    static void FitInside (Rect& r, const Rect& area);

    /** A list: `items` fitted into the screen (less its margin); the frame shows
        what lies on the screen, grown upwards near the screen's bottom, and moved so
        that the click point `where` lies in it where that is possible.
    */
    void PlaceList (const Rect& items, const Rect& screen, Point where);

    /** A dialog: the frame is the part of `items` on the screen (less its margin),
        or the items moved onto it when they miss it, then made as large as the
        items where the screen allows.
    */
    void PlaceView (const Rect& items, const Rect& screen);

    /** Visible area and arrow flags from the frame and the items. */
    void UpdateArrows();

    /** The scroll step toward `where` when it lies beyond the visible area inside
        `zone`: dv positive moves the items down (showing those above), at most 16
        pixels, never further than the items reach; false when there is nothing to
        scroll. `pause` is cleared when the point lies beyond an arrow strip.
    */
    bool GetScrollStep (Point where, const Rect& zone, int16_t* dh, int16_t* dv, bool* pause) const;

    /** Moves the items and the visible pixels by (dh, dv) in the current port;
        `region` receives what the move uncovered and `exposed` its bounds. True
        when the arrow strips changed.
    */
    bool ScrollItems (int16_t dh, int16_t dv, HostExt::RgnHandle region, Rect* exposed);

    /** The strip of one arrow flag inside the frame. */
    Rect GetStrip (uint16_t arrow) const;

    /** Erases each strip that meets `update` with the background colour of the
        current port and draws its black arrow, pointing outwards.
    */
    void DrawArrows (const Rect& update) const;

    /** The frame grown by 1 at the top and left and 2 at the bottom and right: what
        the menu's shadow covers.
    */
    Rect GetCoveredArea() const;

    Rect items {};
    Rect visible {};
    Rect frame {};
    uint16_t arrows = 0;

private:
    void DrawArrow (uint16_t arrow) const;
};
