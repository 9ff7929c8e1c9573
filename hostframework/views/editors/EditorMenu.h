#pragma once

#include "host_extension/HostDrawing.h"
#include "host_extension/HostMenus.h"

#include <cstdint>

//==============================================================================
/** The host menu of a pop-up editor, drawn by the editor's own procedure, and the
    region the editor draws and scrolls it with. Both live from Create until the
    editor goes; the menu's reference value names the editor, so that the drawing
    procedure, which the host calls with the menu, finds it.
*/
class EditorMenu
{
public:
    EditorMenu() = default;
    ~EditorMenu();

    EditorMenu (const EditorMenu&) = delete;
    EditorMenu& operator= (const EditorMenu&) = delete;

    /** Makes the region and the menu; CEngineError -7053 when the host has no
        memory for either. Twice changes nothing.
    */
    void Create (HostExt::MenuDefProc proc, int16_t menuId, void* owner);

    HostExt::MenuHandle GetMenu() const noexcept   { return fMenu; }
    HostExt::RgnHandle GetRegion() const noexcept  { return fRegion; }

    /** What the menu's reference value names; null for a menu the host does not know. */
    static void* GetOwner (HostExt::MenuHandle menu);

private:
    HostExt::RgnHandle fRegion = nullptr;
    HostExt::MenuHandle fMenu = nullptr;
};
