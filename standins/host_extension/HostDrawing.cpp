/*
 * Simulates drawing without pixels: calls change ports, regions and patterns held in one
 * DrawingState, and many leave a text line in its record for a test to compare. A test makes
 * windows and ports through HostDrawingSimulation, SetPort picks one, and later calls act on that
 * current port unless they are handed a port themselves. A Call object holds the lock while the
 * state is used. Region and pattern handles are checked against the live tables before they are
 * followed, but port and window pointers are followed as given, and Reset frees them.
 */
#include "host_extension/HostDrawing.h"
#include "host_extension/HostDrawingSimulation.h"
#include "common/FourCharCode.h"
#include "common/RecentLog.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace HostExt
{
    struct Region
    {
        // Disjoint, non-empty rectangles; an empty list is the empty region.
        std::vector<Rect> rects;
    };

    struct PixPattern
    {
        // A pattern is only its id here: 0 is the plain background, and -1 marks a new pattern
        // nothing has been copied into yet.
        int id = -1;
    };

    struct HostWindow
    {
        std::string name;
        Rect bounds;
        void* native;
    };

    struct GrafPort
    {
        std::string name;
        Point screenTopLeft {};
        HostWindow* window = nullptr;
        // The local coordinates of the port's top-left corner, which lies at `screenTopLeft` on
        // the screen; toLocal and toGlobal need both.
        Point origin {};
        Region clip { { Rect { -32767, -32767, 32767, 32767 } } };
        RGBColour fore { 0, 0, 0 };
        RGBColour back { 0xFFFF, 0xFFFF, 0xFFFF };
        int backPatternId = 0;
        Point pen {};
        TextSettings text { 0, 0, 0, 1 };
    };
}

namespace
{
    using namespace HostExt;

    // Text measuring and pen movement share this one width, so a measured string and the pen after
    // drawing it agree.
    constexpr int16_t kCharWidth = 6;
    constexpr FontInfo kFontInfo { 9, 3, kCharWidth, 0 };
    constexpr uint32_t kPatternType = 0x70706174;   // 'ppat'

    struct DrawingState
    {
        // Recursive, so a thread inside one call can enter another without blocking on itself.
        std::recursive_mutex lock;
        // Ports and windows are held by pointer, so the addresses handed out survive growth of
        // these vectors.
        std::vector<std::unique_ptr<GrafPort>> ports;
        std::vector<std::unique_ptr<HostWindow>> windows;
        std::map<Region*, std::unique_ptr<Region>> regions;
        std::map<PixPattern*, std::unique_ptr<PixPattern>> patterns;
        RecentLog<std::string, HostDrawingSimulation::kKeptCalls> calls;
        std::vector<HostDrawingSimulation::MouseStep> mouse;
        // Index of the step StillDown and GetMouse answer from; equal to the size of `mouse` once
        // the script has run out.
        std::size_t mouseStep = 0;
        uint32_t clock = 0;
        GrafPort* current = nullptr;
        bool regionsFail = false;
    };

    DrawingState& state()
    {
        static DrawingState instance;
        return instance;
    }

    std::string text (const Rect& r)
    {
        return std::to_string (r.top) + " " + std::to_string (r.left) + " " + std::to_string (r.bottom) + " " + std::to_string (r.right);
    }

    std::string text (const RGBColour& c)
    {
        char buffer[16];
        std::snprintf (buffer, sizeof (buffer), "%04x %04x %04x", c.red, c.green, c.blue);
        return buffer;
    }

    std::string text (const GrafPort* port)
    {
        return port != nullptr ? port->name : "null";
    }

    std::string text (int h, int v)
    {
        return std::to_string (h) + " " + std::to_string (v);
    }

    /** Locks the state for one call and records it when given a line. */
    class Call
    {
    public:
        Call() : s (state()), guard (s.lock) {}

        // Delegating takes the lock before the line is added. `guard` is built from `s`, so `s`
        // must stay declared ahead of it.
        explicit Call (const std::string& line) : Call() { s.calls.Add (line); }

        DrawingState& s;

        /** The current port; a call that needs one and finds none does nothing. */
        GrafPort* port() const { return s.current; }

        // Null for a handle that is not in the table; the handle is only looked up, not followed.
        Region* region (RgnHandle handle) const
        {
            return s.regions.count (handle) != 0 ? handle : nullptr;
        }

    private:
        std::lock_guard<std::recursive_mutex> guard;
    };

    bool isEmpty (const Rect& r)
    {
        return r.bottom <= r.top || r.right <= r.left;
    }

    /** The pieces of `r` outside `cut`: at most four disjoint rectangles. */
    std::vector<Rect> subtract (const Rect& r, const Rect& cut)
    {
        Rect common {};

        if (! SectRect (&r, &cut, &common))
            return { r };

        // With r = 0 0 10 10 and cut = 2 3 5 6 the pieces are 0 0 2 10 above, 5 0 10 10 below, 2 0
        // 5 3 to the left and 2 6 5 10 to the right. The first two take the full width and the
        // sides only the common height, so none overlap.
        std::vector<Rect> pieces {
            { r.top, r.left, common.top, r.right },
            { common.bottom, r.left, r.bottom, r.right },
            { common.top, r.left, common.bottom, common.left },
            { common.top, common.right, common.bottom, r.right } };
        // Where `cut` reaches an edge of `r`, the piece on that side is empty; dropping it keeps
        // empty rectangles out of regions.
        pieces.erase (std::remove_if (pieces.begin(), pieces.end(), [] (const Rect& p) { return isEmpty (p); }), pieces.end());
        return pieces;
    }

    const HostDrawingSimulation::MouseStep* currentMouseStep (DrawingState& s)
    {
        return s.mouseStep < s.mouse.size() ? &s.mouse[s.mouseStep] : nullptr;
    }

    Point toLocal (const GrafPort* port, Point global)
    {
        if (port == nullptr)
            return global;

        // With the port's corner at v 100 on the screen and its origin at v 20, global v 110
        // becomes 110 - 100 + 20 = 30; toGlobal turns 30 back into 110.
        return { static_cast<int16_t> (global.v - port->screenTopLeft.v + port->origin.v),
                 static_cast<int16_t> (global.h - port->screenTopLeft.h + port->origin.h) };
    }

    Point toGlobal (const GrafPort* port, Point local)
    {
        if (port == nullptr)
            return local;

        return { static_cast<int16_t> (local.v + port->screenTopLeft.v - port->origin.v),
                 static_cast<int16_t> (local.h + port->screenTopLeft.h - port->origin.h) };
    }
}

namespace HostExt
{
    bool SectRect (const Rect* a, const Rect* b, Rect* out)
    {
        // Worked out in full before `out` is written, so `out` may be `a` or `b`. Rectangles that
        // only touch along an edge do not intersect, and `out` is then 0 0 0 0.
        const Rect r { std::max (a->top, b->top), std::max (a->left, b->left),
                       std::min (a->bottom, b->bottom), std::min (a->right, b->right) };
        *out = isEmpty (r) ? Rect {} : r;
        return ! isEmpty (r);
    }

    // An empty rectangle is not ignored: joining 0 0 0 0 to 10 10 20 20 gives 0 0 20 20, which is
    // why GetRegionBounds starts from a region's first piece. `out` may be one of the inputs.
    void UnionRect (const Rect* a, const Rect* b, Rect* out)
    {
        *out = { std::min (a->top, b->top), std::min (a->left, b->left),
                 std::max (a->bottom, b->bottom), std::max (a->right, b->right) };
    }

    bool PtInRect (Point point, const Rect* rect)
    {
        // The top and left edges are inside, the bottom and right ones outside, so adjoining
        // rectangles share no point.
        return point.v >= rect->top && point.v < rect->bottom && point.h >= rect->left && point.h < rect->right;
    }

    // Negative amounts grow the rectangle. Too large an amount turns it inside out, which
    // EmptyRect reports as empty: 0 0 10 10 inset by 6 is 6 6 4 4.
    void InsetRect (Rect* rect, int16_t dh, int16_t dv)
    {
        rect->top = static_cast<int16_t> (rect->top + dv);
        rect->bottom = static_cast<int16_t> (rect->bottom - dv);
        rect->left = static_cast<int16_t> (rect->left + dh);
        rect->right = static_cast<int16_t> (rect->right - dh);
    }

    bool EmptyRect (const Rect* rect)
    {
        return isEmpty (*rect);
    }

    //==============================================================================
    bool StillDown()
    {
        Call call;
        // Only looks at the current step; GetMouse is what moves on. A tracking loop has to call
        // GetMouse on each pass, or a step with the button down stays current.
        const auto* step = currentMouseStep (call.s);
        return step != nullptr && step->isDown;
    }

    void GetMouse (Point* where)
    {
        Call call;
        const auto* step = currentMouseStep (call.s);
        // Past the end of the script the last position keeps being answered, and 0 0 when there is
        // no script. Script positions are on the screen, so the answer depends on the current
        // port.
        const auto global = step != nullptr ? step->where
                                            : (call.s.mouse.empty() ? Point {} : call.s.mouse.back().where);
        *where = toLocal (call.port(), global);

        // Each call uses up one step: with steps down, down, up, a loop of StillDown then GetMouse
        // runs twice and stops at the third.
        if (step != nullptr)
            ++call.s.mouseStep;
    }

    uint32_t ElapsedMilliseconds()
    {
        // Simulated time moves when a test sets or advances it, not with the real clock, so a loop
        // polling it for a timeout does not end by itself.
        return Call().s.clock;
    }

    //==============================================================================
    void GetPort (GrafPtr* port)
    {
        const Call call;
        *port = call.s.current;
    }

    void SetPort (GrafPtr port)
    {
        // Null is accepted: the calls that act on the current port then change nothing.
        Call call ("SetPort " + text (port));
        call.s.current = port;
    }

    void GetPortOrigin (GrafPtr port, Point* origin)
    {
        const Call call ("GetPortOrigin " + text (port));
        *origin = port != nullptr ? port->origin : Point {};
    }

    void SetOrigin (int16_t h, int16_t v)
    {
        Call call ("SetOrigin " + text (h, v));

        // Changes what local coordinates mean from here on; the numbers in the clip and the pen
        // are not shifted with it.
        if (auto* port = call.port())
            port->origin = { v, h };
    }

    void LocalToGlobal (Point* point)
    {
        const Call call;
        *point = toGlobal (call.port(), *point);
    }

    void GlobalToLocal (Point* point)
    {
        const Call call;
        *point = toLocal (call.port(), *point);
    }

    WindowPtr GetPortWindow (GrafPtr port)
    {
        const Call call;
        return port != nullptr ? port->window : nullptr;
    }

    void* GetPortNativeWindow (GrafPtr port)
    {
        const Call call ("GetPortNativeWindow " + text (port));
        return port != nullptr && port->window != nullptr ? port->window->native : nullptr;
    }

    void InvalWindowRect (WindowPtr window, const Rect* rect)
    {
        const Call call ("InvalWindowRect " + (window != nullptr ? window->name : std::string ("null")) + " " + text (*rect));
    }

    //==============================================================================
    RgnHandle NewRgn()
    {
        Call call ("NewRgn");

        if (call.s.regionsFail)
            return nullptr;

        auto region = std::make_unique<Region>();
        auto* handle = region.get();
        call.s.regions.emplace (handle, std::move (region));
        return handle;
    }

    void DisposeRgn (RgnHandle region)
    {
        Call call ("DisposeRgn");
        call.s.regions.erase (region);
    }

    void RectRgn (RgnHandle region, const Rect* rect)
    {
        Call call;

        if (auto* r = call.region (region))
            r->rects = isEmpty (*rect) ? std::vector<Rect> {} : std::vector<Rect> { *rect };
    }

    void DiffRgn (RgnHandle a, RgnHandle b, RgnHandle out)
    {
        Call call;
        auto* from = call.region (a);
        auto* cut = call.region (b);
        auto* into = call.region (out);

        if (from == nullptr || cut == nullptr || into == nullptr)
            return;

        // Works on a copy that is stored last, so `out` may be the same region as `a` or `b`. Each
        // hole is cut from the pieces the holes before it left.
        auto rects = from->rects;

        for (const auto& hole : cut->rects)
        {
            std::vector<Rect> next;

            for (const auto& r : rects)
                for (const auto& piece : subtract (r, hole))
                    next.push_back (piece);

            rects = std::move (next);
        }

        into->rects = std::move (rects);
    }

    void GetClip (RgnHandle region)
    {
        Call call ("GetClip");

        // Hands out a copy that later clip changes do not touch, so a caller can save the clip
        // here and put it back with SetClip.
        if (auto* r = call.region (region); r != nullptr && call.port() != nullptr)
            *r = call.port()->clip;
    }

    void SetClip (RgnHandle region)
    {
        Call call;
        // An unknown region and an empty one both record the bare "SetClip", but the unknown one
        // leaves the clip alone while the empty one clips everything away.
        auto* r = call.region (region);
        std::string line = "SetClip";

        if (r != nullptr)
            for (const auto& piece : r->rects)
                line += " [" + text (piece) + "]";

        call.s.calls.Add (line);

        if (r != nullptr && call.port() != nullptr)
            call.port()->clip = *r;
    }

    void ClipRect (const Rect* rect)
    {
        Call call ("ClipRect " + text (*rect));

        if (auto* port = call.port())
            port->clip.rects = isEmpty (*rect) ? std::vector<Rect> {} : std::vector<Rect> { *rect };
    }

    void GetRegionBounds (RgnHandle region, Rect* bounds)
    {
        Call call ("GetRegionBounds");
        *bounds = {};
        const auto* r = call.region (region);

        if (r == nullptr || r->rects.empty())
            return;

        *bounds = r->rects.front();

        for (const auto& piece : r->rects)
            UnionRect (bounds, &piece, bounds);
    }

    void ScrollRect (const Rect* rect, int16_t dh, int16_t dv, RgnHandle uncovered)
    {
        Call call ("ScrollRect " + text (*rect) + " by " + text (dh, dv));
        auto* into = call.region (uncovered);

        if (into == nullptr)
            return;

        const Rect moved { static_cast<int16_t> (rect->top + dv), static_cast<int16_t> (rect->left + dh),
                           static_cast<int16_t> (rect->bottom + dv), static_cast<int16_t> (rect->right + dh) };
        // What the scroll uncovers is the rectangle less its shifted self: 0 0 100 50 by dv -10
        // moves to -10 0 90 50 and uncovers 90 0 100 50. An empty rectangle is handled apart
        // because `subtract` would hand it back as a piece.
        into->rects = isEmpty (*rect) ? std::vector<Rect> {} : subtract (*rect, moved);
    }

    //==============================================================================
    void PenMode (int16_t mode)               { const Call call ("PenMode " + std::to_string (mode)); }
    void TextMode (int16_t mode)              { const Call call ("TextMode " + std::to_string (mode)); }

    void GetForeColour (RGBColour* colour)
    {
        const Call call;
        *colour = call.port() != nullptr ? call.port()->fore : RGBColour {};
    }

    void SetForeColour (const RGBColour* colour)
    {
        Call call ("SetForeColour " + text (*colour));

        if (auto* port = call.port())
            port->fore = *colour;
    }

    void GetBackColour (RGBColour* colour)
    {
        const Call call;
        *colour = call.port() != nullptr ? call.port()->back : RGBColour {};
    }

    void SetBackColour (const RGBColour* colour)
    {
        Call call ("SetBackColour " + text (*colour));

        if (auto* port = call.port())
            port->back = *colour;
    }

    void EraseRect (const Rect* rect)
    {
        // Made without a line because the line needs the port's state, read under the lock: it
        // carries the back colour and pattern in force at this moment.
        Call call;
        const auto* port = call.port();
        call.s.calls.Add ("EraseRect " + text (*rect) + (port != nullptr ? " colour " + text (port->back) + " pattern "
                                                                                     + std::to_string (port->backPatternId) : ""));
    }

    void PaintRect (const Rect* rect)
    {
        Call call;
        const auto* port = call.port();
        call.s.calls.Add ("PaintRect " + text (*rect) + (port != nullptr ? " colour " + text (port->fore) : ""));
    }

    void MoveTo (int16_t h, int16_t v)
    {
        Call call ("MoveTo " + text (h, v));

        if (auto* port = call.port())
            port->pen = { v, h };
    }

    void LineTo (int16_t h, int16_t v)
    {
        // Nothing is drawn; the pen lands where the line would end, so only the record tells this
        // from MoveTo.
        Call call ("LineTo " + text (h, v));

        if (auto* port = call.port())
            port->pen = { v, h };
    }

    void Move (int16_t dh, int16_t dv)
    {
        Call call ("Move " + text (dh, dv));

        if (auto* port = call.port())
            port->pen = { static_cast<int16_t> (port->pen.v + dv), static_cast<int16_t> (port->pen.h + dh) };
    }

    void Line (int16_t dh, int16_t dv)
    {
        Call call ("Line " + text (dh, dv));

        if (auto* port = call.port())
            port->pen = { static_cast<int16_t> (port->pen.v + dv), static_cast<int16_t> (port->pen.h + dh) };
    }

    void DrawString (const unsigned char* string)
    {
        // The string is length-prefixed: byte 0 is the count and the characters follow it. Three
        // characters move the pen by 18.
        const std::string characters (reinterpret_cast<const char*> (string + 1), string[0]);
        Call call ("DrawString " + characters);

        if (auto* port = call.port())
            port->pen.h = static_cast<int16_t> (port->pen.h + kCharWidth * string[0]);
    }

    int16_t StringWidth (const unsigned char* string)
    {
        return static_cast<int16_t> (kCharWidth * string[0]);
    }

    void GetFontInfo (FontInfo* info)
    {
        *info = kFontInfo;
    }

    void GetTextSettings (GrafPtr port, TextSettings* settings)
    {
        // Reads the port it is given, while SetTextSettings writes to the current one, so a caller
        // restoring settings must have the right port current. Null gets what a new port starts
        // with.
        const Call call;
        *settings = port != nullptr ? port->text : TextSettings { 0, 0, 0, 1 };
    }

    void SetTextSettings (const TextSettings* settings)
    {
        Call call ("SetTextSettings font " + std::to_string (settings->font) + " size " + std::to_string (settings->size)
                   + " face " + std::to_string (settings->face) + " mode " + std::to_string (settings->mode));

        if (auto* port = call.port())
            port->text = *settings;
    }

    int16_t TextWidth (const char*, int16_t, int16_t count)
    {
        return static_cast<int16_t> (kCharWidth * count);
    }

    void DrawText (const char* characters, int16_t first, int16_t count)
    {
        Call call;
        const auto* port = call.port();
        // Records the pen position where the text starts; the pen moves past it only afterwards.
        // `first` is an offset into `characters`.
        call.s.calls.Add ("DrawText " + std::string (characters + first, static_cast<std::size_t> (count))
                                + (port != nullptr ? " at " + text (port->pen.h, port->pen.v) : ""));

        if (auto* p = call.port())
            p->pen.h = static_cast<int16_t> (p->pen.h + kCharWidth * count);
    }

    void TextBox (const char* characters, int32_t length, const Rect* box, int16_t justification)
    {
        const Call call ("TextBox " + text (*box) + " justification " + std::to_string (justification) + " "
                         + std::string (characters, static_cast<std::size_t> (length)));
    }

    //==============================================================================
    void BackPatPlain()
    {
        Call call ("BackPatPlain");

        if (auto* port = call.port())
            port->backPatternId = 0;
    }

    PixPatHandle NewPixPat()
    {
        Call call ("NewPixPat");
        auto pattern = std::make_unique<PixPattern>();
        auto* handle = pattern.get();
        call.s.patterns.emplace (handle, std::move (pattern));
        return handle;
    }

    void CopyPortBackPixPat (GrafPtr port, PixPatHandle pattern)
    {
        Call call ("CopyPortBackPixPat " + text (port));

        // Keeps the port's background of this moment, so that handing the pattern to
        // SetPortBackPixPat later restores it.
        if (port != nullptr && call.s.patterns.count (pattern) != 0)
            pattern->id = port->backPatternId;
    }

    void SetPortBackPixPat (GrafPtr port, PixPatHandle pattern)
    {
        Call call;
        const auto known = call.s.patterns.count (pattern) != 0;
        call.s.calls.Add ("SetPortBackPixPat " + text (port) + " " + (known ? std::to_string (pattern->id) : "unknown"));

        // The port takes the id and no reference to the pattern, so the pattern may be disposed of
        // straight after.
        if (port != nullptr && known)
            port->backPatternId = pattern->id;
    }

    PixPatHandle GetPixPat (int16_t id)
    {
        // Only the presence of the 'ppat' resource counts: its bytes are not read, and the pattern
        // just carries the id. The call is recorded whether or not the resource is found.
        const auto resource = GetResource (kPatternType, id);
        Call call ("GetPixPat " + std::to_string (id));

        if (resource == nullptr)
            return nullptr;

        ReleaseResource (resource);
        auto pattern = std::make_unique<PixPattern>();
        pattern->id = id;
        auto* handle = pattern.get();
        call.s.patterns.emplace (handle, std::move (pattern));
        return handle;
    }

    void DisposePixPat (PixPatHandle pattern)
    {
        Call call;
        const auto found = call.s.patterns.find (pattern);
        // The id is read for the line before the entry is erased, since erasing frees the pattern.
        call.s.calls.Add ("DisposePixPat " + (found != call.s.patterns.end() ? std::to_string (pattern->id) : "unknown"));

        if (found != call.s.patterns.end())
            call.s.patterns.erase (found);
    }
}

namespace HostDrawingSimulation
{
    // Frees the ports, windows, regions and patterns handed out so far, so pointers kept from
    // before must not be used again. Clearing `current` keeps the next call from following a freed
    // port.
    void Reset()
    {
        const Call call;
        auto& s = call.s;
        s.ports.clear();
        s.windows.clear();
        s.regions.clear();
        s.patterns.clear();
        s.calls.Clear();
        s.mouse.clear();
        s.mouseStep = 0;
        s.clock = 0;
        s.current = nullptr;
        s.regionsFail = false;
    }

    HostExt::WindowPtr NewWindow (const std::string& name, HostExt::Rect bounds, void* native)
    {
        const Call call;
        call.s.windows.push_back (std::make_unique<HostWindow> (HostWindow { name, bounds, native }));
        return call.s.windows.back().get();
    }

    // Does not make the port current. `window` may be null, and GetPortNativeWindow then answers
    // null.
    HostExt::GrafPtr NewPort (const std::string& name, HostExt::Point screenTopLeft, HostExt::WindowPtr window)
    {
        const Call call;
        auto port = std::make_unique<GrafPort>();
        port->name = name;
        port->screenTopLeft = screenTopLeft;
        port->window = window;
        call.s.ports.push_back (std::move (port));
        return call.s.ports.back().get();
    }

    std::vector<std::string> GetCalls()
    {
        return Call().s.calls.GetEntries();
    }

    void RecordCall (const std::string& line)
    {
        const Call call (line);
    }

    std::string RectText (const HostExt::Rect& rect)
    {
        return text (rect);
    }

    std::string GetPortName (HostExt::GrafPtr port)
    {
        const Call call;
        return text (port);
    }

    std::string GetWindowName (HostExt::WindowPtr window)
    {
        const Call call;
        return window != nullptr ? window->name : "null";
    }

    std::vector<std::string> TakeCalls()
    {
        // Copying and clearing under one lock means a line recorded by another thread meanwhile is
        // neither lost nor returned twice.
        const Call call;
        auto calls = call.s.calls.GetEntries();
        call.s.calls.Clear();
        return calls;
    }

    void ScriptMouse (std::vector<MouseStep> steps)
    {
        const Call call;
        call.s.mouse = std::move (steps);
        call.s.mouseStep = 0;
    }

    void SetElapsedMilliseconds (uint32_t now)
    {
        Call().s.clock = now;
    }

    void AdvanceMilliseconds (uint32_t step)
    {
        // Unsigned, so it wraps round: 0xFFFFFFF0 advanced by 0x20 reads 0x10.
        Call().s.clock += step;
    }

    HostExt::GrafPtr GetCurrentPort()
    {
        return Call().s.current;
    }

    // This and the port readers below follow `port` unchecked, so it must be a live port and not
    // null.
    HostExt::Point GetOrigin (HostExt::GrafPtr port)
    {
        const Call call;
        return port->origin;
    }

    std::vector<HostExt::Rect> GetClip (HostExt::GrafPtr port)
    {
        const Call call;
        return port->clip.rects;
    }

    HostExt::RGBColour GetForeColour (HostExt::GrafPtr port)
    {
        const Call call;
        return port->fore;
    }

    HostExt::RGBColour GetBackColour (HostExt::GrafPtr port)
    {
        const Call call;
        return port->back;
    }

    int GetBackPatternId (HostExt::GrafPtr port)
    {
        const Call call;
        return port->backPatternId;
    }

    int GetPatternId (HostExt::PixPatHandle pattern)
    {
        const Call call;
        // -1 answers both for a handle that is not live and for a new pattern nothing was copied
        // into.
        return call.s.patterns.count (pattern) != 0 ? pattern->id : -1;
    }

    std::size_t GetLiveRegionCount()
    {
        // Counts what NewRgn made and DisposeRgn has not yet freed; the clip inside each port is
        // not included.
        return Call().s.regions.size();
    }

    std::size_t GetLivePatternCount()
    {
        return Call().s.patterns.size();
    }

    void SetRegionAllocationFails (bool fails)
    {
        // Affects NewRgn alone, and lasts until it is switched off or Reset is called.
        Call().s.regionsFail = fails;
    }
}
