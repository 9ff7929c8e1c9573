/*
 * Gives editor tests their common helpers: four-character ids, views built from description text,
 * click events, readable rectangles and points, and a fixture that resets the simulations. A test
 * describes an editor, adds it to a root view and sends it events.
 */
#pragma once

#include "views/base/CCustomView.h"

#include "host_extension/HostDrawingSimulation.h"
#include "host_extension/HostExtensionSimulation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace EditorTest
{
    using Rect = HostExt::Rect;
    using Point = HostExt::Point;
    using Mouse = HostDrawingSimulation::MouseStep;

    /* The first character goes to the top byte, so "sldr" gives 0x736C6472. The uint8_t casts keep
       a negative char from spreading its sign over the other bytes. */
    constexpr uint32_t code (const char (&name)[5])
    {
        return (uint32_t (uint8_t (name[0])) << 24) | (uint32_t (uint8_t (name[1])) << 16) | (uint32_t (uint8_t (name[2])) << 8)
             | uint32_t (uint8_t (name[3]));
    }

    /** The view a description builds, as class T; null when it is refused. */
    template <typename T>
    std::unique_ptr<T> describe (const std::string& text, Rect frame)
    {
        /* The item points at the characters without copying them, and one byte holds the size, so
           a text may have at most 255 characters. */
        const SViewItem item { frame, 0, reinterpret_cast<const uint8_t*> (text.data()), static_cast<uint8_t> (text.size()) };
        bool ok = false;
        std::unique_ptr<CCustomView> view (CCustomView::CreateFromDescription (&item, &ok));

        /* A view of another class stays owned by `view` and is deleted on return. */
        if (dynamic_cast<T*> (view.get()) == nullptr)
            return nullptr;

        return std::unique_ptr<T> (static_cast<T*> (view.release()));
    }

    /** A mouse-down event at `where` (local), with modifier bits. */
    inline HostExt::EventRecord click (Point where, uint16_t modifiers = 0, uint32_t message = 0)
    {
        return { 1, message, 0, where, modifiers };
    }

    inline std::string text (Rect r)
    {
        return std::to_string (r.top) + " " + std::to_string (r.left) + " " + std::to_string (r.bottom) + " " + std::to_string (r.right);
    }

    inline std::string text (Point p)
    {
        return std::to_string (p.h) + "," + std::to_string (p.v);
    }

    /** A clean drawing and host extension stand-in for each test. */
    class EditorFixture : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            HostDrawingSimulation::Reset();
            HostExtensionSimulation::Reset();
        }
    };
}
