#pragma once

#include "host_extension/HostDrawing.h"

#include <cstdint>

//==============================================================================
/** Stand-in for the font metrics and the polygons of the host extension library,
    which menus draw their entries and arrows with. The metrics are the drawing
    stand-in's fixed ones; a polygon is only recorded, as the drawing is.
*/
namespace HostExt
{
    /** The metrics of the current port's font. */
    struct FontInfo
    {
        int16_t ascent;
        int16_t descent;
        int16_t widMax;
        int16_t leading;
    };

    void GetFontInfo (FontInfo* info);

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
