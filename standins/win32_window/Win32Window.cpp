/*
 * Keeps a table of simulated windows and answers the window calls from it, noting most calls as
 * lines of text that a test can take and compare. Each function, for the code under test and for
 * the test alike, first makes a Call, which holds the lock until the function returns and turns
 * handles into windows. A handle the table does not know is adopted on first sight, so the
 * system's own handles can pass through the same calls. Only the table changes; no real window is
 * moved, styled or given a new parent.
 */
#include "win32_window/Win32Window.h"
#include "win32_window/Win32WindowSimulation.h"

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace
{
    using namespace Win32Window;

    struct Window
    {
        std::string name;
        RECT bounds {};
        // Not a rectangle but four widths, one for the frame at each side.
        RECT insets {};
        uint32_t style = 0;
        HWND parent = nullptr;
        void* native = nullptr;
    };

    struct WindowState
    {
        // Recursive, so a thread that already holds one Call can make another without waiting for
        // itself.
        std::recursive_mutex lock;
        // A map leaves its elements in place while others are added, so the pointers Call::find
        // returns stay good until Reset.
        std::map<HWND, Window> windows;
        std::vector<std::unique_ptr<char>> handles;   // the simulated windows' handles point here
        std::vector<std::string> calls;
        int adopted = 0;
    };

    WindowState& state()
    {
        static WindowState instance;
        return instance;
    }

    std::string hex (uint32_t value)
    {
        char buffer[16];
        // The prefix, eight digits and the terminator need 11 of the 16 bytes.
        std::snprintf (buffer, sizeof (buffer), "0x%08x", value);
        return buffer;
    }

    std::string text (const RECT& r)
    {
        return std::to_string (r.left) + " " + std::to_string (r.top) + " " + std::to_string (r.right) + " " + std::to_string (r.bottom);
    }

    class Call
    {
    public:
        // The reference has to stay declared above the guard: members are set up in the order of
        // their declaration, and the lock is reached through it.
        Call() : s (state()), guard (s.lock) {}

        WindowState& s;

        /** The window behind a handle, adopting one not seen before; null for null. */
        Window* find (HWND handle)
        {
            if (handle == nullptr)
                return nullptr;

            auto found = s.windows.find (handle);

            if (found == s.windows.end())
            {
                // An adopted window has empty bounds, no parent and no native window until a call
                // sets them; the native window has no setter.
                Window adopted;
                adopted.name = "foreign" + std::to_string (++s.adopted);
                adopted.style = kForeignWindowStyle;
                found = s.windows.emplace (handle, adopted).first;
            }

            return &found->second;
        }

        // Goes through find, so merely naming an unknown handle adopts it and uses up a "foreign"
        // number.
        std::string name (HWND handle) { return handle != nullptr ? find (handle)->name : "null"; }

        void record (const std::string& line) { s.calls.push_back (line); }

    private:
        std::lock_guard<std::recursive_mutex> guard;
    };

    // Client coordinates start at 0, 0, so the position on the screen drops out. Bounds from 100
    // to 500 with side insets of 8 give a right edge of 500 - 100 - 8 - 8 = 384.
    RECT clientOf (const Window& w)
    {
        return { 0, 0, w.bounds.right - w.bounds.left - w.insets.left - w.insets.right,
                 w.bounds.bottom - w.bounds.top - w.insets.top - w.insets.bottom };
    }
}

namespace
{
    /** Writes one rectangle of the window, recording the call and its answer. */
    int32_t answerRect (const std::string& callName, HWND handle, RECT* rect, RECT (*rectOf) (const Window&))
    {
        Call call;
        auto* window = call.find (handle);

        if (window == nullptr || rect == nullptr)
        {
            // A failure is recorded too, and a null rectangle still has its window named in the
            // line.
            call.record (callName + " " + call.name (handle) + " -> failed");
            return 0;
        }

        *rect = rectOf (*window);
        call.record (callName + " " + window->name + " -> " + text (*rect));
        return 1;
    }
}

namespace Win32Window
{
    HWND SetParent (HWND child, HWND parent)
    {
        Call call;
        // Recorded ahead of the null check, so a call that fails leaves a line as well.
        call.record ("SetParent " + call.name (child) + " " + call.name (parent));
        auto* window = call.find (child);

        if (window == nullptr)
            return nullptr;

        // Null is returned both for a null child and for a window that had no parent. The bounds
        // stay as they are under the new parent.
        const auto old = window->parent;
        window->parent = parent;
        return old;
    }

    int32_t GetWindowRect (HWND handle, RECT* rect)
    {
        return answerRect ("GetWindowRect", handle, rect, [] (const Window& w) { return w.bounds; });
    }

    int32_t GetClientRect (HWND handle, RECT* rect)
    {
        return answerRect ("GetClientRect", handle, rect, clientOf);
    }

    // Moves first and then resizes, each unless its flag forbids it. Bounds of 10 20 110 70 with
    // position 30 40 and size 200 80 become 30 40 130 90, then 30 40 230 120. The window to insert
    // after is only recorded, as no stacking order is kept.
    int32_t SetWindowPos (HWND handle, HWND insertAfter, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t flags)
    {
        Call call;
        call.record ("SetWindowPos " + call.name (handle) + " " + call.name (insertAfter) + " " + std::to_string (x) + " "
                     + std::to_string (y) + " " + std::to_string (cx) + " " + std::to_string (cy) + " " + hex (flags));
        auto* window = call.find (handle);

        if (window == nullptr)
            return 0;

        auto& b = window->bounds;

        // The new rectangle is complete before it is assigned, so the width and height still come
        // from the old edges.
        if ((flags & kNoMove) == 0)
            b = { x, y, x + b.right - b.left, y + b.bottom - b.top };

        if ((flags & kNoSize) == 0)
            b = { b.left, b.top, b.left + cx, b.top + cy };

        return 1;
    }

    int32_t GetWindowLongW (HWND handle, int32_t index)
    {
        Call call;
        auto* window = call.find (handle);
        // The style is the only word kept; another index or a null handle reads as 0.
        const auto value = window != nullptr && index == kStyleIndex ? window->style : 0u;
        call.record ("GetWindowLongW " + call.name (handle) + " " + std::to_string (index) + " -> " + hex (value));
        return static_cast<int32_t> (value);
    }

    int32_t SetWindowLongW (HWND handle, int32_t index, int32_t value)
    {
        Call call;
        call.record ("SetWindowLongW " + call.name (handle) + " " + std::to_string (index) + " " + hex (static_cast<uint32_t> (value)));
        auto* window = call.find (handle);

        if (window == nullptr || index != kStyleIndex)
            return 0;

        const auto old = window->style;
        window->style = static_cast<uint32_t> (value);
        // The cast keeps the bits, so a style of 0x80000000 comes back as a negative number.
        return static_cast<int32_t> (old);
    }

    // Leaves no line in the record, though an unknown handle is still adopted. Null means a null
    // handle or a window with no native one behind it.
    void* GetEmbeddingParent (HWND handle)
    {
        Call call;
        auto* window = call.find (handle);
        return window != nullptr ? window->native : nullptr;
    }
}

namespace Win32WindowSimulation
{
    void Reset()
    {
        Call call;
        call.s.windows.clear();
        call.s.handles.clear();
        call.s.calls.clear();
        // Numbering restarts at "foreign1". Handles from before the reset are no longer known, and
        // one used again would be adopted like any other.
        call.s.adopted = 0;
    }

    Win32Window::HWND NewWindow (const std::string& name, Win32Window::RECT bounds, Win32Window::RECT frameInsets,
                                 uint32_t style, void* native)
    {
        Call call;
        // A byte on the heap for each window gives it a handle of its own; the byte stays put when
        // the vector grows and is freed by Reset.
        call.s.handles.push_back (std::make_unique<char>());
        auto* handle = static_cast<HWND> (call.s.handles.back().get());
        call.s.windows[handle] = Window { name, bounds, frameInsets, style, nullptr, native };
        return handle;
    }

    std::vector<std::string> TakeCalls()
    {
        Call call;
        auto calls = std::move (call.s.calls);
        // A moved-from vector may hold anything, so it is cleared to make sure the next take
        // starts with an empty record.
        call.s.calls.clear();
        return calls;
    }

    // The handle must not be null, since find then has no window to give. One not seen before is
    // adopted and answers empty bounds.
    Win32Window::RECT GetBounds (Win32Window::HWND window)
    {
        Call call;
        return call.find (window)->bounds;
    }

    uint32_t GetStyle (Win32Window::HWND window)
    {
        Call call;
        return call.find (window)->style;
    }

    Win32Window::HWND GetParentOf (Win32Window::HWND window)
    {
        Call call;
        return call.find (window)->parent;
    }

    std::string NameOf (Win32Window::HWND window)
    {
        Call call;
        return call.name (window);
    }

    Win32Window::HWND WindowNamed (const std::string& name)
    {
        Call call;

        // Looks without adopting. If two windows share a name, the one whose handle sorts first is
        // returned.
        for (const auto& [handle, window] : call.s.windows)
            if (window.name == name)
                return handle;

        return nullptr;
    }
}
