/*
 * Shows a dialog of live views inside a host pop-up menu: a press on the control yields a global
 * point, the menu is sized and placed around it, and the host then calls back to draw and to hand
 * over clicks. Placing, drawing, clipping and scrolling share one layout, so the dialog has to
 * move whenever the layout's items do. The dialog has a port only from its first drawing to the
 * end of the click, and the inner editors are attached to the control view only during that click.
 */
#include "views/editors/CViewPopupControlEditor.h"

#include "views/controls/CControlView.h"
#include "views/controls/CDialogView.h"
#include "views/editors/AtScopeEnd.h"
#include "views/controls/ColourScope.h"
#include "views/editors/PopupMenuSession.h"

#include "host_extension/HostExtension.h"

#include "util/ErrorChecks.h"

#include <limits>
#include <new>

namespace
{
    using Rect = HostExt::Rect;

    /** The colour the dialog's views are drawn and clicked with. */
    constexpr HostExt::RGBColour kDialogForeColour { 0x0000, 0x0000, 0x2222 };

    constexpr uint16_t kMouseDown = 1;
}

//==============================================================================
CViewPopupControlEditor::CViewPopupControlEditor() = default;

CViewPopupControlEditor::~CViewPopupControlEditor()
{
    // The inner editors are found inside the dialog and are not deleted here; only the dialog is
    // this editor's own.
    delete fPopupView;
}

CCustomView* CViewPopupControlEditor::Create()
{
    return new (std::nothrow) CViewPopupControlEditor();
}

int32_t CViewPopupControlEditor::Initialize()
{
    const auto result = CPlugInView::Initialize();
    // `this` becomes the menu's owner, by which the static MenuProc gets back to this object.
    // Create throws on failure, so `result` carries only the base class's answer.
    fMenu.Create (&MenuProc, kMenuId, this);
    return result;
}

int32_t CViewPopupControlEditor::FinishCreation()
{
    if (fPopupView == nullptr)
    {
        fPopupView = new (std::nothrow) CDialogView();
        ThrowIfNull (fPopupView);
        fPopupView->SetDialogId (static_cast<uint16_t> (fDialogId));
        fPopupView->Initialize();
    }

    for (int i = 0; i < kMaxInnerEditors; ++i)
    {
        // Only an editor can show this control; the dialog bound it to a control
        // view of its own, which it leaves, so that view's editor list stays whole.
        auto* editor = dynamic_cast<CControlEditor*> (fPopupView->FindSubViewById (fInnerIds[static_cast<std::size_t> (i)]));

        // AttachInnerEditors passes over an editor that has a control view, so one left bound here
        // would not show this control.
        if (editor != nullptr)
            editor->UnbindControlView();

        fInnerEditors[static_cast<std::size_t> (i)] = editor;
    }

    return CPlugInView::FinishCreation();
}

void CViewPopupControlEditor::ReadDescription (CViewDescriptionParser& parser)
{
    CControlEditor::ReadDescription (parser);

    const auto& list = parser.TakeNextList();
    ThrowIfNull (list.empty() ? nullptr : &list.front());
    ThrowIfFalse (list.front().type == EViewTokenType::kInteger ? 1 : 0);
    // Checked before the narrowing cast below, which would otherwise turn 65536 into dialog 0.
    ThrowIfFalse (list.front().value >= std::numeric_limits<int16_t>::min() && list.front().value <= std::numeric_limits<int16_t>::max() ? 1 : 0);
    // One to five elements pass: (200 'ab01' 'ab02') gives dialog 200 and sets the first two ids,
    // leaving the others as they were.
    ThrowIfFalse (list.size() <= 1 + kMaxInnerEditors ? 1 : 0);

    fDialogId = static_cast<int16_t> (list.front().value);

    for (std::size_t i = 1; i < list.size(); ++i)
    {
        ThrowIfFalse (list[i].type == EViewTokenType::kFourChar ? 1 : 0);
        fInnerIds[i - 1] = static_cast<uint32_t> (list[i].value);
    }
}

//==============================================================================
void CViewPopupControlEditor::GetViewSize (Point* size)
{
    *size = {};

    if (fPopupView == nullptr)
        return;

    const auto& frame = fPopupView->GetFrameRect();
    *size = { static_cast<int16_t> (frame.bottom - frame.top), static_cast<int16_t> (frame.right - frame.left) };
}

void CViewPopupControlEditor::GetMenuRect (Rect* items, Point where, uint16_t* arrows)
{
    items->top = where.v;
    items->left = where.h;

    if (fPopupView != nullptr && fInnerEditors[0] != nullptr)
    {
        // Shifts the dialog so that the centre lands on the point: with the frame's top at 10, the
        // centre at 40 and a click at 100, the top becomes 100 - 30 = 70. Without a first inner
        // editor the dialog's top-left corner lies on the point.
        Point centre {};
        fInnerEditors[0]->GetCenter (&centre);
        const auto& frame = fPopupView->GetFrameRect();
        items->top = static_cast<int16_t> (items->top - (centre.v - frame.top));
        items->left = static_cast<int16_t> (items->left - (centre.h - frame.left));
    }

    Point size {};
    GetViewSize (&size);
    items->right = static_cast<int16_t> (items->left + size.h);
    items->bottom = static_cast<int16_t> (items->top + size.v);
    *arrows = 0;
}

void CViewPopupControlEditor::PaintContent (const Rect& area)
{
    PaintBackground (area);
}

//==============================================================================
void CViewPopupControlEditor::MenuProc (int16_t message, HostExt::MenuHandle menu, Rect* menuRect, Point hitPoint,
                                        HostExt::MenuTrackingData* result)
{
    // Nothing may unwind into the host's menu code, which called this.
    try
    {
        if (auto* owner = static_cast<CViewPopupControlEditor*> (EditorMenu::GetOwner (menu)))
            owner->HandleMenuMessage (message, menuRect, hitPoint, result);
    }
    catch (...) {}
}

void CViewPopupControlEditor::HandleMenuMessage (int16_t message, Rect* menuRect, Point hitPoint, HostExt::MenuTrackingData* result)
{
    if (fPopupView == nullptr)
        return;

    switch (message)
    {
        case HostExt::kMenuDrawMsg:
            if (menuRect != nullptr)
                DrawMenu (*menuRect);
            break;

        case HostExt::kMenuChooseMsg:
        case HostExt::kMenuFindItemMsg:
            // The dialog's views take the click; the menu itself chooses nothing.
            if (result != nullptr)
                result->itemSelected = result->itemUnderMouse = 0;

            PassClick (hitPoint);
            break;

        // CalcMenuSize in TrackClick asks for this before the pop-up opens. The answer is the
        // dialog's full size, even if it exceeds the screen; placement trims the frame later.
        case HostExt::kMenuSizeMsg:
        {
            Point size {};
            GetViewSize (&size);
            HostExt::SetMenuWidth (fMenu.GetMenu(), size.h);
            HostExt::SetMenuHeight (fMenu.GetMenu(), size.v);
            break;
        }

        case HostExt::kMenuPopUpMsg:
            // The rectangle is cleared first, so the host is left with an empty one if PlaceMenu
            // throws.
            if (menuRect != nullptr)
            {
                // The host hands the point over with h and v swapped.
                *menuRect = {};
                PlaceMenu (menuRect, { hitPoint.h, hitPoint.v });
            }
            break;

        default:
            break;
    }
}

void CViewPopupControlEditor::PlaceMenu (Rect* frame, Point where)
{
    Rect items {};
    uint16_t arrows = 0;
    GetMenuRect (&items, where, &arrows);

    Rect screen {};
    ThrowIfFalse (PopupMenuLayout::FindScreen (where, &screen) ? 1 : 0);

    fLayout.PlaceView (items, screen);
    *frame = fLayout.frame;
}

void CViewPopupControlEditor::DrawMenu (const Rect& update)
{
    HostExt::GrafPtr port = nullptr;
    HostExt::GetPort (&port);

    // Holds on the first drawing of an opening, since TrackClick takes the port away at the end.
    // The dialog is moved to the placed items and clipped to the part between the strips; later
    // scrolls shift it from there.
    if (fPopupView->GetPort() == nullptr && port != nullptr)
    {
        fPopupView->MoveTo (fLayout.items.left, fLayout.items.top);
        fPopupView->SetClipRect (fLayout.visible);
        fPopupView->SetPort (port);
        const auto covered = fLayout.GetCoveredArea();
        SetCoveredRect (port, &covered);
    }

    fLayout.DrawArrows (update);

    const ColourScope colours;
    HostExt::SetForeColour (&kDialogForeColour);
    fPopupView->Invalidate (&update);
}

void CViewPopupControlEditor::PassClick (Point where)
{
    // Scrolling comes first, so the click meets the views where they lie afterwards. It is passed
    // on whether or not anything scrolled.
    AutoScroll (where);

    const EventRecord click { kMouseDown, kSimulatedClick, HostExt::TickCount(), where, kPassedModifiers };
    {
        const ColourScope colours;
        HostExt::SetForeColour (&kDialogForeColour);
        fPopupView->HandleMouseDownAt (&click);
    }

    // TrackClick is still waiting in PopUpMenuSelect, so the control view is given its idle call
    // from here.
    if (auto* view = GetControlView())
        view->Idle (0);
}

bool CViewPopupControlEditor::AutoScroll (Point where)
{
    int16_t dh = 0;
    int16_t dv = 0;
    bool pause = true;

    // Only points inside the frame count. The pause answer is not used: ScrollBy waits the same
    // time after each step.
    if (! fLayout.GetScrollStep (where, fLayout.frame, &dh, &dv, &pause))
        return false;

    ScrollBy (dh, dv);
    return true;
}

void CViewPopupControlEditor::ScrollBy (int16_t dh, int16_t dv)
{
    Rect exposed {};
    // The layout goes first: it shifts the pixels and works out the new visible part. The dialog
    // follows by the same amount, so that its views match the moved pixels, and takes the new clip
    // before anything is drawn. When a strip appears or goes, the visible part changes size and
    // the whole frame is redrawn; otherwise the exposed part is enough.
    const auto stripsChanged = fLayout.ScrollItems (dh, dv, fMenu.GetRegion(), &exposed);
    fPopupView->OffsetBy (dh, dv);
    fPopupView->SetClipRect (fLayout.visible);
    DrawMenu (stripsChanged ? fLayout.frame : exposed);
    HostExt::Delay (kScrollPause, nullptr);
}

//==============================================================================
void CViewPopupControlEditor::AttachInnerEditors()
{
    auto* view = GetControlView();

    if (view == nullptr)
        return;

    // An editor named twice is attached once.
    for (auto* editor : fInnerEditors)
        if (editor != nullptr && editor->GetControlView() == nullptr)
            view->AddEditor (editor);
}

void CViewPopupControlEditor::DetachInnerEditors()
{
    auto* view = GetControlView();

    if (view == nullptr)
        return;

    for (auto* editor : fInnerEditors)
        if (editor != nullptr && editor->GetControlView() == view)
            view->RemoveEditor (editor);
}

void CViewPopupControlEditor::TrackClick (const EventRecord* event, bool simulated)
{
    if (simulated)
    {
        CPlugInView::TrackClick (event, simulated);
        return;
    }

    if (! HostExt::StillDown() || fMenu.GetMenu() == nullptr || fPopupView == nullptr)
        return;

    // The screens and the host's menu work in global coordinates, the event in the port's local
    // ones.
    Point where = event->where;
    HostExt::LocalToGlobal (&where);

    // A click that no screen holds has nowhere to show the pop-up.
    Rect screen {};

    if (! PopupMenuLayout::FindScreen (where, &screen))
        return;

    // Undone in reverse order: the cover ends last, redrawing what it kept from drawing.
    const AtScopeEnd endCover ([] { SetCoveredRect (nullptr, nullptr); });
    const AtScopeEnd detachDialog ([this] { fPopupView->SetPort (nullptr); });
    const PopupMenuSession session (fMenu.GetMenu(), kMenuId, fMenuFont, fMenuSize);
    HostExt::CalcMenuSize (fMenu.GetMenu());

    // Declared before the editors are attached, so that a throw halfway through still detaches
    // those already added. As the last guard it runs first, while the menu session is still in
    // place.
    const AtScopeEnd detachEditors ([this] { DetachInnerEditors(); });
    AttachInnerEditors();
    // The answer is dropped, as the choose message reports item 0 whatever is clicked.
    HostExt::PopUpMenuSelect (fMenu.GetMenu(), where.v, where.h, 0);
}
