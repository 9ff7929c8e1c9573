#pragma once

#include "host_extension/HostMenus.h"

#include <cstdint>

//==============================================================================
/** A pop-up editor's menu in the menu list with the editor's menu font, for one
    scope: the menu goes in as a pop-up and the menu font and size are set when
    they differ; at the end of the scope both are as they were and the menu is out
    of the list, however the scope ends.
*/
class PopupMenuSession
{
public:
    PopupMenuSession (HostExt::MenuHandle menu, int16_t menuId, int16_t font, int16_t size);
    ~PopupMenuSession();

    PopupMenuSession (const PopupMenuSession&) = delete;
    PopupMenuSession& operator= (const PopupMenuSession&) = delete;

private:
    int16_t fMenuId;
    int16_t fSavedFont;
    int16_t fSavedSize;
    bool fChanged;
};
