#pragma once

#include "process/IProcessView.h"
#include "views/base/SViewItem.h"

#include "host_extension/HostDrawing.h"

#include <cstdint>

class CProcessGroupInterface;

//==============================================================================
/** The root of every view an instance shows in the host's plug-in window: a
    rectangle in a host drawing port, in a tree of views (parent, first child, next
    sibling) that owns its children.

    The root keeps the keyboard focus and routes keys, clicks and drawing through
    the tree. Drawing happens only between BeginDrawing and EndDrawing, at most
    four brackets deep; every bracket this class opens is closed again, also when
    what runs inside it throws, so an error leaves the port's current port,
    origin and clip as they were and no region behind.

    While a pop-up covers part of another port, drawing in that port skips the
    covered area and remembers what it skipped; when the cover goes, the skipped
    views are redrawn, the last remembered first.

    Coordinates are the host's 16-bit local coordinates of the port. Checks throw
    CEngineError: -7053 for a missing port or region, -7400 for a failed
    condition (a fifth bracket, an end without a bracket, a 129th pending redraw).
*/
class CPlugInView : public IProcessView
{
public:
    using Rect = HostExt::Rect;
    using Point = HostExt::Point;
    using Colour = HostExt::RGBColour;
    using EventRecord = HostExt::EventRecord;
    using GrafPtr = HostExt::GrafPtr;

    /** 'NONE': no id; it never matches a search. */
    static constexpr uint32_t kNoId = 0x4E4F4E45;

    /** The message of a click that a control editor simulates. */
    static constexpr uint32_t kSimulatedClick = 0x12345678;

    /** The shift key's modifier bit. */
    static constexpr uint16_t kShiftKey = 0x0200;

    static constexpr int kMaxDrawingDepth = 4;
    static constexpr int kMaxPendingRedraws = 128;

    /** A hidden view is parked this far to the right; a left edge at or beyond
        kHiddenThreshold counts as hidden.
    */
    static constexpr int16_t kHiddenOffset = 16384;
    static constexpr int16_t kHiddenThreshold = 8192;

    CPlugInView();
    ~CPlugInView() override;

    CPlugInView (const CPlugInView&) = delete;
    CPlugInView& operator= (const CPlugInView&) = delete;

    //==============================================================================
    /** Runs FinishCreation and answers its result. */
    int32_t Initialize() override;

    /** Null does nothing. With `nest`, the view goes into the innermost child whose
        frame encloses its frame; otherwise it is appended to the children.
    */
    virtual void AddSubView (CPlugInView* view, bool nest);

    /** Links the view after this view's last sibling, under this view's parent. */
    virtual void AddSibling (CPlugInView* view);
    virtual void SetParent (CPlugInView* parent);

    /** The innermost view whose frame holds the point; null outside this view. */
    virtual CPlugInView* FindViewAt (Point where);

    /** Receives the item the view was built from; nothing here. */
    virtual void SetSourceItem (const SViewItem& item);

    /** Called after each step of a child's drag; nothing here. */
    virtual void SubViewMoved (CPlugInView* child);

    void Activate() override;
    void Deactivate() override;

    /** Attaches the tree to a port (null detaches it, ending any edit in progress). */
    void SetPort (GrafPtr port) override;
    void GetBounds (Rect* bounds) override;

    /** FindSubViewById, when the view found shows a control value. */
    IControlValueView* FindControlValueView (uint32_t id) override;

    /** The view at the point, or the first clickable view above it, answers. */
    void GetControlIndexAt (Point where, int32_t* index) override;

    /** Looks among this view's children only (not deeper), in order. Index 0
        names no control: a process control view bound to none shows 0.
    */
    bool FindProcessControlViewId (int32_t index, uint32_t* id) override;

    /** Parks the view far to the right, or brings it back; twice changes nothing. */
    virtual void Show();
    virtual void Hide();

    //==============================================================================
    /** Editing with the keyboard focus; the base takes no keys and no focus. */
    virtual void HandleKey (int16_t character, bool* handled);
    virtual void EndEditing (bool accept);
    virtual void BeginEditing();
    virtual bool WantsFocus();

    /** At the root: Escape cancels the edit, Return accepts it, Enter accepts and
        goes on editing, Tab and shift-Tab move the focus among the focus view's
        siblings (wrapping round); any other key goes to the focus view.
    */
    void HandleKeyDown (const EventRecord* event, bool* handled) override;

    /** At the root: the click goes to the innermost clickable view under it, which
        takes the focus when it wants it and the root is active; a click elsewhere
        cancels the edit in progress.
    */
    void HandleMouseDownAt (const EventRecord* event) override;

    /** Follows the mouse until the button is released, looking pressed while it is inside. */
    virtual void TrackClick (const EventRecord* event, bool simulated);

    /** Drags `child` with the mouse, keeping it inside this view's frame inset by 1. */
    virtual void TrackSubViewClick (const EventRecord* event, CPlugInView* child);

    /** Draws this view's content, then each child over it where it meets `area`. */
    virtual void Paint (const Rect& area);

    /** Redraws at once the visible part of `area` (null: the whole visible view);
        nothing without a port.
    */
    void Invalidate (const Rect* area) override;

    /** Passes the call to every child, then lets the host run (one yield of the
        group lock per view).
    */
    virtual void Idle (int32_t argument);

    virtual void SetPressed (bool pressed);
    virtual void SetClickable (bool clickable);
    virtual bool IsClickable();

    /** Moves the frame and every child's by (dh, dv) without drawing. */
    virtual void OffsetBy (int16_t dh, int16_t dv);

    //==============================================================================
    virtual void GetForeColor (Colour* colour);
    virtual void GetBackColor (Colour* colour);
    virtual void SetForeColor (const Colour& colour);
    virtual void SetBackColor (const Colour& colour);

    /** The pattern the background is erased with; the parent's, null at the root. */
    virtual HostExt::PixPatHandle GetBackgroundPattern();
    virtual void BeginBackgroundPattern();
    virtual void EndBackgroundPattern();

    virtual void GetControlIndex (int32_t* index);
    virtual bool IsProcessControlView();
    virtual bool IsHighlighted();
    virtual void GetHighlightInfo (int16_t* first, int16_t* second, unsigned char* text);

    /** The pattern resource `id` of the plug-in's resource file; null when absent. */
    virtual HostExt::PixPatHandle LoadPattern (int16_t id);

    /** At the root, connects the views; nothing in a view with a parent. */
    virtual int32_t FinishCreation();
    virtual void ConnectViews();
    virtual void DisconnectViews();

    virtual void PaintBackground (const Rect& area);
    virtual void PaintContent (const Rect& area);
    virtual void HandleMouseDown (const EventRecord* event);

    //==============================================================================
    /** Unlinks the child, with its sub-tree; this view and each view above it hear
        of it (SubViewRemoved), so that none keeps pointing into the sub-tree.
    */
    void RemoveSubView (CPlugInView* child);
    void DeleteSubViews();

    /** Whether `view` is this view or lies in its sub-tree. */
    bool Contains (const CPlugInView* view) const noexcept;

    CPlugInView* GetFirstSubView() const noexcept    { return fFirstChild; }
    CPlugInView* GetNextSibling() const noexcept     { return fNextSibling; }
    CPlugInView* GetParent() const noexcept          { return fParent; }
    CPlugInView* GetRootView() noexcept;

    uint32_t GetId() const noexcept              { return fId; }
    void SetId (uint32_t id) noexcept            { fId = id; }
    GrafPtr GetPort() const noexcept             { return fPort; }
    void SetFrameRect (const Rect& frame) noexcept { fFrame = frame; }
    void GetFrameRect (Rect* frame) const noexcept { *frame = fFrame; }
    const Rect& GetFrameRect() const noexcept    { return fFrame; }
    void SetClipRect (const Rect& clip) noexcept { fClip = clip; }
    bool IsPressed() const noexcept              { return fPressed != 0; }
    bool IsClickForwarded() const noexcept       { return fClickForwarded != 0; }
    void SetClickForwarded (bool forwarded) noexcept { fClickForwarded = forwarded ? 1 : 0; }
    bool IsTracking() const noexcept             { return fTracking != 0; }
    void SetTracking (bool tracking) noexcept    { fTracking = tracking ? 1 : 0; }
    bool IsActive() const noexcept               { return fActive != 0; }
    CPlugInView* GetFocusView() const noexcept   { return fFocus; }
    int16_t GetDrawingDepth() const noexcept     { return fDepth; }

    /** The first view with `id` among the children, then in their sub-trees, a
        level of the tree before the next; null for 'NONE' or when none has it.
    */
    CPlugInView* FindSubViewById (uint32_t id);

    /** The frame cut to the clip rect and to every ancestor's visible rect. */
    void GetVisibleRect (Rect* visible);

    /** Moves the view and marks its old and new places for update. */
    void MoveBy (int16_t dh, int16_t dv);
    void MoveTo (int16_t h, int16_t v) override;

    /** Moves the view one step of a drag, redrawing what it uncovers. */
    void DragBy (int16_t dh, int16_t dv);
    void InvalidateFrame();

    /** Opens a drawing bracket in the view's port, clipped to its visible rect (and
        `area` when given), less any cover of another port.
    */
    void BeginDrawing (const Rect* area);
    void EndDrawing();

    //==============================================================================
    /** A pop-up in `port` covers `area` (local to the current port); a null port
        removes the cover and redraws what drawing skipped meanwhile.
    */
    static void SetCoveredRect (GrafPtr port, const Rect* area);

    /** The group whose lock views give up while tracking and idling; may be null. */
    static void SetGroup (CProcessGroupInterface* group) noexcept;

    /** How many redraws wait for the cover to go. */
    static int GetPendingRedrawCount() noexcept;

    /** The strips of `before` that a view moving to `after` uncovers. */
    static void GetExposedStrips (const Rect& before, const Rect& after, Rect* stripA, Rect* stripB);

    /** Makes the plug-in's resource file current, answering the previous one, and
        makes that one current again.
    */
    static int16_t UsePlugInResourceFile();
    static void RestoreResourceFile (int16_t previous);

    /** The plug-in's resource file current for one scope. */
    class PlugInResourceScope
    {
    public:
        PlugInResourceScope() : previous (UsePlugInResourceFile()) {}
        ~PlugInResourceScope() { RestoreResourceFile (previous); }

        PlugInResourceScope (const PlugInResourceScope&) = delete;
        PlugInResourceScope& operator= (const PlugInResourceScope&) = delete;

    private:
        int16_t previous;
    };

protected:
    /** Opens a drawing bracket that closes when it goes out of scope. */
    class DrawingBracket
    {
    public:
        DrawingBracket (CPlugInView& view, const Rect* area) : owner (view) { owner.BeginDrawing (area); }
        ~DrawingBracket();

        DrawingBracket (const DrawingBracket&) = delete;
        DrawingBracket& operator= (const DrawingBracket&) = delete;

    private:
        CPlugInView& owner;
    };

    /** `gone` and its sub-tree left this view's sub-tree: a view that remembers one
        of them forgets it here, before it may be deleted. Nothing here.
    */
    virtual void SubViewRemoved (CPlugInView* gone);

    /** Gives the group lock up for a moment, when there is a group. */
    static void YieldToHost();

    /** Sets this view's active flag alone, leaving its children as they are. */
    void SetActiveFlag (bool active) noexcept    { fActive = active ? 1 : 0; }

private:
    class DragEnd;

    struct DrawingState
    {
        GrafPtr savedPort;
        Point savedOrigin;
        HostExt::RgnHandle savedClip;
    };

    void ClipToVisibleArea (const Rect* area);
    void MoveFocusByTab (bool backwards);
    CPlugInView* FindFocusCandidate (CPlugInView* from, CPlugInView* to, bool last) const;

    Colour fForeColour { 0x0000, 0x0000, 0x2222 };
    Colour fBackColour { 0x8888, 0x8888, 0x8888 };
    GrafPtr fPort = nullptr;
    CPlugInView* fParent = nullptr;
    CPlugInView* fFocus = nullptr;
    uint8_t fActive = 0;
    Point fPortOrigin {};
    Rect fFrame {};
    Rect fClip { -32000, -32000, 32000, 32000 };
    uint8_t fClickable = 0;
    uint8_t fPressed = 0;
    uint8_t fClickForwarded = 0;
    uint8_t fTracking = 0;
    uint32_t fId = kNoId;
    CPlugInView* fFirstChild = nullptr;
    CPlugInView* fNextSibling = nullptr;
    DrawingState fStates[kMaxDrawingDepth] {};
    int16_t fDepth = 0;
};
