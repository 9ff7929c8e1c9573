#pragma once

#include "views/editors/CControlEditor.h"
#include "views/editors/EditorMenu.h"
#include "views/editors/PopupMenuLayout.h"

#include "host_extension/HostMenus.h"

#include <cstdint>
#include <string>

//==============================================================================
/** Shows a stepped control's current value as text in a box and, on a click,
    opens a pop-up menu of the text of every step; choosing an entry sets the
    control to that step. Items are numbered from 1: item i stands for step i - 1.

    The editor draws the menu itself (the host calls its drawing procedure with
    one message at a time): it measures, places, draws, highlights and scrolls the
    entries, so that a list longer than the screen scrolls inside it under arrow
    strips. While the menu is up, views of the plug-in window do not draw over it
    and are redrawn when it goes.

    A click on no screen opens no menu; nothing that fails while the menu is up
    reaches the host, which called the procedure.
*/
class CTextPopupControlEditor : public CControlEditor
{
public:
    /** The id of the editor's menu. */
    static constexpr int16_t kMenuId = 1000;

    /** The text settings of the box and the menu. */
    static constexpr int16_t kTextFont = 3;
    static constexpr int16_t kTextSize = 9;

    /** The menu's background. */
    static constexpr Colour kMenuBackColour { 0xF5F5, 0xF7F7, 0xFBFB };

    /** Alignment of the value in the box: anything else centres it. */
    static constexpr int32_t kAlignRight = 1;
    static constexpr int32_t kAlignLeft = 2;

    /** How long a scroll step pauses on an arrow strip, in ticks. */
    static constexpr int32_t kScrollPause = 10;

    CTextPopupControlEditor();
    ~CTextPopupControlEditor() override;

    static CCustomView* Create();

    /** Makes the clip region and the menu; -7053 when the host has no memory for either. */
    int32_t Initialize() override;

    //==============================================================================
    /** The text of an item, at most `maxLength` characters (length-prefixed, 256
        bytes); empty without a control view.
    */
    void GetItemText (int16_t item, unsigned char* text, int32_t maxLength);

    virtual void GetContentRect (Rect* content);
    virtual void GetTextColor (Colour* colour);

    /** Draws an item's text in `r`, shortened until it fits: in the box as the
        alignment says, in the menu on an erased row, the shown step in bold.
    */
    virtual void DrawItem (int16_t item, const Rect& r, bool inBox);
    virtual void GetMenuSize (Point* size);

    /** The list with the current entry under `where` (global). */
    virtual void GetMenuRect (Rect* items, Point where, uint16_t* arrows);
    virtual void DrawItemHighlighted (int16_t item, const Rect& r, bool flag);
    virtual void MeasureItem (int16_t item, int16_t* width, int16_t* height);

    /** Scrolls one step when `where` lies beyond the visible entries, on the side of
        an arrow strip; false when nothing scrolled.
    */
    virtual bool AutoScroll (Point where);
    virtual void ScrollBy (int16_t dh, int16_t dv, bool pause);

    //==============================================================================
    void PaintContent (const Rect& area) override;
    void UpdateFromControl() override;
    void Redraw() override;
    void TrackClick (const EventRecord* event, bool simulated) override;

    //==============================================================================
    /** The menu's drawing procedure, as the host calls it. */
    static void MenuProc (int16_t message, HostExt::MenuHandle menu, Rect* menuRect, Point hitPoint, HostExt::MenuTrackingData* result);

    /** Where the menu lies since its last placement. */
    const PopupMenuLayout& GetLayout() const noexcept  { return fLayout; }
    HostExt::MenuHandle GetMenu() const noexcept       { return fMenu.GetMenu(); }

protected:
    /** Each message of the drawing procedure. */
    void HandleMenuMessage (int16_t message, Rect* menuRect, Point hitPoint, HostExt::MenuTrackingData* result);
    void DrawMenu (const Rect& update);
    void PlaceMenu (Rect* frame, Point where);
    int16_t ChooseItem (Point where, int16_t previous, bool drawRows);
    void HighlightItem (int16_t previous, int16_t item);

private:
    Rect GetRow (int16_t item) const;
    bool IsRowVisible (const Rect& row) const;
    int16_t ItemAt (Point where) const;
    void DrawRows (int16_t previous, int16_t item, bool redrawPrevious);
    bool FindScreen (Point where, Rect* screen);

    int16_t fShownStep = -1;
    int16_t fTextFont = kTextFont;
    int16_t fTextSize = kTextSize;
    int16_t fTextStyle = 0;
    int32_t fAlignment = 0;
    int32_t fLeftInset = 0;
    int32_t fRightInset = 0;
    int32_t fVerticalOffset = 0;
    int32_t fPressedShiftH = 0;
    int32_t fPressedShiftV = 0;
    int16_t fItemHeight = 0;
    PopupMenuLayout fLayout;
    Rect fScreen {};
    EditorMenu fMenu;
    bool fLastFindScrolled = false;
};
