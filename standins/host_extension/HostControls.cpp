#include "host_extension/HostControls.h"
#include "host_extension/HostControlsSimulation.h"
#include "host_extension/HostDrawingSimulation.h"
#include "host_extension/SimulatedResources.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace HostExt
{
    struct NativeControl
    {
        HostControlsSimulation::ControlState state;
        // Creation number. The table is sorted by address, so this is what lets GetControls list
        // the oldest first.
        uint64_t serial;
    };
}

namespace
{
    using namespace HostExt;

    constexpr uint32_t kControlType = 0x434E544C;   // 'CNTL'
    // Offset of the title's length byte: 8 bytes of rect, 2 of value, 2 of visible and fill, 2
    // each of maximum, minimum and proc id, and 4 of reference make 22.
    constexpr int32_t kTitleOffset = 22;

    struct ControlsState
    {
        std::mutex lock;
        std::map<NativeControl*, std::unique_ptr<NativeControl>> controls;
        uint64_t nextSerial = 0;
        bool creationFails = false;
        int16_t trackResult = 1;
    };

    ControlsState& service()
    {
        static ControlsState instance;
        return instance;
    }

    std::string text (const Rect& r)
    {
        return HostDrawingSimulation::RectText (r);
    }

    /** Locks the service for one call, records the call and finds its control. */
    class Call
    {
    public:
        // The guard is a member, so the table stays locked until the Call goes out of scope and no
        // other thread can erase `control` meanwhile. The handle is only compared with the keys,
        // not followed; one that is not in the table leaves `control` null and ends the line with
        // "unknown".
        Call (const std::string& line, ControlHandle handle) : s (service()), guard (s.lock)
        {
            const auto found = s.controls.find (handle);
            control = found != s.controls.end() ? &found->second->state : nullptr;
            // Takes the drawing lock while the table's lock is held, so drawing code must not call
            // in here while holding its own.
            HostDrawingSimulation::RecordCall (line + (control != nullptr ? " " + control->title : " unknown"));
        }

        ControlsState& s;
        std::lock_guard<std::mutex> guard;
        HostControlsSimulation::ControlState* control = nullptr;
    };

    ControlHandle addControl (const HostControlsSimulation::ControlState& state)
    {
        auto& s = service();
        const std::lock_guard<std::mutex> guard (s.lock);
        HostDrawingSimulation::RecordCall ("NewControl " + state.title + " in " + state.window + " at " + text (state.bounds)
                                           + " proc " + std::to_string (state.procId));

        // The attempt is already recorded at this point, so a test sees the call as well as the
        // null handle.
        if (s.creationFails)
            return nullptr;

        auto control = std::make_unique<NativeControl> (NativeControl { state, s.nextSerial++ });
        auto* handle = control.get();
        s.controls.emplace (handle, std::move (control));
        return handle;
    }

    int16_t native16 (const uint8_t* bytes)
    {
        int16_t value = 0;
        std::memcpy (&value, bytes, sizeof (value));
        return value;
    }
}

namespace HostExt
{
    ControlHandle NewControl (WindowPtr window, const Rect* bounds, const unsigned char* title, bool visible,
                              int16_t value, int16_t minimum, int16_t maximum, int16_t procId, void* reference)
    {
        const std::string name (reinterpret_cast<const char*> (title + 1), title[0]);
        return addControl ({ HostDrawingSimulation::GetWindowName (window), *bounds, name, visible, value, minimum, maximum, procId, reference });
    }

    ControlHandle GetNewControl (int16_t id, WindowPtr window)
    {
        auto resource = GetResource (kControlType, id);

        if (resource == nullptr)
            return nullptr;

        const auto size = GetHandleSize (resource);
        const auto* bytes = static_cast<const uint8_t*> (LockHandleData (resource));
        ControlHandle control = nullptr;

        // The length byte must exist before it is read, and the title it announces must fit: for
        // "OK" the size must exceed 22 + 2, so 25 bytes is the least accepted. A shorter resource
        // leaves the handle null but still passes through the unlock and release below.
        if (bytes != nullptr && size > kTitleOffset && size > kTitleOffset + bytes[kTitleOffset])
        {
            const Rect bounds { native16 (bytes), native16 (bytes + 2), native16 (bytes + 4), native16 (bytes + 6) };
            const std::string title (reinterpret_cast<const char*> (bytes + kTitleOffset + 1), bytes[kTitleOffset]);
            // The resource holds the maximum (at 12) before the minimum (at 14), while
            // ControlState takes the minimum first. The stored reference is not read; the control
            // gets a null one.
            control = addControl ({ HostDrawingSimulation::GetWindowName (window), bounds, title, bytes[10] != 0,
                                    native16 (bytes + 8), native16 (bytes + 14), native16 (bytes + 12), native16 (bytes + 16), nullptr });
        }

        UnlockHandleData (resource);
        ReleaseResource (resource);
        return control;
    }

    void DisposeControl (ControlHandle control)
    {
        Call call ("DisposeControl", control);
        // Frees the control, so `call.control` must not be used after this; an unknown handle
        // erases nothing.
        call.s.controls.erase (control);
    }

    void GetControlBounds (ControlHandle control, Rect* bounds)
    {
        const Call call ("GetControlBounds", control);
        *bounds = call.control != nullptr ? call.control->bounds : Rect {};
    }

    void MoveControl (ControlHandle control, int16_t h, int16_t v)
    {
        Call call ("MoveControl " + std::to_string (h) + " " + std::to_string (v), control);

        // Moves the top-left corner and keeps the size: bounds 10 20 30 80 moved to h 5, v 7
        // become 7 5 27 65.
        if (auto* c = call.control)
            c->bounds = { v, h, static_cast<int16_t> (v + c->bounds.bottom - c->bounds.top), static_cast<int16_t> (h + c->bounds.right - c->bounds.left) };
    }

    void ShowControl (ControlHandle control)
    {
        Call call ("ShowControl", control);

        if (call.control != nullptr)
            call.control->visible = true;
    }

    void DrawOneControl (ControlHandle control)
    {
        const Call call ("DrawOneControl", control);
    }

    // Answers at once with the part given to SetTrackResult, wherever the point lies, and 0 for an
    // unknown control.
    int16_t TrackControl (ControlHandle control, Point where, void*)
    {
        const Call call ("TrackControl " + std::to_string (where.h) + " " + std::to_string (where.v), control);
        return call.control != nullptr ? call.s.trackResult : int16_t { 0 };
    }

    void PlotIcon (const Rect* frame, Handle icon)
    {
        const auto size = GetHandleSize (icon);
        HostDrawingSimulation::RecordCall ("PlotIcon " + text (*frame) + " " + std::to_string (size) + " bytes");
    }
}

namespace HostControlsSimulation
{
    void Reset()
    {
        auto& s = service();
        const std::lock_guard<std::mutex> guard (s.lock);
        s.controls.clear();
        s.creationFails = false;
        s.trackResult = 1;
    }

    std::vector<ControlState> GetControls()
    {
        auto& s = service();
        const std::lock_guard<std::mutex> guard (s.lock);
        std::map<uint64_t, ControlState> bySerial;

        for (const auto& entry : s.controls)
            bySerial.emplace (entry.second->serial, entry.second->state);

        std::vector<ControlState> states;

        for (const auto& entry : bySerial)
            states.push_back (entry.second);

        return states;
    }

    bool GetControlState (HostExt::ControlHandle control, ControlState* state)
    {
        auto& s = service();
        const std::lock_guard<std::mutex> guard (s.lock);
        const auto found = s.controls.find (control);

        // `state` is left untouched when the handle is not a live control.
        if (found == s.controls.end())
            return false;

        *state = found->second->state;
        return true;
    }

    std::size_t GetLiveControlCount()
    {
        auto& s = service();
        const std::lock_guard<std::mutex> guard (s.lock);
        return s.controls.size();
    }

    void SetCreationFails (bool fails)
    {
        auto& s = service();
        const std::lock_guard<std::mutex> guard (s.lock);
        s.creationFails = fails;
    }

    void SetTrackResult (int16_t part)
    {
        auto& s = service();
        const std::lock_guard<std::mutex> guard (s.lock);
        s.trackResult = part;
    }

    HostExtensionSimulation::Resource ControlResource (int16_t id, HostExt::Rect rect, int16_t procId, const std::string& title)
    {
        std::vector<uint8_t> bytes;
        HostExtensionSimulation::AppendRect (bytes, rect);
        HostExtensionSimulation::AppendNative16 (bytes, 0);          // value
        bytes.push_back (1);                                         // visible
        bytes.push_back (0);
        HostExtensionSimulation::AppendNative16 (bytes, 1);          // maximum
        HostExtensionSimulation::AppendNative16 (bytes, 0);          // minimum
        HostExtensionSimulation::AppendNative16 (bytes, procId);
        bytes.insert (bytes.end(), 4, 0);                            // reference
        // The length has to fit in one byte, so a longer title is cut. Unlike a dialog item's
        // data, an odd title gets no pad byte.
        const auto length = std::min<std::size_t> (title.size(), 255);
        bytes.push_back (static_cast<uint8_t> (length));
        bytes.insert (bytes.end(), title.begin(), title.begin() + static_cast<std::ptrdiff_t> (length));
        return { kControlType, id, std::move (bytes) };
    }
}
