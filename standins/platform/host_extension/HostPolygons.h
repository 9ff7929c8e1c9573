#pragma once

#include "host_extension/HostDrawing.h"

#include <cstdint>

//==============================================================================
/** Stand-in for the polygons of the host extension library, which menus draw
    their arrows with. A polygon is only recorded, as the drawing is.
*/
namespace HostExt
{
    struct Polygon;
    using PolyHandle = Polygon*;

    /** The black pattern that FillPoly fills with. */
    struct Pattern;
    const Pattern* GetBlackPattern();

    /** Starts a polygon at the pen position: the pen moves that follow make its
        edges until ClosePoly; null when the host has no memory for it.
    */
    PolyHandle OpenPoly();
    void ClosePoly();
    void FillPoly (PolyHandle polygon, const Pattern* pattern);
    void KillPoly (PolyHandle polygon);
}
