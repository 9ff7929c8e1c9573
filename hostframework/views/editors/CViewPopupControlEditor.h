#pragma once

#include "views/editors/CControlEditor.h"
#include "views/editors/EditorMenu.h"
#include "views/editors/PopupMenuLayout.h"

#include "host_extension/HostMenus.h"

#include <array>
#include <cstdint>

class CDialogView;

//==============================================================================
/** Opens, on a click, a pop-up that holds a whole dialog of views. Up to four
    editors inside the dialog, found by id, show and change this editor's control
    for as long as the pop-up is open; the clicks inside the pop-up go to the
    dialog's views. The pop-up is placed, scrolled and covers the plug-in window as
    the text pop-up's menu does.

    Editors found by id are taken only when they are editors, and leave whatever
    control view the dialog bound them to, so that no editor list is cut. A click
    on no screen opens nothing; nothing that fails while the pop-up is up reaches
    the host, which called the drawing procedure.
*/
class CViewPopupControlEditor : public CControlEditor
{
public:
    static constexpr int16_t kMenuId = 1000;
    static constexpr int kMaxInnerEditors = 4;

    static constexpr int16_t kMenuFont = 3;
    static constexpr int16_t kMenuSize = 9;

    /** How long a scroll step pauses, in ticks. */
    static constexpr int32_t kScrollPause = 4;

    /** The modifiers of the clicks the pop-up passes to its dialog. */
    static constexpr uint16_t kPassedModifiers = 0x0080;

    CViewPopupControlEditor();
    ~CViewPopupControlEditor() override;

    static CCustomView* Create();

    /** Makes the region and the menu; -7053 when the host has no memory for either. */
    int32_t Initialize() override;

    /** Builds the dialog and finds the inner editors in it. */
    int32_t FinishCreation() override;

    /** After the editor's list: (dialog id ['id1' ... 'id4']). */
    void ReadDescription (CViewDescriptionParser& parser) override;

    //==============================================================================
    virtual void GetViewSize (Point* size);

    /** The dialog with the first inner editor's centre under `where` (global). */
    virtual void GetMenuRect (Rect* items, Point where, uint16_t* arrows);

    /** Scrolls one step when `where` lies in the frame beyond the visible part. */
    virtual bool AutoScroll (Point where);
    virtual void ScrollBy (int16_t dh, int16_t dv);

    void PaintContent (const Rect& area) override;
    void TrackClick (const EventRecord* event, bool simulated) override;

    //==============================================================================
    static void MenuProc (int16_t message, HostExt::MenuHandle menu, Rect* menuRect, Point hitPoint, HostExt::MenuTrackingData* result);

    int16_t GetDialogId() const noexcept                 { return fDialogId; }
    uint32_t GetInnerEditorId (int index) const noexcept { return fInnerIds[static_cast<std::size_t> (index)]; }
    CControlEditor* GetInnerEditor (int index) const noexcept { return fInnerEditors[static_cast<std::size_t> (index)]; }
    CDialogView* GetPopupView() const noexcept           { return fPopupView; }
    const PopupMenuLayout& GetLayout() const noexcept    { return fLayout; }
    HostExt::MenuHandle GetMenu() const noexcept         { return fMenu.GetMenu(); }

protected:
    void HandleMenuMessage (int16_t message, Rect* menuRect, Point hitPoint, HostExt::MenuTrackingData* result);
    void DrawMenu (const Rect& update);
    void PlaceMenu (Rect* frame, Point where);
    void PassClick (Point where);

private:
    void AttachInnerEditors();
    void DetachInnerEditors();

    int16_t fMenuFont = kMenuFont;
    int16_t fMenuSize = kMenuSize;
    PopupMenuLayout fLayout;
    CDialogView* fPopupView = nullptr;
    std::array<CControlEditor*, kMaxInnerEditors> fInnerEditors {};
    EditorMenu fMenu;
    int16_t fDialogId = 0;
    std::array<uint32_t, kMaxInnerEditors> fInnerIds { kNoId, kNoId, kNoId, kNoId };
};
