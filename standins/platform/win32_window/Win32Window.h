#pragma once

#include <cstdint>

//==============================================================================
/** Stand-in for the Win32 window calls that embed the plug-in's editor in the
    host's window: parenting, the window's and client area's rectangles, moving and
    sizing, and the style word.

    Simulated: windows that Win32WindowSimulation made, each with a rectangle on the
    screen, the insets of its frame around the client area, a style word and a
    parent. A handle the stand-in has not seen (a window another toolkit made, such
    as JUCE's own) is adopted on first use as a top-level window with the style of
    a visible pop-up (kForeignWindowStyle) and an empty rectangle.

    Every call is recorded (see Win32WindowSimulation).
*/
namespace Win32Window
{
    using HWND = void*;

    struct RECT
    {
        int32_t left;
        int32_t top;
        int32_t right;
        int32_t bottom;
    };

    /** The index of the style word. */
    constexpr int32_t kStyleIndex = -16;

    /** Style bits: pop-up, child, visible, clip children. */
    constexpr uint32_t kPopupStyle        = 0x80000000;
    constexpr uint32_t kChildStyle        = 0x40000000;
    constexpr uint32_t kVisibleStyle      = 0x10000000;
    constexpr uint32_t kClipChildrenStyle = 0x02000000;
    constexpr uint32_t kForeignWindowStyle = kPopupStyle | kVisibleStyle;

    /** Flags of SetWindowPos: keep the size, the place, the order; do not activate. */
    constexpr uint32_t kNoSize          = 0x0001;
    constexpr uint32_t kNoMove          = 0x0002;
    constexpr uint32_t kNoZOrder        = 0x0004;
    constexpr uint32_t kNoActivate      = 0x0010;
    constexpr uint32_t kNoOwnerZOrder   = 0x0200;

    /** Makes `parent` the parent of `child`; answers the old parent. */
    HWND SetParent (HWND child, HWND parent);

    /** The window's rectangle on the screen, frame included; 0 for a null handle. */
    int32_t GetWindowRect (HWND window, RECT* rect);

    /** The client area, at (0, 0); 0 for a null handle. */
    int32_t GetClientRect (HWND window, RECT* rect);

    /** Moves and sizes the window (cx, cy: the whole window) as `flags` allow. */
    int32_t SetWindowPos (HWND window, HWND insertAfter, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t flags);

    int32_t GetWindowLongW (HWND window, int32_t index);

    /** Sets the word and answers its old value. */
    int32_t SetWindowLongW (HWND window, int32_t index, int32_t value);

    /** The window a toolkit embeds into when it is given this window as parent: on
        Windows the handle itself; here the system's window that a simulated window
        stands for, or null when it stands for none.
    */
    void* GetEmbeddingParent (HWND window);
}
