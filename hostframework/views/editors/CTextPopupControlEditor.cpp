/*
 * Draws a control's current step as text on a plate and, on a click, offers the steps in a pop-up
 * list that it measures, places, draws and scrolls itself. TrackClick starts the host's menu
 * tracking, which calls back through MenuProc; HandleMenuMessage then turns each message into a
 * call on this object. Items count from 1 and steps from 0, with item 0 meaning none. Measuring
 * sets fItemHeight and placing fills fLayout, and drawing, hit testing and scrolling depend on
 * both, so those two come first.
 */
#include "views/editors/CTextPopupControlEditor.h"

#include "views/controls/CControlView.h"
#include "views/editors/AtScopeEnd.h"
#include "views/controls/ColourScope.h"
#include "views/editors/PopupMenuSession.h"
#include "views/editors/PressedScope.h"
#include "views/editors/TextSettingsScope.h"

#include "util/ErrorChecks.h"

#include <algorithm>
#include <new>

namespace
{
    using Rect = HostExt::Rect;
    using Colour = HostExt::RGBColour;

    /** The longest text an item asks for. */
    constexpr int32_t kMaxItemText = 255;

    /** Room around an item's text: 3 on each side in a row, 14 in the measured width. */
    constexpr int16_t kTextMargin = 3;
    constexpr int16_t kMeasureMargin = 14;
    constexpr int16_t kRowPadding = 4;

    /** How far right of the click the list opens, and its border. */
    constexpr int16_t kListOffset = 10;
    constexpr int16_t kListBorder = 2;

    /** The most entries a list holds: their rows must stay within 16-bit coordinates. */
    constexpr int32_t kMaxItems = 1024;

    constexpr int16_t kTextModeOr = 1;
    constexpr int16_t kBoldFace = 1;

    constexpr Colour kBlack { 0, 0, 0 };

    bool meets (const Rect& a, const Rect& b)
    {
        Rect common {};
        return HostExt::SectRect (&a, &b, &common);
    }

    // The sum is formed in int and then cut to 16 bits, so callers must keep it within coordinate
    // range. The cast also allows the result inside a braced Rect, where an int would be refused
    // as narrowing.
    int16_t add (int a, int b)
    {
        return static_cast<int16_t> (a + b);
    }
}

//==============================================================================
CTextPopupControlEditor::CTextPopupControlEditor() = default;

CTextPopupControlEditor::~CTextPopupControlEditor() = default;

CCustomView* CTextPopupControlEditor::Create()
{
    return new (std::nothrow) CTextPopupControlEditor();
}

int32_t CTextPopupControlEditor::Initialize()
{
    const auto result = CPlugInView::Initialize();
    // The menu keeps this object as its owner, which is how the static MenuProc finds its way
    // back.
    fMenu.Create (&MenuProc, kMenuId, this);
    return result;
}

//==============================================================================
void CTextPopupControlEditor::GetItemText (int16_t item, unsigned char* text, int32_t maxLength)
{
    // Clearing the length byte first gives an empty text when there is no control view.
    text[0] = 0;

    if (auto* view = GetControlView())
        view->GetValueString (StepToValue (item - 1), text, maxLength);

    // The length byte is held to what was asked for, whatever the control left there: a 9 after a
    // request for 5 becomes 5. DrawItem's shortening loop depends on this to end.
    text[0] = static_cast<unsigned char> (std::clamp (int32_t (text[0]), 0, std::max (maxLength, 0)));
}

void CTextPopupControlEditor::GetContentRect (Rect* content)
{
    *content = GetFrameRect();
    HostExt::InsetRect (content, 1, 1);
    // The bottom gives up one more pixel than the other sides: a frame from 0 to 20 has content
    // from 1 to 18.
    content->bottom = add (content->bottom, -1);
}

void CTextPopupControlEditor::GetTextColor (Colour* colour)
{
    GetForeColor (colour);
}

void CTextPopupControlEditor::PaintContent (const Rect& area)
{
    const ColourScope colours;
    PaintPlate (area);

    Rect r {};
    GetContentRect (&r);
    r.left = add (r.left, fLeftInset);
    r.right = add (r.right, -fRightInset);
    r.top = add (r.top, fVerticalOffset);
    r.bottom = add (r.bottom, fVerticalOffset);

    // Rect's order is top, left, bottom, right. Opposite edges move by the same amount, so the
    // text shifts without changing its room.
    if (IsPressed())
        r = { add (r.top, fPressedShiftV), add (r.left, fPressedShiftH), add (r.bottom, fPressedShiftV), add (r.right, fPressedShiftH) };

    Colour text {};
    GetTextColor (&text);
    HostExt::SetForeColour (&text);
    DrawItem (static_cast<int16_t> (GetStep() + 1), r, true);
}

void CTextPopupControlEditor::UpdateFromControl()
{
    if (fShownStep != GetStep())
        Invalidate (&GetFrameRect());

    fShownStep = static_cast<int16_t> (GetStep());
}

void CTextPopupControlEditor::Redraw()
{
    // Compares without storing; only UpdateFromControl moves fShownStep on.
    if (fShownStep != GetStep())
        InvalidateFrame();
}

//==============================================================================
void CTextPopupControlEditor::DrawItem (int16_t item, const Rect& r, bool inBox)
{
    const TextSettingsScope saved;
    // In the list, bold marks the current entry: with fShownStep 2, item 3 is bold. The box uses
    // the configured style instead.
    const HostExt::TextSettings settings { fTextFont, fTextSize, static_cast<int16_t> (inBox ? fTextStyle : item == fShownStep + 1 ? kBoldFace : 0),
                                           kTextModeOr };
    HostExt::SetTextSettings (&settings);

    const int available = r.right - r.left - 2 * kTextMargin;
    unsigned char text[256] {};
    GetItemText (item, text, kMaxItemText);
    int width = HostExt::StringWidth (text);

    // Text that is too wide is requested again one character shorter, so the control decides how
    // to abbreviate it. Each round has a smaller limit, and the loop stops at one character even
    // if that is still too wide.
    while (width > available && text[0] > 1)
    {
        GetItemText (item, text, text[0] - 1);
        width = HostExt::StringWidth (text);
    }

    int x = r.left + kTextMargin;

    // List rows are cleared to the back colour and start at the left margin; alignment applies to
    // the box only. With 60 pixels available and a text of 40, right alignment adds 20 and
    // centring 10.
    if (! inBox)
        HostExt::EraseRect (&r);
    else if (fAlignment == kAlignRight)
        x += available - width;
    else if (fAlignment != kAlignLeft)
        x += (available - width) / 2;

    HostExt::FontInfo metrics {};
    HostExt::GetFontInfo (&metrics);
    // The baseline leaves the descent and one pixel below it: a bottom of 20 and a descent of 3
    // put it at 16.
    HostExt::MoveTo (static_cast<int16_t> (x), add (r.bottom, -1 - metrics.descent));
    HostExt::DrawString (text);
}

void CTextPopupControlEditor::DrawItemHighlighted (int16_t item, const Rect& r, bool)
{
    const ColourScope colours;
    // Swapping the two colours is enough for the highlight, because DrawItem erases the row with
    // the back colour before it writes the text.
    HostExt::SetForeColour (&colours.GetBack());
    HostExt::SetBackColour (&colours.GetFore());
    DrawItem (item, r, false);
}

void CTextPopupControlEditor::MeasureItem (int16_t item, int16_t* width, int16_t* height)
{
    // The height comes from the font set in the port at this moment, so the list's font must
    // already be in place.
    HostExt::FontInfo metrics {};
    HostExt::GetFontInfo (&metrics);
    *height = add (metrics.ascent + metrics.descent, kRowPadding);

    unsigned char text[256] {};
    GetItemText (item, text, kMaxItemText);
    const TextSettingsScope saved;
    auto bold = saved.GetSaved();
    // Widths are taken in bold, since whichever entry is current is drawn bold and must still fit.
    bold.face = kBoldFace;
    HostExt::SetTextSettings (&bold);
    *width = add (HostExt::StringWidth (text), kMeasureMargin);
}

void CTextPopupControlEditor::GetMenuSize (Point* size)
{
    *size = {};

    // The widest item sets the width and the heights add up: three rows of 15 give 45. Without
    // steps the loop is skipped, and fItemHeight keeps its earlier value.
    for (auto item = static_cast<int16_t> (std::min (GetNumSteps(), kMaxItems)); item >= 1; --item)
    {
        int16_t width = 0;
        MeasureItem (item, &width, &fItemHeight);
        size->h = std::max (size->h, width);
        size->v = add (size->v, fItemHeight);
    }
}

void CTextPopupControlEditor::GetMenuRect (Rect* items, Point where, uint16_t* arrows)
{
    Point size {};
    // Must come first, because it sets the fItemHeight used for the top edge.
    GetMenuSize (&size);
    const auto current = std::clamp (GetStep(), 0, kMaxItems - 1);
    // Puts the current entry under the mouse, two thirds of the way down its row. For step 2 and
    // rows of 15 the list starts 30 + 10 = 40 above the click, so that row starts 10 above it.
    items->top = add (where.v, -(current * fItemHeight + (2 * fItemHeight) / 3));
    items->left = add (where.h, kListOffset);
    items->right = add (items->left, kListBorder + size.h);
    items->bottom = add (items->top, size.v);
    *arrows = PopupMenuLayout::kArrowDown | PopupMenuLayout::kArrowUp;
}

//==============================================================================
void CTextPopupControlEditor::MenuProc (int16_t message, HostExt::MenuHandle menu, Rect* menuRect, Point hitPoint,
                                        HostExt::MenuTrackingData* result)
{
    // Nothing may unwind into the host's menu code, which called this.
    try
    {
        if (auto* owner = static_cast<CTextPopupControlEditor*> (EditorMenu::GetOwner (menu)))
            owner->HandleMenuMessage (message, menuRect, hitPoint, result);
    }
    catch (...) {}
}

void CTextPopupControlEditor::HandleMenuMessage (int16_t message, Rect* menuRect, Point hitPoint, HostExt::MenuTrackingData* result)
{
    const bool hasRect = menuRect != nullptr;
    const bool hasResult = result != nullptr;

    switch (message)
    {
        case HostExt::kMenuDrawMsg:
            if (hasRect)
                DrawMenu (*menuRect);
            break;

        case HostExt::kMenuChooseMsg:
            // The incoming itemSelected is the previously lit row; the new choice replaces it.
            if (hasResult)
                result->itemSelected = ChooseItem (hitPoint, result->itemSelected, true);
            break;

        case HostExt::kMenuSizeMsg:
        {
            Point size {};
            GetMenuSize (&size);
            // The host reads the size from the menu itself, so the result is stored there.
            HostExt::SetMenuWidth (fMenu.GetMenu(), size.h);
            HostExt::SetMenuHeight (fMenu.GetMenu(), size.v);
            break;
        }

        case HostExt::kMenuPopUpMsg:
            if (hasRect)
            {
                // The host hands the point over with h and v swapped.
                *menuRect = {};
                // Point takes v first, so this initialiser undoes the swap.
                PlaceMenu (menuRect, { hitPoint.h, hitPoint.v });
            }
            break;

        case HostExt::kMenuStyleQueryMsg:
            if (hasResult)
                result->itemSelected = HostExt::kMenuStyleAware;
            break;

        case HostExt::kMenuFindItemMsg:
            // Nothing is highlighted here; that waits for kMenuHiliteItemMsg.
            if (hasResult)
                result->itemSelected = result->itemUnderMouse = ChooseItem (hitPoint, result->itemSelected, false);
            break;

        case HostExt::kMenuHiliteItemMsg:
            // itemSelected is the row to restore and itemUnderMouse the row to light.
            if (hasResult)
                HighlightItem (result->itemSelected, result->itemUnderMouse);
            break;

        default:
            break;
    }
}

// Besides answering the caller, this keeps fScreen current, which AutoScroll uses to stretch its
// zone.
bool CTextPopupControlEditor::FindScreen (Point where, Rect* screen)
{
    // The screen is kept while the clicks stay on it.
    if (HostExt::EmptyRect (&fScreen) || ! HostExt::PtInRect (where, &fScreen))
        if (! PopupMenuLayout::FindScreen (where, &fScreen))
            return false;

    *screen = fScreen;
    return true;
}

void CTextPopupControlEditor::PlaceMenu (Rect* frame, Point where)
{
    Rect items {};
    uint16_t arrows = 0;
    GetMenuRect (&items, where, &arrows);

    Rect screen {};
    // A throw here ends in MenuProc's catch, and the host is left with the empty rectangle set
    // before the call.
    ThrowIfFalse (FindScreen (where, &screen) ? 1 : 0);

    fLayout.PlaceList (items, screen, where);
    *frame = fLayout.frame;
}

Rect CTextPopupControlEditor::GetRow (int16_t item) const
{
    // Rows hang from the top of the item list, which may lie outside the visible part once
    // scrolled. With a top of 100 and rows of 15, item 3 runs from 130 to 145.
    const auto top = add (fLayout.items.top, (item - 1) * fItemHeight);
    return { top, fLayout.items.left, add (top, fItemHeight), fLayout.items.right };
}

bool CTextPopupControlEditor::IsRowVisible (const Rect& row) const
{
    // The whole row has to be inside. DrawMenu is less strict and also draws rows that are only
    // partly in view.
    const auto& visible = fLayout.visible;
    return row.top >= visible.top && row.bottom <= visible.bottom && row.left >= visible.left && row.right <= visible.right;
}

int16_t CTextPopupControlEditor::ItemAt (Point where) const
{
    // The height test guards the division below until the items have been measured.
    if (fItemHeight <= 0 || ! HostExt::PtInRect (where, &fLayout.items))
        return 0;

    // The reverse of GetRow: with a top of 100 and rows of 15, a point at 132 gives 32 / 15 = 2,
    // hence item 3.
    return static_cast<int16_t> ((where.v - fLayout.items.top) / fItemHeight + 1);
}

void CTextPopupControlEditor::DrawMenu (const Rect& update)
{
    HostExt::GrafPtr port = nullptr;
    HostExt::GetPort (&port);

    if (port != nullptr)
    {
        // Reported again at each draw, since scrolling also ends in DrawMenu and the layout may
        // have moved.
        const auto covered = fLayout.GetCoveredArea();
        SetCoveredRect (port, &covered);
    }

    const ColourScope colours;
    HostExt::SetBackColour (&kMenuBackColour);
    // The arrows are drawn before the clip is narrowed to the visible rows, so that it does not
    // apply to them.
    fLayout.DrawArrows (update);

    // The menu's region holds the old clip until the scope ends, so nothing called in between may
    // use that region.
    HostExt::GetClip (fMenu.GetRegion());
    const AtScopeEnd restoreClip ([this] { HostExt::SetClip (fMenu.GetRegion()); });
    Rect clip {};
    HostExt::SectRect (&update, &fLayout.visible, &clip);
    HostExt::ClipRect (&clip);
    HostExt::SetForeColour (&kBlack);
    const auto count = static_cast<int16_t> (std::min (GetNumSteps(), kMaxItems));

    for (int16_t item = 1; item <= count; ++item)
    {
        const auto row = GetRow (item);

        if (meets (row, fLayout.visible))
            DrawItem (item, row, false);
    }
}

void CTextPopupControlEditor::DrawRows (int16_t previous, int16_t item, bool redrawPrevious)
{
    const ColourScope colours;
    HostExt::SetForeColour (&kBlack);
    HostExt::SetBackColour (&kMenuBackColour);

    // After a scroll the caller passes false: DrawMenu has just drawn the rows plain at their new
    // places, so the old highlight is already gone.
    if (previous != 0 && redrawPrevious && IsRowVisible (GetRow (previous)))
        DrawItem (previous, GetRow (previous), false);

    if (item != 0)
        DrawItemHighlighted (item, GetRow (item), true);
}

int16_t CTextPopupControlEditor::ChooseItem (Point where, int16_t previous, bool drawRows)
{
    // Scrolling is tried first because it moves the rows under the mouse; a call that scrolled
    // reports no item. The flag is kept for the HighlightItem call that may follow.
    fLastFindScrolled = AutoScroll (where);
    auto item = fLastFindScrolled ? int16_t (0) : ItemAt (where);

    // An entry partly hidden under an arrow strip cannot be chosen.
    if (item != 0 && ! IsRowVisible (GetRow (item)))
        item = 0;

    if (drawRows && item != previous)
        DrawRows (previous, item, true);

    // The host's menu tracking does not return until the mouse is released, so the control gets
    // its idle calls from here meanwhile.
    if (auto* view = GetControlView())
        view->Idle (0);

    return item;
}

void CTextPopupControlEditor::HighlightItem (int16_t previous, int16_t item)
{
    DrawRows (previous, item, ! fLastFindScrolled);
}

bool CTextPopupControlEditor::AutoScroll (Point where)
{
    const auto& frame = fLayout.frame;
    const auto arrows = fLayout.arrows;
    auto zone = frame;

    // The zone grows from the list's frame towards the screen edge, so scrolling can go on with
    // the mouse beyond the list. Upwards this needs a frame at least as tall as it is wide: 200 by
    // 80 qualifies, 60 by 80 does not.
    if ((arrows & PopupMenuLayout::kArrowUp) != 0 && frame.bottom - frame.top >= frame.right - frame.left)
        zone.top = fScreen.top;

    const bool extendsDown = (arrows & PopupMenuLayout::kArrowDown) != 0;

    if (extendsDown)
        zone.bottom = fScreen.bottom;

    // A list that extends down does not extend its zone to the left as well.
    if ((arrows & PopupMenuLayout::kArrowLeft) != 0 && ! extendsDown)
        zone.left = fScreen.left;

    if ((arrows & PopupMenuLayout::kArrowRight) != 0)
        zone.right = fScreen.right;

    int16_t dh = 0;
    int16_t dv = 0;
    bool pause = true;

    if (! fLayout.GetScrollStep (where, zone, &dh, &dv, &pause))
        return false;

    ScrollBy (dh, dv, pause);
    return true;
}

void CTextPopupControlEditor::ScrollBy (int16_t dh, int16_t dv, bool pause)
{
    Rect exposed {};
    // This borrows the menu's region as well, and has finished with it before DrawMenu stores the
    // clip there.
    fLayout.ScrollItems (dh, dv, fMenu.GetRegion(), &exposed);
    // The whole frame is repainted, arrows included, not just the exposed strip.
    DrawMenu (fLayout.frame);

    if (pause)
        HostExt::Delay (kScrollPause, nullptr);
}

//==============================================================================
void CTextPopupControlEditor::TrackClick (const EventRecord* event, bool simulated)
{
    if (simulated)
    {
        CPlugInView::TrackClick (event, simulated);
        return;
    }

    // If the button is already up, there is no press left for the menu to track.
    if (! HostExt::StillDown() || fMenu.GetMenu() == nullptr)
        return;

    Point where = event->where;
    // Screens and pop-up menus are placed in global coordinates, while the event's point is local
    // to the port.
    HostExt::LocalToGlobal (&where);

    // A click that no screen holds has nowhere to show a menu.
    Rect screen {};

    if (! FindScreen (where, &screen))
        return;

    // The cover ends last: the views it kept from drawing are then redrawn.
    const AtScopeEnd endCover ([] { SetCoveredRect (nullptr, nullptr); });
    // Declared after the cover guard, so the pressed look is released before the cover ends.
    const PressedScope pressed (this);
    int32_t chosen = 0;
    {
        // The inner block ends the session before the choice is applied with SetStep.
        const PopupMenuSession session (fMenu.GetMenu(), kMenuId, fTextFont, fTextSize);
        // Makes the host send kMenuSizeMsg, which sets the menu's size and fItemHeight before the
        // list is placed.
        HostExt::CalcMenuSize (fMenu.GetMenu());
        chosen = HostExt::PopUpMenuSelect (fMenu.GetMenu(), where.v, where.h, static_cast<int16_t> (GetStep() + 1));
    }

    // The result carries the menu id in its high half and the item in its low half: 0x00050003
    // would be menu 5, item 3, which is step 2.
    const auto menuId = static_cast<int16_t> (static_cast<uint32_t> (chosen) >> 16);
    const auto item = static_cast<int16_t> (chosen & 0xFFFF);

    // Item 0 means nothing was chosen, and picking the current entry again does not set the step.
    if (menuId == kMenuId && item != 0 && item - 1 != GetStep())
        SetStep (item - 1);
}
