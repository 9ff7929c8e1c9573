#pragma once

#include "host_extension/HostDrawing.h"

#include <cstddef>
#include <string>
#include <vector>

//==============================================================================
/** What a test sets up for the drawing stand-in, and what it reads back.

    Every call that reads or changes a port, draws or touches a region or pattern
    is recorded as one line of text: its name and its arguments in decimal (rects
    as top left bottom right, points and pen moves h before v, colours in four
    hexadecimal digits each, ports and windows by the names they were made with,
    patterns by their resource id or "new").
*/
namespace HostDrawingSimulation
{
    /** The most recorded calls kept, the newest: a whole dialog's drawing, with room
        to spare, but not every call of a host that stays up for thousands of instances.
    */
    constexpr std::size_t kKeptCalls = 8192;

    /** Forgets every port, window, region and pattern, the record, the mouse script;
        the clock goes back to 0.
    */
    void Reset();

    /** A window of the host, its frame at `bounds` on the screen; `native` is the
        system's window inside it, if there is one.
    */
    HostExt::WindowPtr NewWindow (const std::string& name, HostExt::Rect bounds, void* native = nullptr);

    /** A port drawing into `window` (may be null), its local (0, 0) at `screenTopLeft`. */
    HostExt::GrafPtr NewPort (const std::string& name, HostExt::Point screenTopLeft = {}, HostExt::WindowPtr window = nullptr);

    std::vector<std::string> GetCalls();

    /** Adds a line to the record: the other host services that draw (native
        controls, text editing) record their calls here, in one order with the
        drawing calls.
    */
    void RecordCall (const std::string& line);

    /** A rect as the record writes it: top left bottom right. */
    std::string RectText (const HostExt::Rect& rect);

    /** The names ports and windows were made with; "null" for none. */
    std::string GetPortName (HostExt::GrafPtr port);
    std::string GetWindowName (HostExt::WindowPtr window);

    /** The record since the last call, which clears it. */
    std::vector<std::string> TakeCalls();

    //==============================================================================
    /** One step of the mouse script: whether the button is held, and where (global). */
    struct MouseStep
    {
        bool isDown;
        HostExt::Point where;
    };

    /** Replaces the script. Once the steps are used up, the button is up. */
    void ScriptMouse (std::vector<MouseStep> steps);

    void SetElapsedMilliseconds (uint32_t now);
    void AdvanceMilliseconds (uint32_t step);

    //==============================================================================
    HostExt::GrafPtr GetCurrentPort();
    HostExt::Point GetOrigin (HostExt::GrafPtr port);

    /** The rectangles of the port's clip region, largest pieces as the difference made them. */
    std::vector<HostExt::Rect> GetClip (HostExt::GrafPtr port);

    HostExt::RGBColour GetForeColour (HostExt::GrafPtr port);
    HostExt::RGBColour GetBackColour (HostExt::GrafPtr port);

    /** The resource id of the port's background pattern; 0 for the plain one, -1 for
        one made with NewPixPat.
    */
    int GetBackPatternId (HostExt::GrafPtr port);

    /** The resource id a pattern was loaded from; -1 for one made with NewPixPat or unknown. */
    int GetPatternId (HostExt::PixPatHandle pattern);

    std::size_t GetLiveRegionCount();
    std::size_t GetLivePatternCount();

    /** While set, NewRgn answers null. */
    void SetRegionAllocationFails (bool fails);
}
