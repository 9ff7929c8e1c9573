#pragma once

#include "views/base/CCustomView.h"
#include "views/controls/DialogItemList.h"

#include <cstdint>
#include <memory>
#include <vector>

class CScrollControlView;

//==============================================================================
/** A view whose children are built from a dialog item list ('DITL') of the plug-in's
    resource file (kind "ItemList"): one view per item, each a described view or
    the plain view of the item's kind, nested by geometry and moved from the list's
    coordinates to the port's. Two scroll controls, found by id, may scroll it.
*/
class CItemListView : public CCustomView
{
public:
    static constexpr int16_t kNoItemList = -1;

    static CCustomView* Create();

    CItemListView() = default;

    /** Lets go of its scroll controls, which then scroll nothing. */
    ~CItemListView() override;

    /** A scroll control that goes; the list no longer tells it anything. */
    void ForgetScrollControl (const CScrollControlView* control) noexcept;

    void SetDitlId (int16_t id) noexcept   { fDitlId = id; }
    int16_t GetDitlId() const noexcept     { return fDitlId; }

    uint32_t GetHorizontalScrollId() const noexcept { return fHorizontalScrollId; }
    uint32_t GetVerticalScrollId() const noexcept   { return fVerticalScrollId; }

    /** After the base's list: ('DITL' id) or ('DITL' id, 'hscr', 'vscr'). */
    void ReadDescription (CViewDescriptionParser& parser) override;

    /** Builds the items of the item list; no list, or a short or malformed one,
        throws (-7053, -7400) before any item is built. A list that an item list
        around it is building already (a list that holds itself, directly or
        through others) is refused with -7400.
    */
    int32_t FinishCreation() override;

    void ConnectViews() override;
    void DisconnectViews() override;

    /** Paints inside a drawing bracket of its own. */
    void Paint (const Rect& area) override;

    /** Moves the content by (dh, dv): the visible pixels are scrolled, every child
        is offset and the uncovered gap is redrawn. Without a port only the children
        move.
    */
    virtual void ScrollContent (int16_t dh, int16_t dv);

    /** The union of the children's frames; all zero without children. */
    virtual void GetContentBounds (Rect* bounds);

protected:
    /** One view per item, inserted, nested and initialised in order. */
    void BuildItems (const std::vector<SDialogItem>& items);

    CScrollControlView* fHorizontalScroll = nullptr;
    CScrollControlView* fVerticalScroll = nullptr;

private:
    std::unique_ptr<CPlugInView> CreateItemView (const SDialogItem& item);
    void ReleaseScrollControls() noexcept;
    bool IsBuiltAbove (int16_t id) const;

    /** The scroll control with `id`, searched from the parent up; null for 'NONE',
        when none has the id, or when the first view with it is no scroll control.
    */
    CScrollControlView* FindScrollControl (uint32_t id);

    int16_t fDitlId = kNoItemList;
    uint32_t fHorizontalScrollId = kNoId;
    uint32_t fVerticalScrollId = kNoId;
};
