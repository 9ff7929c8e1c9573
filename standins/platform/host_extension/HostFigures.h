#pragma once

#include "host_extension/HostDrawing.h"

#include <cstdint>

//==============================================================================
/** Stand-in for the shape services of the host extension library that control
    editors draw with: the pen's size, framed rectangles and ovals, erased ovals,
    colours by the host's standard codes, and the angle of a point seen from a
    rectangle's centre.

    Drawn shapes are only recorded (HostDrawingSimulation), with the current
    port's colour, as the other drawing calls are.
*/
namespace HostExt
{
    /** The pen back to 1 x 1 and the copy mode. */
    void PenNormal();
    void PenSize (int16_t width, int16_t height);

    /** A 1-pixel outline of the rectangle in the foreground colour. */
    void FrameRect (const Rect* rect);

    /** The oval inscribed in the rectangle: outlined with the pen, or erased with the background. */
    void FrameOval (const Rect* rect);
    void EraseOval (const Rect* rect);

    /** The angle of `point` seen from the centre of `rect`, in whole degrees
        clockwise from 12 o'clock (0..359), measured as if the rectangle were a
        square: a line to its top-right corner is at 45 degrees whatever its shape.
        The centre itself is at 0.
    */
    void PtToAngle (const Rect* rect, Point point, int16_t* angle);

    bool EqualPt (Point a, Point b);

    /** The host's standard colour codes. */
    constexpr int32_t kBlackColour = 33;
    constexpr int32_t kWhiteColour = 30;

    /** Sets the foreground or background colour by standard code; an unknown code sets black. */
    void ForeColor (int32_t code);
    void BackColor (int32_t code);
}
