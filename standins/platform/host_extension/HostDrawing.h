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

    /** The smallest rectangle holding the region; all zero for an empty one. */
    void GetRegionBounds (RgnHandle region, Rect* bounds);

    /** Moves the pixels of `rect` in the current port by (dh, dv); `uncovered` receives
        the part of `rect` that the move leaves to be drawn again.
    */
    void ScrollRect (const Rect* rect, int16_t dh, int16_t dv, RgnHandle uncovered);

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

    /** The metrics of the current port's font: fixed, as above (no leading). */
    struct FontInfo
    {
        int16_t ascent;
        int16_t descent;
        int16_t widMax;
        int16_t leading;
    };

    void GetFontInfo (FontInfo* info);

    /** A port's text font, size, face (style bits) and transfer mode. A new port has
        font 0, size 0, face 0 and mode 1.
    */
    struct TextSettings
    {
        int16_t font;
        int16_t size;
        int16_t face;
        int16_t mode;
    };

    void GetTextSettings (GrafPtr port, TextSettings* settings);

    /** Sets the current port's text settings. */
    void SetTextSettings (const TextSettings* settings);

    /** The width of `count` characters of `text` from `first`. */
    int16_t TextWidth (const char* text, int16_t first, int16_t count);

    /** Draws `count` characters of `text` from `first` at the pen, which moves past them. */
    void DrawText (const char* text, int16_t first, int16_t count);

    /** Draws `length` characters of `text` wrapped into `box` (justification -2 left,
        -1 right, 1 centre, 0 the system's direction).
    */
    void TextBox (const char* text, int32_t length, const Rect* box, int16_t justification);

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
