/*
 * Keeps a tree of views, linked by first child and next sibling, and carries drawing, mouse and
 * key events through it. Invalidate opens a drawing bracket and paints a view and then its
 * children; the bracket saves port, origin and clip and puts them back. Mouse and key events enter
 * at the top view, which finds the view under the mouse or uses the focus it keeps. One
 * module-wide state holds the area covered by a pop-up, the redraws owed because of it, the saved
 * background pattern and the host group. A port must be set before a view can draw.
 */
#include "views/base/CPlugInView.h"

#include "process/CProcessGroupInterface.h"
#include "util/ErrorChecks.h"
#include "util/PlugInResourceFile.h"

#include <algorithm>
#include <array>
#include <utility>

namespace
{
    using Rect = HostExt::Rect;
    using Point = HostExt::Point;

    constexpr int16_t kDrawingMode = 8;
    constexpr uint8_t kEscape = 27;
    constexpr uint8_t kReturn = 13;
    constexpr uint8_t kEnter = 3;
    constexpr uint8_t kTab = 9;
    constexpr uint32_t kPatternType = 0x70706174;   // 'ppat'

    const HostExt::RGBColour pressedColour { 0x0000, 0x6666, 0xFFFF };

    /** Views drawn in part while a pop-up covered them, to redraw when it goes. */
    struct PendingRedraw
    {
        CPlugInView* view;
        Rect area;
    };

    /** What the view layer keeps for the whole module. */
    struct ViewLayerState
    {
        // One slot serves all views, so each BeginBackgroundPattern needs its EndBackgroundPattern
        // before the next one begins.
        HostExt::PixPatHandle savedPattern = nullptr;
        // Null while nothing is covered.
        HostExt::GrafPtr coveredPort = nullptr;
        // In global coordinates, since views in other ports compare themselves with it.
        Rect coveredArea {};
        std::array<PendingRedraw, CPlugInView::kMaxPendingRedraws> pending {};
        int16_t pendingCount = 0;
        CProcessGroupInterface* group = nullptr;
    };

    ViewLayerState& layer()
    {
        static ViewLayerState state;
        return state;
    }

    /** Adds `area` to the view's pending redraw; a 129th view is refused (-7400). */
    void addPendingRedraw (CPlugInView* view, const Rect& area)
    {
        auto& s = layer();

        for (int i = 0; i < s.pendingCount; ++i)
        {
            if (s.pending[static_cast<std::size_t> (i)].view == view)
            {
                // The union is the smallest rectangle around both areas, so the later redraw may
                // cover more than was asked for.
                auto& entry = s.pending[static_cast<std::size_t> (i)].area;
                HostExt::UnionRect (&entry, &area, &entry);
                return;
            }
        }

        ThrowIfFalse (s.pendingCount < CPlugInView::kMaxPendingRedraws ? 1 : 0);
        s.pending[static_cast<std::size_t> (s.pendingCount++)] = { view, area };
    }

    /** A view that goes away takes its pending redraw with it. */
    void forgetPendingRedraws (const CPlugInView* view)
    {
        auto& s = layer();
        // The entries that stay move to the front and the count shrinks to them. An entry left
        // behind would make SetCoveredRect call a deleted view.
        const auto end = std::remove_if (s.pending.begin(), s.pending.begin() + s.pendingCount,
                                         [view] (const PendingRedraw& entry) { return entry.view == view; });
        s.pendingCount = static_cast<int16_t> (end - s.pending.begin());
    }

    // Touching edges count as inside, so two equal rectangles enclose each other.
    bool encloses (const Rect& outer, const Rect& inner)
    {
        return outer.top <= inner.top && outer.left <= inner.left && outer.bottom >= inner.bottom && outer.right >= inner.right;
    }

    /** A region that is disposed of when it goes out of scope; null throws -7053. */
    class OwnedRegion
    {
    public:
        // When this throws, the destructor does not run, so DisposeRgn is not reached with a null
        // region.
        OwnedRegion() : region (HostExt::NewRgn()) { ThrowIfNull (region); }
        ~OwnedRegion() { HostExt::DisposeRgn (region); }

        // A copy would dispose of the same region twice.
        OwnedRegion (const OwnedRegion&) = delete;
        OwnedRegion& operator= (const OwnedRegion&) = delete;

        HostExt::RgnHandle get() const noexcept { return region; }

    private:
        HostExt::RgnHandle region;
    };
}

//==============================================================================
/** Ends a drag's state however the drag ends, also by an error: the view stops
    tracking, or looks normal again.
*/
class CPlugInView::DragEnd
{
public:
    // kPressed undoes SetPressed (true), kTracking undoes SetTracking (true).
    enum EState { kPressed, kTracking };

    DragEnd (CPlugInView& view, EState state) : fView (view), fState (state) {}

    ~DragEnd()
    {
        if (fState == kTracking)
        {
            fView.SetTracking (false);
            return;
        }

        // Redrawing may fail too; the error already on its way is the one to report.
        try
        {
            // SetPressed redraws, which can throw from BeginDrawing; an exception that left this
            // destructor would end the program.
            fView.SetPressed (false);
        }
        catch (...) {}
    }

    DragEnd (const DragEnd&) = delete;
    DragEnd& operator= (const DragEnd&) = delete;

private:
    CPlugInView& fView;
    EState fState;
};

//==============================================================================
CPlugInView::CPlugInView() = default;

// Deletes the whole sub-tree but does not unlink this view from its parent: a child must be taken
// out with RemoveSubView before it is deleted, as DeleteSubViews does. The derived part is already
// gone here, so an override of SubViewRemoved in this view's class is not called.
CPlugInView::~CPlugInView()
{
    forgetPendingRedraws (this);
    DeleteSubViews();
}

int32_t CPlugInView::Initialize()
{
    return FinishCreation();
}

//==============================================================================
void CPlugInView::AddSubView (CPlugInView* view, bool nest)
{
    if (view == nullptr)
        return;

    if (nest)
    {
        // The first child whose frame encloses the new view takes it and repeats the search among
        // its own children. A view spanning 10 to 20 thus lands inside a child spanning 0 to 50,
        // or deeper. When no child encloses it, it becomes a direct child.
        for (auto* child = fFirstChild; child != nullptr; child = child->fNextSibling)
        {
            if (encloses (child->fFrame, view->fFrame))
            {
                child->AddSubView (view, true);
                return;
            }
        }
    }

    // New views go to the end of the list. This order decides painting, hit tests and tabbing.
    if (fFirstChild != nullptr)
    {
        fFirstChild->AddSibling (view);
        return;
    }

    fFirstChild = view;
    view->SetParent (this);
    view->fNextSibling = nullptr;
}

// Appends the view after the last sibling and overwrites its parent and sibling links, so it must
// not still be in another list.
void CPlugInView::AddSibling (CPlugInView* view)
{
    if (view == nullptr)
        return;

    view->SetParent (fParent);
    auto* last = this;

    while (last->fNextSibling != nullptr)
        last = last->fNextSibling;

    last->fNextSibling = view;
    view->fNextSibling = nullptr;
}

void CPlugInView::SetParent (CPlugInView* parent)
{
    fParent = parent;
}

// Unlinks the child without deleting it; the caller is then responsible for it.
void CPlugInView::RemoveSubView (CPlugInView* child)
{
    if (child == nullptr)
        return;

    // A focus inside the sub-tree that leaves goes with it.
    auto* root = GetRootView();

    for (auto* view = root->fFocus; view != nullptr; view = view->fParent)
    {
        if (view == child)
        {
            // The focus is dropped without a call to EndEditing.
            root->fFocus = nullptr;
            break;
        }
    }

    if (fFirstChild == child)
    {
        fFirstChild = child->fNextSibling;
    }
    else
    {
        for (auto* view = fFirstChild; view != nullptr; view = view->fNextSibling)
        {
            if (view->fNextSibling == child)
            {
                view->fNextSibling = child->fNextSibling;
                break;
            }
        }
    }

    // Cleared after the list is closed, because closing it needs the child's own sibling link.
    child->SetParent (nullptr);
    child->fNextSibling = nullptr;

    // Every ancestor is told, from this view up to the root, at a time when the child can no
    // longer be found in the tree.
    for (auto* view = this; view != nullptr; view = view->fParent)
        view->SubViewRemoved (child);
}

void CPlugInView::SubViewRemoved (CPlugInView*) {}

// Climbs from `view` towards the root. A view contains itself, and null gives false.
bool CPlugInView::Contains (const CPlugInView* view) const noexcept
{
    while (view != nullptr && view != this)
        view = view->fParent;

    return view == this;
}

void CPlugInView::DeleteSubViews()
{
    // RemoveSubView advances fFirstChild, which is what ends the loop. Deleting the child then
    // deletes its own sub-tree.
    while (auto* child = fFirstChild)
    {
        RemoveSubView (child);
        delete child;
    }
}

CPlugInView* CPlugInView::GetRootView() noexcept
{
    auto* view = this;

    while (view->fParent != nullptr)
        view = view->fParent;

    return view;
}

// Direct children are compared before the search goes deeper, so a child wins over a grandchild
// with the same id. This view itself is not compared.
CPlugInView* CPlugInView::FindSubViewById (uint32_t id)
{
    if (id == kNoId)
        return nullptr;

    for (auto* child = fFirstChild; child != nullptr; child = child->fNextSibling)
        if (child->fId == id)
            return child;

    for (auto* child = fFirstChild; child != nullptr; child = child->fNextSibling)
        if (auto* found = child->FindSubViewById (id))
            return found;

    return nullptr;
}

CPlugInView* CPlugInView::FindViewAt (Point where)
{
    if (! HostExt::PtInRect (where, &fFrame))
        return nullptr;

    // The first child in list order that contains the point takes it, even if a later sibling
    // overlaps it there. A child that reaches outside its parent's frame is not found in that
    // outer part.
    for (auto* child = fFirstChild; child != nullptr; child = child->fNextSibling)
        if (HostExt::PtInRect (where, &child->fFrame))
            return child->FindViewAt (where);

    return this;
}

// Intersects clip and frame of this view with those of all its ancestors. A frame from 0 to 100 in
// a parent visible from 20 to 60 leaves 20 to 60, as far as the view's own clip allows.
void CPlugInView::GetVisibleRect (Rect* visible)
{
    HostExt::SectRect (&fClip, &fFrame, visible);

    if (fParent != nullptr)
    {
        Rect parentVisible {};
        fParent->GetVisibleRect (&parentVisible);
        HostExt::SectRect (visible, &parentVisible, visible);
    }
}

void CPlugInView::SetSourceItem (const SViewItem&) {}
void CPlugInView::SubViewMoved (CPlugInView*) {}

//==============================================================================
int32_t CPlugInView::FinishCreation()
{
    // ConnectViews walks the whole tree, so the root starts it once and nested views leave it
    // alone.
    if (fParent == nullptr)
        ConnectViews();

    return 0;
}

void CPlugInView::ConnectViews()
{
    for (auto* child = fFirstChild; child != nullptr; child = child->fNextSibling)
        child->ConnectViews();
}

void CPlugInView::DisconnectViews()
{
    for (auto* child = fFirstChild; child != nullptr; child = child->fNextSibling)
        child->DisconnectViews();
}

// The flag goes to the whole sub-tree. HandleMouseDownAt hands out the focus only while its own
// flag is set.
void CPlugInView::Activate()
{
    fActive = 1;

    for (auto* child = fFirstChild; child != nullptr; child = child->fNextSibling)
        child->Activate();
}

void CPlugInView::Deactivate()
{
    fActive = 0;

    for (auto* child = fFirstChild; child != nullptr; child = child->fNextSibling)
        child->Deactivate();
}

// A null port detaches the sub-tree and ends an open edit with false, as Escape does.
void CPlugInView::SetPort (GrafPtr port)
{
    fPort = port;

    if (port == nullptr)
    {
        auto* root = GetRootView();

        // The focus is cleared first, so that the focus view detaching itself below
        // does not end its edit a second time.
        if (auto* focus = std::exchange (root->fFocus, nullptr))
        {
            // The focus view loses its port before its edit ends, so an Invalidate made while
            // ending it draws nothing.
            if (focus != this)
                focus->SetPort (nullptr);

            focus->EndEditing (false);
        }
    }
    else
    {
        // Remembered here and set again by each BeginDrawing.
        HostExt::GetPortOrigin (port, &fPortOrigin);
    }

    for (auto* child = fFirstChild; child != nullptr; child = child->fNextSibling)
        child->SetPort (port);
}

void CPlugInView::GetBounds (Rect* bounds)
{
    *bounds = fFrame;
}

//==============================================================================
void CPlugInView::OffsetBy (int16_t dh, int16_t dv)
{
    // Frames are in the port's coordinates and not relative to the parent, so the children must be
    // shifted as well. Nothing is redrawn here.
    fFrame.top = static_cast<int16_t> (fFrame.top + dv);
    fFrame.bottom = static_cast<int16_t> (fFrame.bottom + dv);
    fFrame.left = static_cast<int16_t> (fFrame.left + dh);
    fFrame.right = static_cast<int16_t> (fFrame.right + dh);

    for (auto* child = fFirstChild; child != nullptr; child = child->fNextSibling)
        child->OffsetBy (dh, dv);
}

void CPlugInView::MoveBy (int16_t dh, int16_t dv)
{
    if (dh == 0 && dv == 0)
        return;

    // The frame is marked at its old place and again at its new one, so both get updated.
    InvalidateFrame();
    OffsetBy (dh, dv);
    InvalidateFrame();
}

void CPlugInView::MoveTo (int16_t h, int16_t v)
{
    MoveBy (static_cast<int16_t> (h - fFrame.left), static_cast<int16_t> (v - fFrame.top));
}

// A view is hidden by moving it right by kHiddenOffset, not by a flag. The threshold tells a
// hidden view from a shown one, so a second Hide leaves it where it is.
void CPlugInView::Hide()
{
    if (fFrame.left < kHiddenThreshold)
        MoveBy (kHiddenOffset, 0);
}

void CPlugInView::Show()
{
    if (fFrame.left >= kHiddenThreshold)
        MoveBy (-kHiddenOffset, 0);
}

// Paints at once, where MoveBy marks areas for a later update. Without a port it just shifts the
// frames.
void CPlugInView::DragBy (int16_t dh, int16_t dv)
{
    if (fPort == nullptr)
    {
        OffsetBy (dh, dv);
        return;
    }

    if (dh == 0 && dv == 0)
        return;

    const DrawingBracket bracket (*this, nullptr);
    const auto before = fFrame;
    OffsetBy (dh, dv);
    const auto after = fFrame;
    Rect stripA {}, stripB {};
    GetExposedStrips (before, after, &stripA, &stripB);
    // This view paints its new place, then the root repaints what the old place uncovered, since
    // that may belong to any other view.
    Invalidate (&after);
    auto* root = GetRootView();
    root->Invalidate (&stripA);
    root->Invalidate (&stripB);
}

// Splits the part of `before` that `after` no longer covers into two strips. A frame from 0 to 10
// both ways, moved 3 right and 2 down, gives strip A with rows 0 to 2 over the full width and
// strip B with columns 0 to 3 in rows 2 to 10.
void CPlugInView::GetExposedStrips (const Rect& before, const Rect& after, Rect* stripA, Rect* stripB)
{
    Rect common {};

    // With no overlap the whole old frame is exposed and the second strip is empty.
    if (! HostExt::SectRect (&before, &after, &common))
    {
        *stripA = before;
        *stripB = common;
        return;
    }

    *stripA = *stripB = before;
    const auto dv = after.top - before.top;
    const auto dh = after.left - before.left;

    // Without movement in one direction its strip comes out empty: for dv = 0, bottom is set to
    // the unchanged top.
    if (dv < 0)
        stripA->top = after.bottom;
    else
        stripA->bottom = after.top;

    if (dh < 0)
        stripB->left = after.right;
    else
        stripB->right = after.left;

    // In a diagonal move both strips contain the same corner; strip B gives it up so that it is
    // not painted twice.
    if (dv != 0 && dh != 0)
    {
        if (dv < 0)
            stripB->bottom = after.bottom;
        else
            stripB->top = after.top;
    }
}

void CPlugInView::InvalidateFrame()
{
    if (fPort == nullptr)
        return;

    // Marks the frame for an update of the window, while Invalidate paints at once. The bracket
    // makes the view's port and origin current, in which the rectangle is understood.
    const DrawingBracket bracket (*this, nullptr);
    HostExt::InvalWindowRect (HostExt::GetPortWindow (fPort), &fFrame);
}

//==============================================================================
void CPlugInView::BeginDrawing (const Rect* area)
{
    // These checks and the region come before any change to the port, so a failure up to here
    // leaves nothing to undo. Brackets on one view may nest up to kMaxDrawingDepth; each takes one
    // entry of fStates.
    ThrowIfNull (fPort);
    ThrowIfFalse (fDepth < kMaxDrawingDepth ? 1 : 0);

    auto* savedClip = HostExt::NewRgn();
    ThrowIfNull (savedClip);

    DrawingState entry {};
    entry.savedClip = savedClip;
    // The old port is read before the switch and the clip after it, because GetClip answers for
    // the current port.
    HostExt::GetPort (&entry.savedPort);
    HostExt::SetPort (fPort);
    HostExt::GetClip (savedClip);
    HostExt::PenMode (kDrawingMode);
    HostExt::TextMode (kDrawingMode);
    HostExt::GetPortOrigin (fPort, &entry.savedOrigin);
    HostExt::SetOrigin (fPortOrigin.h, fPortOrigin.v);
    // Stored before the clipping, which can throw, so that EndDrawing finds the entry to undo.
    fStates[fDepth++] = entry;

    try
    {
        ClipToVisibleArea (area);
    }
    catch (...)
    {
        // The caller has no open bracket when this call fails, so the state is put back here.
        EndDrawing();
        throw;
    }
}

void CPlugInView::ClipToVisibleArea (const Rect* area)
{
    Rect visible {};
    GetVisibleRect (&visible);

    if (area != nullptr)
        HostExt::SectRect (&visible, area, &visible);

    auto& s = layer();

    // Nothing is covered, or this view draws in the covering port itself: the plain visible
    // rectangle will do.
    if (s.coveredPort == nullptr || s.coveredPort == fPort)
    {
        HostExt::ClipRect (&visible);
        return;
    }

    Point topLeft { s.coveredArea.top, s.coveredArea.left };
    Point bottomRight { s.coveredArea.bottom, s.coveredArea.right };
    // Converts with the port and origin that BeginDrawing has just set, so the cover can be
    // compared with the visible rectangle.
    HostExt::GlobalToLocal (&topLeft);
    HostExt::GlobalToLocal (&bottomRight);
    const Rect cover { topLeft.v, topLeft.h, bottomRight.v, bottomRight.h };
    Rect common {};

    if (! HostExt::SectRect (&cover, &visible, &common))
    {
        HostExt::ClipRect (&visible);
        return;
    }

    const OwnedRegion clip;
    const OwnedRegion hole;
    HostExt::RectRgn (clip.get(), &visible);
    HostExt::RectRgn (hole.get(), &cover);
    // The clip becomes the visible area minus the cover. The whole visible area is then noted for
    // redrawing, not just the hidden part.
    HostExt::DiffRgn (clip.get(), hole.get(), clip.get());
    HostExt::SetClip (clip.get());
    addPendingRedraw (this, visible);
}

// Undoes the latest BeginDrawing. The port is switched back last, because origin and clip are set
// on the current port, which must still be the view's.
void CPlugInView::EndDrawing()
{
    ThrowIfFalse (fDepth > 0 ? 1 : 0);
    const auto entry = fStates[--fDepth];
    HostExt::SetOrigin (entry.savedOrigin.h, entry.savedOrigin.v);
    HostExt::SetClip (entry.savedClip);
    HostExt::DisposeRgn (entry.savedClip);
    HostExt::SetPort (entry.savedPort);
}

CPlugInView::DrawingBracket::~DrawingBracket()
{
    owner.EndDrawing();
}

// A port starts the cover and null ends it. `area` is in the local coordinates of the port current
// at the call; a null area keeps the earlier rectangle.
void CPlugInView::SetCoveredRect (GrafPtr port, const Rect* area)
{
    auto& s = layer();
    s.coveredPort = port;

    if (area != nullptr)
    {
        Point topLeft { area->top, area->left };
        Point bottomRight { area->bottom, area->right };
        HostExt::LocalToGlobal (&topLeft);
        HostExt::LocalToGlobal (&bottomRight);
        s.coveredArea = { topLeft.v, topLeft.h, bottomRight.v, bottomRight.h };
    }

    if (port != nullptr)
        return;

    // The covered port is already null here, so these redraws clip plainly and add no new entries.
    // Each entry is copied and uncounted before its view paints.
    while (s.pendingCount > 0)
    {
        const auto entry = s.pending[static_cast<std::size_t> (--s.pendingCount)];
        entry.view->Invalidate (&entry.area);
    }
}

int CPlugInView::GetPendingRedrawCount() noexcept
{
    return layer().pendingCount;
}

//==============================================================================
void CPlugInView::Paint (const Rect& area)
{
    PaintContent (area);

    // Children paint over their parent in list order, so later siblings end up on top. A child
    // outside `area` is skipped with its sub-tree.
    for (auto* child = fFirstChild; child != nullptr; child = child->fNextSibling)
    {
        Rect part {};

        if (HostExt::SectRect (&area, &child->fFrame, &part))
            child->Paint (part);
    }
}

// Paints immediately. A null `area` means all that is visible; without a port nothing happens.
void CPlugInView::Invalidate (const Rect* area)
{
    if (fPort == nullptr)
        return;

    Rect visible {};
    GetVisibleRect (&visible);

    if (area != nullptr && ! HostExt::SectRect (&visible, area, &visible))
        return;

    const DrawingBracket bracket (*this, &visible);
    Paint (visible);
}

void CPlugInView::PaintContent (const Rect& area)
{
    PaintBackground (area);
}

void CPlugInView::PaintBackground (const Rect& area)
{
    // A nested view leaves the background to its ancestors, which have painted before it.
    if (fParent != nullptr)
        return;

    Colour saved {}, background {};
    HostExt::GetBackColour (&saved);
    GetBackColor (&background);
    HostExt::SetBackColour (&background);
    // The pattern must be in the port before EraseRect, which fills with the background pattern
    // and colour.
    BeginBackgroundPattern();
    Rect part {};
    HostExt::SectRect (&area, &fFrame, &part);
    HostExt::EraseRect (&part);
    EndBackgroundPattern();
    HostExt::SetBackColour (&saved);
}

void CPlugInView::GetForeColor (Colour* colour)
{
    *colour = fPressed != 0 ? pressedColour : fForeColour;
}

// The question climbs until a class overrides it or the root answers. A nested view's own
// fBackColour is not used here.
void CPlugInView::GetBackColor (Colour* colour)
{
    if (fParent != nullptr)
        fParent->GetBackColor (colour);
    else
        *colour = fBackColour;
}

void CPlugInView::SetForeColor (const Colour& colour)   { fForeColour = colour; }
void CPlugInView::SetBackColor (const Colour& colour)   { fBackColour = colour; }

// Climbs like GetBackColor; null at the root means a plain background.
HostExt::PixPatHandle CPlugInView::GetBackgroundPattern()
{
    return fParent != nullptr ? fParent->GetBackgroundPattern() : nullptr;
}

void CPlugInView::BeginBackgroundPattern()
{
    auto* pattern = GetBackgroundPattern();

    if (pattern == nullptr)
    {
        HostExt::BackPatPlain();
        return;
    }

    auto& s = layer();
    s.savedPattern = HostExt::NewPixPat();

    // If no copy could be made, the port keeps its pattern and EndBackgroundPattern has nothing to
    // put back.
    if (s.savedPattern != nullptr)
    {
        HostExt::CopyPortBackPixPat (fPort, s.savedPattern);
        HostExt::SetPortBackPixPat (fPort, pattern);
    }
}

void CPlugInView::EndBackgroundPattern()
{
    auto& s = layer();

    if (s.savedPattern == nullptr)
        return;

    // The copy has served once the port has its pattern back.
    HostExt::SetPortBackPixPat (fPort, s.savedPattern);
    HostExt::DisposePixPat (s.savedPattern);
    s.savedPattern = nullptr;
}

HostExt::PixPatHandle CPlugInView::LoadPattern (int16_t id)
{
    const PlugInResourceScope resources;
    // Fetched to see whether the pattern exists. GetPixPat then builds a separate pattern, which
    // the caller must dispose of, so the resource itself can be released.
    auto resource = HostExt::GetResource (kPatternType, id);

    if (resource == nullptr)
        return nullptr;

    auto* pattern = HostExt::GetPixPat (id);
    HostExt::ReleaseResource (resource);
    return pattern;
}

int16_t CPlugInView::UsePlugInResourceFile()
{
    // The leading :: reaches the free function; without it the method would call itself without
    // end.
    return ::UsePlugInResourceFile();
}

void CPlugInView::RestoreResourceFile (int16_t previous)
{
    RestorePlugInResourceFile (previous);
}

//==============================================================================
void CPlugInView::HandleKey (int16_t, bool* handled)   { *handled = false; }
void CPlugInView::EndEditing (bool) {}
void CPlugInView::BeginEditing() {}
bool CPlugInView::WantsFocus()                          { return false; }

// Acts on the focus kept by this view; without a focus the key stays unhandled. The low byte of
// the message is the character.
void CPlugInView::HandleKeyDown (const EventRecord* event, bool* handled)
{
    const DrawingBracket bracket (*this, nullptr);
    const auto character = static_cast<uint8_t> (event->message & 0xFF);
    *handled = false;

    if (fFocus == nullptr)
        return;

    switch (character)
    {
        case kEscape:
        case kReturn:
            // Return passes true and Escape false; both give up the focus.
            fFocus->EndEditing (character == kReturn);
            fFocus = nullptr;
            *handled = true;
            break;

        case kEnter:
            // Ends the edit with true and starts a new one in the same view, so the focus stays.
            fFocus->EndEditing (true);
            fFocus->BeginEditing();
            *handled = true;
            break;

        case kTab:
            // The edit ends before the move, since MoveFocusByTab replaces fFocus.
            fFocus->EndEditing (true);
            *handled = true;
            MoveFocusByTab ((event->modifiers & kShiftKey) != 0);
            break;

        default:
            fFocus->HandleKey (character, handled);
            break;
    }
}

// Moves among the siblings of the focus view and wraps at the ends. With A, B and C all willing,
// Tab goes from B to C and from C to A; backwards from A nothing comes before it, so the last one
// after it, C, is taken.
void CPlugInView::MoveFocusByTab (bool backwards)
{
    auto* focus = fFocus;
    auto* first = focus->fParent != nullptr ? focus->fParent->fFirstChild : focus;
    CPlugInView* next = nullptr;

    if (backwards)
    {
        next = FindFocusCandidate (first, focus, true);

        if (next == nullptr)
            next = FindFocusCandidate (focus->fNextSibling, nullptr, true);
    }
    else
    {
        next = FindFocusCandidate (focus->fNextSibling, nullptr, false);

        if (next == nullptr)
            next = FindFocusCandidate (first, focus, false);
    }

    // Null when no other sibling takes the focus: the view then loses it.
    fFocus = next;

    if (next != nullptr)
        next->BeginEditing();
}

// Searches from `from` up to but not including `to`, where null means the end of the list. Answers
// the first willing and clickable view, or the last one when `last` is set.
CPlugInView* CPlugInView::FindFocusCandidate (CPlugInView* from, CPlugInView* to, bool last) const
{
    CPlugInView* found = nullptr;

    for (auto* view = from; view != nullptr && view != to; view = view->fNextSibling)
    {
        if (view->WantsFocus() && view->IsClickable())
        {
            found = view;

            if (! last)
                break;
        }
    }

    return found;
}

//==============================================================================
void CPlugInView::HandleMouseDownAt (const EventRecord* event)
{
    const DrawingBracket bracket (*this, nullptr);
    const auto copy = *event;
    auto* view = FindViewAt (copy.where);

    // A click on a view that takes none goes to its nearest clickable ancestor.
    while (view != nullptr && ! view->IsClickable())
        view = view->fParent;

    // The old edit ends before another view reacts to the click; a click on the focus view itself
    // leaves its edit open.
    if (fFocus != nullptr && fFocus != view)
    {
        fFocus->EndEditing (false);
        fFocus = nullptr;
    }

    if (view == nullptr)
        return;

    // Set before the view handles the click, so it already has the focus while it tracks.
    if (view->WantsFocus() && fActive != 0)
        fFocus = view;

    view->HandleMouseDown (&copy);
}

void CPlugInView::HandleMouseDown (const EventRecord* event)
{
    if (fClickForwarded != 0)
    {
        SetPressed (true);
        // Lives until the method ends, so the normal look returns after TrackSubViewClick also
        // when that throws.
        const DragEnd end (*this, DragEnd::kPressed);

        if (fParent != nullptr)
            fParent->TrackSubViewClick (event, this);
    }
    else if (IsClickable())
    {
        TrackClick (event, event->message == kSimulatedClick);
    }
}

void CPlugInView::TrackClick (const EventRecord*, bool simulated)
{
    // A simulated click, or a button already released, has nothing to track.
    if (simulated || ! HostExt::StillDown())
        return;

    bool inside = false;

    while (HostExt::StillDown())
    {
        Point where {};
        HostExt::GetMouse (&where);

        // Acts only when the mouse crosses the frame's edge, so the view is redrawn on a change
        // and not on each round.
        if (HostExt::PtInRect (where, &fFrame) != inside)
        {
            inside = ! inside;
            SetPressed (inside);
        }

        // The loop holds control until the button is released, so the host gets its turn on each
        // round.
        YieldToHost();
    }

    SetPressed (false);
}

// Drags a child inside this view's frame, less one pixel on each side, until the button is
// released.
void CPlugInView::TrackSubViewClick (const EventRecord* event, CPlugInView* child)
{
    if (child == nullptr)
        return;

    auto limit = fFrame;
    HostExt::InsetRect (&limit, 1, 1);
    const auto& c = child->fFrame;
    const auto where = event->where;
    // Turns limits for the child's edges into limits for the mouse by adding the distance from
    // edge to click. With this frame from 0 to 100, the child from 10 to 20 and a click at 13, the
    // mouse may go from 1 + 13 - 10 = 4 to 99 + 13 - 20 = 92.
    limit.top = static_cast<int16_t> (limit.top + where.v - c.top);
    limit.left = static_cast<int16_t> (limit.left + where.h - c.left);
    limit.bottom = static_cast<int16_t> (limit.bottom + where.v - c.bottom);
    limit.right = static_cast<int16_t> (limit.right + where.h - c.right);
    auto last = where;
    child->SetTracking (true);
    const DragEnd end (*child, DragEnd::kTracking);

    while (HostExt::StillDown())
    {
        Point m {};
        HostExt::GetMouse (&m);

        if (m.v < limit.top)
            m.v = limit.top;
        else if (m.v >= limit.bottom)
            m.v = limit.bottom;

        if (m.h < limit.left)
            m.h = limit.left;
        else if (m.h >= limit.right)
            m.h = limit.right;

        if (m.h != last.h || m.v != last.v)
        {
            child->DragBy (static_cast<int16_t> (m.h - last.h), static_cast<int16_t> (m.v - last.v));
            // Told after the move, so an override reads the child's new frame.
            SubViewMoved (child);
            // Holds the limited point and not the raw mouse position, so the child keeps its place
            // under the mouse when that leaves the range and returns.
            last = m;
        }

        YieldToHost();
    }
}

void CPlugInView::SetPressed (bool pressed)
{
    // Without a change there is no redraw.
    if ((fPressed != 0) == pressed)
        return;

    fPressed = pressed ? 1 : 0;
    Invalidate (nullptr);
}

void CPlugInView::SetClickable (bool clickable)   { fClickable = clickable ? 1 : 0; }
bool CPlugInView::IsClickable()                   { return fClickable != 0; }

//==============================================================================
void CPlugInView::Idle (int32_t argument)
{
    // Children idle first, and each view yields once after its own children.
    for (auto* child = fFirstChild; child != nullptr; child = child->fNextSibling)
        child->Idle (argument);

    YieldToHost();
}

void CPlugInView::YieldToHost()
{
    // Does nothing until SetGroup has supplied a group.
    if (auto* group = layer().group)
        group->YieldGroupLock();
}

void CPlugInView::SetGroup (CProcessGroupInterface* group) noexcept   { layer().group = group; }

//==============================================================================
bool CPlugInView::IsHighlighted()
{
    // The nearest ancestor that overrides this decides for the views inside it; a root answers
    // false.
    return fParent != nullptr && fParent->IsHighlighted();
}

// Climbs to the ancestor that knows the highlight. A root answers zeros and an empty text, and
// `text` may be null there.
void CPlugInView::GetHighlightInfo (int16_t* first, int16_t* second, unsigned char* text)
{
    if (fParent != nullptr)
    {
        fParent->GetHighlightInfo (first, second, text);
        return;
    }

    *first = 0;
    *second = 0;

    if (text != nullptr)
        text[0] = 0;
}

IControlValueView* CPlugInView::FindControlValueView (uint32_t id)
{
    // An id is only a name in a description: the view that has it may be of any kind.
    return dynamic_cast<IControlValueView*> (FindSubViewById (id));
}

// Leaves `index` untouched when no clickable view lies under the point, so the caller must set it
// beforehand.
void CPlugInView::GetControlIndexAt (Point where, int32_t* index)
{
    auto* view = FindViewAt (where);

    while (view != nullptr && ! view->IsClickable())
        view = view->GetParent();

    if (view != nullptr)
        view->GetControlIndex (index);
}

// Looks at direct children and takes the first with a matching index. Indices start at 1, and `id`
// is written only when the answer is true.
bool CPlugInView::FindProcessControlViewId (int32_t index, uint32_t* id)
{
    if (index < 1)
        return false;

    for (auto* child = GetFirstSubView(); child != nullptr; child = child->GetNextSibling())
    {
        auto* shown = child->IsProcessControlView() ? dynamic_cast<IControlValueView*> (child) : nullptr;

        if (shown != nullptr && shown->GetProcessControlIndex() == index)
        {
            *id = child->GetId();
            return true;
        }
    }

    return false;
}

// 0 stands for no control, as FindProcessControlViewId accepts indices from 1.
void CPlugInView::GetControlIndex (int32_t* index)   { *index = 0; }
bool CPlugInView::IsProcessControlView()             { return false; }
