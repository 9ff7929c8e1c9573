/*
 * Turns the records of a dialog item list into child views and scrolls them as one. FinishCreation
 * loads the list, and BuildItems makes, inserts and initialises a view for each record, then
 * shifts them all to the port's coordinates. ConnectViews looks up the scroll controls by the ids
 * that ReadDescription stored and registers the list with them. The list keeps them as plain
 * pointers, so DisconnectViews and the destructor break the link, and ForgetScrollControl drops a
 * control that goes first.
 */
#include "views/controls/CItemListView.h"

#include "util/ErrorChecks.h"
#include "views/controls/CButtonView.h"
#include "views/controls/CCheckBoxView.h"
#include "views/controls/CIconView.h"
#include "views/controls/CPictureView.h"
#include "views/controls/CRadioButtonView.h"
#include "views/controls/CResControlView.h"
#include "views/controls/CScrollControlView.h"
#include "views/controls/CStaticTextView.h"
#include "views/controls/DescriptionTokens.h"

#include <new>

namespace
{
    template <typename View>
    std::unique_ptr<View> make()
    {
        // The nothrow form gives null when memory runs out; ThrowIfNull turns that into the
        // framework's own error, so callers need no null test.
        std::unique_ptr<View> view (new (std::nothrow) View());
        ThrowIfNull (view.get());
        return view;
    }

    std::unique_ptr<CMacControlView> makeControl (const SDialogItem& item)
    {
        if (item.controlKind == kDialogControlResource)
        {
            auto control = make<CResControlView>();
            control->SetResourceId (item.resourceId);
            return control;
        }

        std::unique_ptr<CMacControlView> control;

        switch (item.controlKind)
        {
            case kDialogControlCheckBox:    control = make<CCheckBoxView>(); break;
            case kDialogControlRadioButton: control = make<CRadioButtonView>(); break;
            // Every control kind not named above becomes a button, so a further kind needs a case
            // of its own.
            default:                        control = make<CButtonView>(); break;
        }

        control->SetTitle (item.text);
        return control;
    }

    /** The view the item's text describes; null when it describes none. */
    std::unique_ptr<CPlugInView> describedView (const SDialogItem& item)
    {
        // The record borrows the bytes of the item's text instead of copying them, so it is good
        // only while the item lives.
        const SViewItem viewItem { item.rect, item.type, reinterpret_cast<const uint8_t*> (item.text.data()),
                                   static_cast<uint8_t> (item.text.size()) };
        bool ok = false;
        return std::unique_ptr<CPlugInView> (CCustomView::CreateFromDescription (&viewItem, &ok));
    }

    /** A 'NONE' id, or one given by a four-char token. */
    uint32_t fourCharOf (const SViewToken& token)
    {
        ThrowIfFalse (DescriptionTokens::IsFourChar (token) ? 1 : 0);
        return static_cast<uint32_t> (token.value);
    }
}

CCustomView* CItemListView::Create()
{
    return new (std::nothrow) CItemListView();
}

void CItemListView::ReadDescription (CViewDescriptionParser& parser)
{
    CCustomView::ReadDescription (parser);
    const auto& list = parser.TakeNextList();
    // The two scroll ids come as a pair, so two elements are refused. The size is tested first,
    // which keeps list[0] from being read on an empty list.
    ThrowIfFalse ((list.size() == 1 || list.size() == 3) && DescriptionTokens::IsInteger (list[0]) ? 1 : 0);
    ThrowIfFalse (list[0].value >= INT16_MIN && list[0].value <= INT16_MAX ? 1 : 0);
    fDitlId = static_cast<int16_t> (list[0].value);

    if (list.size() == 3)
    {
        fHorizontalScrollId = fourCharOf (list[1]);
        fVerticalScrollId = fourCharOf (list[2]);
    }
}

//==============================================================================
int32_t CItemListView::FinishCreation()
{
    // Called only for its throw: a list id that was never set raises -7053.
    if (fDitlId == kNoItemList)
        ThrowIfNull (nullptr);

    // A list that holds itself would build without end.
    ThrowIfFalse (IsBuiltAbove (fDitlId) ? 0 : 1);
    BuildItems (LoadDialogItemList (fDitlId));
    return CCustomView::FinishCreation();
}

// Climbs the parent links and compares list ids. Say list 200 holds list 201, which describes list
// 200 again: the inner 200 meets 201, then the outer 200, and is refused before it loads anything.
bool CItemListView::IsBuiltAbove (int16_t id) const
{
    for (const auto* view = GetParent(); view != nullptr; view = view->GetParent())
        if (const auto* list = dynamic_cast<const CItemListView*> (view); list != nullptr && list->fDitlId == id)
            return true;

    return false;
}

void CItemListView::BuildItems (const std::vector<SDialogItem>& items)
{
    for (const auto& item : items)
    {
        auto view = CreateItemView (item);
        view->SetClickable (item.isClickable);
        view->SetFrameRect (item.rect);
        auto* inserted = view.release();
        AddSubView (inserted, true);
        // Follows the insertion because IsBuiltAbove climbs the parent links: a nested list has to
        // be in the tree before its creation is finished.
        inserted->Initialize();
    }

    // Item rects are relative to the list: each child carries its sub-tree to the port's coordinates.
    const auto& frame = GetFrameRect();

    // Waits until all items are in, since nesting by geometry needs their rects in one coordinate
    // system. With the list's frame at left 30, top 50, an item at left 10, top 5 ends at left 40,
    // top 55.
    for (auto* child = GetFirstSubView(); child != nullptr; child = child->GetNextSibling())
        child->MoveBy (frame.left, frame.top);
}

// Only controls and texts can be replaced by a described view; the other kinds ignore their text.
// When the text describes nothing, it serves as the control's title or as the words shown, and an
// edit text is shown as static text.
std::unique_ptr<CPlugInView> CItemListView::CreateItemView (const SDialogItem& item)
{
    switch (item.kind)
    {
        case kDialogItemControl:
            if (auto described = describedView (item))
                return described;

            return makeControl (item);

        case kDialogItemStaticText:
        case kDialogItemEditText:
        {
            if (auto described = describedView (item))
                return described;

            auto text = make<CStaticTextView>();
            text->SetText (item.text);
            return text;
        }

        case kDialogItemIcon:
        {
            auto icon = make<CIconView>();
            icon->SetIconId (item.resourceId);
            return icon;
        }

        case kDialogItemPicture:
        {
            auto picture = make<CPictureView>();
            picture->SetPicture (CPictureView::kNormal, item.resourceId);
            return picture;
        }

        case kDialogItemPlain:
            return make<CPlugInView>();
    }

    // Reached only by a kind the switch does not list, which is refused; the return is there for
    // the compiler.
    ThrowIfFalse (0);
    return nullptr;
}

//==============================================================================
CScrollControlView* CItemListView::FindScrollControl (uint32_t id)
{
    if (id == kNoId)
        return nullptr;

    // Widens the search one ancestor at a time, so of two controls with the same id, the one
    // sharing the closest ancestor with the list wins.
    for (auto* ancestor = GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent())
    {
        // An id names a view of any kind: only a scroll control can scroll the list.
        if (auto* found = ancestor->FindSubViewById (id))
            return dynamic_cast<CScrollControlView*> (found);
    }

    return nullptr;
}

void CItemListView::ConnectViews()
{
    fHorizontalScroll = FindScrollControl (fHorizontalScrollId);
    fVerticalScroll = FindScrollControl (fVerticalScrollId);

    if (fHorizontalScroll != nullptr)
        fHorizontalScroll->SetScrolledView (this, CScrollControlView::kHorizontal);

    if (fVerticalScroll != nullptr)
        fVerticalScroll->SetScrolledView (this, CScrollControlView::kVertical);

    CCustomView::ConnectViews();
}

void CItemListView::DisconnectViews()
{
    ReleaseScrollControls();
    CCustomView::DisconnectViews();
}

// Leaves both pointers null, so a second call, as when the destructor follows DisconnectViews,
// does nothing.
void CItemListView::ReleaseScrollControls() noexcept
{
    if (fHorizontalScroll != nullptr)
        fHorizontalScroll->SetScrolledView (nullptr, CScrollControlView::kHorizontal);

    if (fVerticalScroll != nullptr)
        fVerticalScroll->SetScrolledView (nullptr, CScrollControlView::kVertical);

    fHorizontalScroll = fVerticalScroll = nullptr;
}

CItemListView::~CItemListView()
{
    ReleaseScrollControls();
}

void CItemListView::ForgetScrollControl (const CScrollControlView* control) noexcept
{
    // Both directions are tested, as one control serves both when the two ids are equal. The
    // control is not called back, since it is going.
    if (fHorizontalScroll == control)
        fHorizontalScroll = nullptr;

    if (fVerticalScroll == control)
        fVerticalScroll = nullptr;
}

void CItemListView::Paint (const Rect& area)
{
    const DrawingBracket bracket (*this, &area);
    CCustomView::Paint (area);
}

void CItemListView::ScrollContent (int16_t dh, int16_t dv)
{
    if (GetPort() == nullptr)
    {
        for (auto* child = GetFirstSubView(); child != nullptr; child = child->GetNextSibling())
            child->OffsetBy (dh, dv);

        return;
    }

    const DrawingBracket bracket (*this, nullptr);
    Rect visible {};
    GetVisibleRect (&visible);

    auto* uncovered = HostExt::NewRgn();
    // Checked before the colour and pattern are changed, so a throw here has neither to restore.
    ThrowIfNull (uncovered);

    Colour saved {}, background {};
    HostExt::GetBackColour (&saved);
    GetBackColor (&background);
    // ScrollRect fills the strip it vacates with the port's background, so the view's own colour
    // and pattern must be in place first.
    HostExt::SetBackColour (&background);
    BeginBackgroundPattern();

    Rect gap {};
    HostExt::ScrollRect (&visible, dh, dv, uncovered);
    // The box is read and the region disposed of before anything below can throw. In a view 100
    // wide, dh = -10 uncovers the rightmost 10 columns; a diagonal scroll uncovers an L shape,
    // whose box is the whole visible rectangle.
    HostExt::GetRegionBounds (uncovered, &gap);
    HostExt::DisposeRgn (uncovered);

    // The children move before the gap is redrawn, so that they paint at their new places.
    for (auto* child = GetFirstSubView(); child != nullptr; child = child->GetNextSibling())
        child->OffsetBy (dh, dv);

    try
    {
        if (! HostExt::EmptyRect (&gap))
            Invalidate (&gap);
    }
    catch (...)
    {
        EndBackgroundPattern();
        HostExt::SetBackColour (&saved);
        throw;
    }

    EndBackgroundPattern();
    HostExt::SetBackColour (&saved);
}

void CItemListView::GetContentBounds (Rect* bounds)
{
    *bounds = {};
    // The first frame is copied, not united with the zero rectangle, which could stretch the
    // bounds to the origin.
    bool first = true;

    for (auto* child = GetFirstSubView(); child != nullptr; child = child->GetNextSibling())
    {
        const auto& frame = child->GetFrameRect();

        if (first)
            *bounds = frame;
        else
            HostExt::UnionRect (bounds, &frame, bounds);

        first = false;
    }
}
