#pragma once

#include "host_extension/HostExtension.h"

#include <cstdint>

//==============================================================================
/** Stand-in for the drawing and event services of the host extension library:
    the part of it that views draw, clip, hit-test and track the mouse with.

    Simulated with real arithmetic: rectangles, and regions as sets of disjoint
    rectangles (so a clip can have a hole). Each drawing port keeps its origin, clip
    region, pen and background colours, background pattern, pen position, pen and
    text modes, its place on the screen and the window it draws in; what is drawn
    is not kept, only recorded (see HostDrawingSimulation). The mouse follows a
    script; the clock is virtual and moves only when the simulation moves it.

    Points of the mouse script and of the screen are global; a port's local
    coordinates are global ones less the port's place on the screen plus its
    origin.
*/
namespace HostExt
{
    /** A colour: 16 bits per component. */
    struct RGBColour
    {
        uint16_t red;
        uint16_t green;
        uint16_t blue;
    };

    struct Region;
    using RgnHandle = Region*;

    struct PixPattern;
    using PixPatHandle = PixPattern*;

    /** The host's window record behind a port, and a window of the system. */
    struct HostWindow;
    using WindowPtr = HostWindow*;

    //==============================================================================
    /** Rectangle arithmetic; no port is needed and nothing is recorded. */

    /** The intersection of `a` and `b` into `out` (all zero when empty); true when not empty. */
    bool SectRect (const Rect* a, const Rect* b, Rect* out);

    /** The smallest rectangle holding `a` and `b`. */
    void UnionRect (const Rect* a, const Rect* b, Rect* out);

    /** True when the point lies in the rectangle (bottom and right edges excluded). */
    bool PtInRect (Point point, const Rect* rect);

    /** Moves each edge inwards by dh or dv. */
    void InsetRect (Rect* rect, int16_t dh, int16_t dv);

    bool EmptyRect (const Rect* rect);

    //==============================================================================
    /** The mouse. */

    /** True while the button is held in the current step of the mouse script. */
    bool StillDown();

    /** The mouse position of the current step, local to the current port; moves on
        to the script's next step.
    */
    void GetMouse (Point* where);

    /** The virtual clock, in milliseconds. */
    uint32_t ElapsedMilliseconds();

    //==============================================================================
    /** Ports. */
    void GetPort (GrafPtr* port);
    void SetPort (GrafPtr port);

    /** The origin the port has now. */
    void GetPortOrigin (GrafPtr port, Point* origin);

    /** Sets the current port's origin: its top-left corner gets these coordinates. */
    void SetOrigin (int16_t h, int16_t v);

    void LocalToGlobal (Point* point);
    void GlobalToLocal (Point* point);

    /** The host's window record of the port, and the system's window inside it. */
    WindowPtr GetPortWindow (GrafPtr port);
    void* GetPortNativeWindow (GrafPtr port);

    /** Marks a rectangle (local to the window's port) of the window for update. */
    void InvalWindowRect (WindowPtr window, const Rect* rect);

    //==============================================================================
    /** Regions and the clip of the current port. */

    /** A new empty region; null when the host has no memory for one. */
    RgnHandle NewRgn();
    void DisposeRgn (RgnHandle region);
    void RectRgn (RgnHandle region, const Rect* rect);

    /** `out` := `a` less `b`; `out` may be `a` or `b`. */
    void DiffRgn (RgnHandle a, RgnHandle b, RgnHandle out);

    /** Copies the current port's clip into `region`, or sets it from `region`. */
    void GetClip (RgnHandle region);
    void SetClip (RgnHandle region);

    /** Sets the current port's clip to a rectangle. */
    void ClipRect (const Rect* rect);

    //==============================================================================
    /** Drawing in the current port. */
    void PenMode (int16_t mode);
    void TextMode (int16_t mode);
    void GetForeColour (RGBColour* colour);
    void SetForeColour (const RGBColour* colour);
    void GetBackColour (RGBColour* colour);
    void SetBackColour (const RGBColour* colour);

    /** Erases with the background colour and pattern; fills with the pen colour. */
    void EraseRect (const Rect* rect);
    void PaintRect (const Rect* rect);

    /** The pen, absolute (MoveTo, LineTo) and relative (Move, Line), h before v. */
    void MoveTo (int16_t h, int16_t v);
    void LineTo (int16_t h, int16_t v);
    void Move (int16_t dh, int16_t dv);
    void Line (int16_t dh, int16_t dv);

    /** Text in the current port, with fixed metrics: every character is 6 wide, the
        line 12 high (ascent 9, descent 3). `text` is length-prefixed.
    */
    void DrawString (const unsigned char* text);
    int16_t StringWidth (const unsigned char* text);

    /** The metrics of the current port's font: the fixed ones above. */
    struct FontInfo
    {
        int16_t ascent;
        int16_t descent;
        int16_t widMax;
        int16_t leading;
    };

    void GetFontInfo (FontInfo* info);

    /** The text settings of the current port (TextMode above sets the mode), and
        those of any port. A new port has font 0, face 0 (plain), size 12, mode 1.
    */
    void TextFont (int16_t font);
    void TextFace (int16_t face);
    void TextSize (int16_t size);
    int16_t GetPortTextFont (GrafPtr port);
    int16_t GetPortTextFace (GrafPtr port);
    int16_t GetPortTextMode (GrafPtr port);
    int16_t GetPortTextSize (GrafPtr port);

    /** The bold bit of a text face. */
    constexpr int16_t kBoldFace = 1;

    /** Moves the pixels of `rect` in the current port by (dh, dv) and sets `exposed`
        to the part of `rect` they uncovered.
    */
    void ScrollRect (const Rect* rect, int16_t dh, int16_t dv, RgnHandle exposed);

    /** The smallest rectangle holding the region; all zero for an empty one. */
    void GetRegionBounds (RgnHandle region, Rect* bounds);

    //==============================================================================
    /** Background patterns. */

    /** The current port's background becomes the host's plain pattern. */
    void BackPatPlain();

    /** A new pattern; null when the host has no memory for one. */
    PixPatHandle NewPixPat();

    /** Copies the port's background pattern into `pattern`. */
    void CopyPortBackPixPat (GrafPtr port, PixPatHandle pattern);
    void SetPortBackPixPat (GrafPtr port, PixPatHandle pattern);

    /** The pattern resource `id` of the current resource file; null when absent. */
    PixPatHandle GetPixPat (int16_t id);
    void DisposePixPat (PixPatHandle pattern);
}
