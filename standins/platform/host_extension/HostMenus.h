#pragma once

#include "host_extension/HostDrawing.h"

#include <cstdint>

//==============================================================================
/** Stand-in for the menu services of the host extension library: custom menus
    whose drawing procedure the caller supplies, the pop-up select that runs such a
    menu, the menu font, and the host's wait.

    The pop-up select follows the scripted mouse of the drawing stand-in: it asks the
    procedure for its drawing style, its placement and its drawing, then, for each
    step of the script while the button is held, for the item under the mouse. It
    makes a port of the whole screen current while the menu is up (global and local
    coordinates agree there) and the caller's port current again afterwards.
*/
namespace HostExt
{
    struct Menu;
    using MenuHandle = Menu*;

    /** The messages the host sends a menu's drawing procedure. */
    enum MenuMessage : int16_t
    {
        kMenuDrawMsg        = 0,
        kMenuChooseMsg      = 1,
        kMenuSizeMsg        = 2,
        kMenuPopUpMsg       = 3,
        kMenuStyleQueryMsg  = 7,
        kMenuFindItemMsg    = 10,
        kMenuHiliteItemMsg  = 11
    };

    /** The answer to the drawing-style query of a procedure that draws in the host's style. */
    constexpr int16_t kMenuStyleAware = 0x7473;

    /** The result argument of the drawing procedure: choose reads the previous item
        from `itemSelected` and writes the new one there; find item writes both; the
        highlight message reads the previous item from `itemSelected` and the new
        one from `itemUnderMouse`; the pop-up placement finds the initial item in
        `itemSelected`; the style query answers in `itemSelected`.
    */
    struct MenuTrackingData
    {
        int16_t itemSelected;
        int16_t itemUnderMouse;
    };

    static_assert (sizeof (MenuTrackingData) == 4, "host menu tracking record");

    /** A menu's drawing procedure: the message, the menu, the menu's rect (the
        update rect to draw, or the placement to fill in), the mouse point (global;
        for the pop-up placement, the top-left point with h and v swapped) and the
        result.
    */
    using MenuDefProc = void (*) (int16_t message, MenuHandle menu, Rect* menuRect, Point hitPoint, MenuTrackingData* result);

    /** Makes a menu with this id drawn by `proc`; 0, or -108 with a null menu when
        the host has no memory for it.
    */
    int16_t CreateCustomMenu (MenuDefProc proc, int16_t id, MenuHandle* menu);
    void DisposeMenu (MenuHandle menu);

    /** The menu's reference value: any pointer its owner keeps there. Reading the
        value of a menu the host does not know answers -5623 and null.
    */
    void SetMenuRefCon (MenuHandle menu, void* value);
    int16_t GetMenuRefCon (MenuHandle menu, void** value);

    /** Puts the menu into the menu list; `beforeId` -1 makes it a pop-up menu. */
    void InsertMenu (MenuHandle menu, int16_t beforeId);

    /** Takes the menu with this id out of the menu list. */
    void DeleteMenu (int16_t id);

    /** Asks the menu's procedure for its size. */
    void CalcMenuSize (MenuHandle menu);
    void SetMenuWidth (MenuHandle menu, int16_t width);
    void SetMenuHeight (MenuHandle menu, int16_t height);

    /** Runs the pop-up menu with its top-left near (top, left) and the initial item
        under the mouse; answers the menu id in the high half and the chosen item
        in the low half, 0 when nothing was chosen or the menu is not in the list.
    */
    int32_t PopUpMenuSelect (MenuHandle menu, int16_t top, int16_t left, int16_t initialItem);

    /** The font and size menus are drawn with; the new ones take effect on
        ApplyMenuFont (-1).
    */
    int16_t GetMenuFont();
    int16_t GetMenuFontSize();
    void SetMenuFont (int16_t font);
    void SetMenuFontSize (int16_t size);
    void ApplyMenuFont (int16_t which);

    /** Waits `ticks` sixtieths of a second; `finalTicks` (may be null) gets the tick count after. */
    void Delay (int32_t ticks, uint32_t* finalTicks);
}
