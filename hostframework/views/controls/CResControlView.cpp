/*
 * Refuses a missing id before asking the host for anything, then moves the new control to the
 * frame's corner before its bounds are read back as the frame.
 */
#include "views/controls/CResControlView.h"

#include "util/ErrorChecks.h"

HostExt::ControlHandle CResControlView::CreateControl()
{
    ThrowIfFalse (fResourceId != kNoResource ? 1 : 0);

    HostExt::ControlHandle control = nullptr;
    {
        const PlugInResourceScope resources;
        control = HostExt::GetNewControl (fResourceId, HostExt::GetPortWindow (GetPort()));
    }

    ThrowIfNull (control);
    HostExt::MoveControl (control, GetFrameRect().left, GetFrameRect().top);
    Rect bounds {};
    HostExt::GetControlBounds (control, &bounds);
    SetFrameRect (bounds);
    return control;
}
