#pragma once

#include "host_extension/HostDrawing.h"
#include "process/IControlValueView.h"

#include <cstdint>

//==============================================================================
/** The root view of an instance, as the instance drives it: the host's window
    calls that the instance passes on (attach or detach a port, activate, keys,
    clicks, redraws, moves) and the view's size.

    The views live in a layer above the instances; this is the whole of what an
    instance knows of them. The instance owns its view through this interface.
*/
class IProcessView
{
public:
    virtual ~IProcessView() = default;

    /** Finishes building the view tree once it stands; answers 0. */
    virtual int32_t Initialize() = 0;

    /** Attaches the tree to a host drawing port, or detaches it (null). */
    virtual void SetPort (HostExt::GrafPtr port) = 0;

    /** The view's frame. */
    virtual void GetBounds (HostExt::Rect* bounds) = 0;

    virtual void Activate() = 0;
    virtual void Deactivate() = 0;

    /** A key down, which sets `handled` when some view took it. */
    virtual void HandleKeyDown (const HostExt::EventRecord* event, bool* handled) = 0;

    virtual void HandleMouseDownAt (const HostExt::EventRecord* event) = 0;

    /** Redraws the area at once; null redraws the whole visible view. */
    virtual void Invalidate (const HostExt::Rect* area) = 0;

    /** Moves the view's top-left corner to (h, v). */
    virtual void MoveTo (int16_t h, int16_t v) = 0;

    /** The control value view with `id` in the tree; null when there is none, or
        when the view with that id shows no control value.
    */
    virtual IControlValueView* FindControlValueView (uint32_t /*id*/)   { return nullptr; }

    /** The id of the first view directly under this one that shows control `index`
        of the instance; false when none does.
    */
    virtual bool FindProcessControlViewId (int32_t /*index*/, uint32_t* /*id*/)   { return false; }

    /** Writes the control index of the innermost clickable view at the point (in
        the port's coordinates); writes nothing when no view is there.
    */
    virtual void GetControlIndexAt (HostExt::Point /*where*/, int32_t* /*index*/) {}

protected:
    IProcessView() = default;
};
