#pragma once

#include "host_extension/HostDrawing.h"

//==============================================================================
/** Stand-in for the screen devices of the host extension library: the screens of
    the machine, each a rectangle in global coordinates. One 1024 x 768 screen
    unless a test sets others (HostMenusSimulation).
*/
namespace HostExt
{
    struct ScreenDevice;
    using GDHandle = ScreenDevice*;

    /** The first screen device, and the one after `device`; null after the last. */
    GDHandle GetDeviceList();
    GDHandle GetNextDevice (GDHandle device);

    /** The first screen device whose bounds hold the point (global); null when none does. */
    GDHandle GetDeviceAt (Point where);

    /** The bounds of a screen device; all zero for one the host does not know. */
    void GetDeviceBounds (GDHandle device, Rect* bounds);
}
