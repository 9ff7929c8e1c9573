#pragma once

#include "host_extension/HostDrawing.h"
#include "host_extension/HostExtension.h"

#include <cstdint>

//==============================================================================
/** Stand-in for the native controls of the host's toolbox (push buttons, check
    boxes, radio buttons and controls described by 'CNTL' resources) and for
    plotting icons.

    Simulated: each control's window, rectangle, title, visibility and range; its
    drawing and tracking are only recorded, with the drawing calls
    (HostDrawingSimulation). A control the service did not make, or has disposed
    of, is ignored.
*/
namespace HostExt
{
    struct NativeControl;
    using ControlHandle = NativeControl*;

    /** A new control in `window`; `title` is length-prefixed. Null when the host has
        no memory for one.
    */
    ControlHandle NewControl (WindowPtr window, const Rect* bounds, const unsigned char* title, bool visible,
                              int16_t value, int16_t minimum, int16_t maximum, int16_t procId, void* reference);

    /** A new control in `window` as the 'CNTL' resource `id` of the current resource
        file describes it; null when there is no such resource, or it is too short.
    */
    ControlHandle GetNewControl (int16_t id, WindowPtr window);

    void DisposeControl (ControlHandle control);
    void GetControlBounds (ControlHandle control, Rect* bounds);

    /** Moves the control's top-left corner to (h, v). */
    void MoveControl (ControlHandle control, int16_t h, int16_t v);

    void ShowControl (ControlHandle control);
    void DrawOneControl (ControlHandle control);

    /** Follows a click at `where` on the control; answers the part clicked, 0 when the
        mouse was let go outside the control.
    */
    int16_t TrackControl (ControlHandle control, Point where, void* actionProc);

    /** Draws the icon held in `icon` ('ICON' data) into `frame`. */
    void PlotIcon (const Rect* frame, Handle icon);
}
