#pragma once

#include "host_extension/HostMenus.h"
#include "host_extension/HostScreens.h"

#include <cstddef>
#include <vector>

//==============================================================================
/** What a test sets up for the menu, screen and shape stand-ins, and what it
    reads back. Their calls are written into the drawing stand-in's record
    (HostDrawingSimulation), each as its name and its arguments: the pop-up select
    as "PopUpMenuSelect id top left initial", each message to a drawing procedure
    as "menu message m", a wait as "Delay ticks".
*/
namespace HostMenusSimulation
{
    /** Forgets every menu and polygon; the menu font is 0 and its size 12 again,
        the screens one 1024 x 768 screen, and the pop-up select chooses by the
        choose message.
    */
    void Reset();

    /** The screens, in the order the device list gives them. */
    void SetScreens (std::vector<HostExt::Rect> screens);

    /** While set, creating a menu fails. */
    void SetMenuCreationFails (bool fails);

    /** When set, the pop-up select of a procedure that answers the style query
        with kMenuStyleAware finds items with the find-item message and highlights
        them with the highlight message, as the host's newer menus do.
    */
    void SetFindsItemsByMessage (bool byMessage);

    /** The ids of the menus in the menu list, in insertion order. */
    std::vector<int16_t> GetInsertedMenuIds();

    std::size_t GetLiveMenuCount();

    /** The width and height the menu's procedure gave it; (0, 0) for an unknown menu. */
    HostExt::Point GetMenuSize (HostExt::MenuHandle menu);

    /** The menu font and size in effect (set and applied). */
    int16_t GetAppliedMenuFont();
    int16_t GetAppliedMenuFontSize();
}
