#include "views/editors/PopupMenuSession.h"

namespace
{
    /** Which menus the new font applies to: all of them. */
    constexpr int16_t kAllMenus = -1;

    /** Makes a menu a pop-up when it goes into the menu list. */
    constexpr int16_t kPopUpMenu = -1;

    bool setMenuFont (int16_t font, int16_t size)
    {
        if (HostExt::GetMenuFont() == font && HostExt::GetMenuFontSize() == size)
            return false;

        HostExt::SetMenuFont (font);
        HostExt::SetMenuFontSize (size);
        HostExt::ApplyMenuFont (kAllMenus);
        return true;
    }
}

PopupMenuSession::PopupMenuSession (HostExt::MenuHandle menu, int16_t menuId, int16_t font, int16_t size)
    : fMenuId (menuId), fSavedFont (HostExt::GetMenuFont()), fSavedSize (HostExt::GetMenuFontSize())
{
    HostExt::InsertMenu (menu, kPopUpMenu);
    fChanged = setMenuFont (font, size);
}

PopupMenuSession::~PopupMenuSession()
{
    if (fChanged)
        setMenuFont (fSavedFont, fSavedSize);

    HostExt::DeleteMenu (fMenuId);
}
