/*
 * Creates a menu and a region together, ties the menu to its owner through the reference value,
 * and disposes of both at destruction.
 */
#include "views/editors/EditorMenu.h"

#include "util/ErrorChecks.h"

EditorMenu::~EditorMenu()
{
    if (fRegion != nullptr)
        HostExt::DisposeRgn (fRegion);

    if (fMenu != nullptr)
        HostExt::DisposeMenu (fMenu);
}

void EditorMenu::Create (HostExt::MenuDefProc proc, int16_t menuId, void* owner)
{
    // If the menu then fails, the region stays here for the next call or the destructor.
    if (fRegion == nullptr)
        fRegion = HostExt::NewRgn();

    ThrowIfNull (fRegion);

    if (fMenu == nullptr)
        HostExt::CreateCustomMenu (proc, menuId, &fMenu);

    ThrowIfNull (fMenu);
    HostExt::SetMenuRefCon (fMenu, owner);
}

void* EditorMenu::GetOwner (HostExt::MenuHandle menu)
{
    void* owner = nullptr;
    return HostExt::GetMenuRefCon (menu, &owner) == 0 ? owner : nullptr;
}
