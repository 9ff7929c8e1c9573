#pragma once

#include "views/base/CCustomView.h"

#include "host_extension/HostControlsSimulation.h"
#include "host_extension/HostDrawingSimulation.h"
#include "host_extension/HostExtensionSimulation.h"
#include "host_extension/HostTextEditSimulation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

/** Every host service the views use, reset before and after each test. */
class ViewTest : public ::testing::Test
{
protected:
    void SetUp() override    { ResetHost(); }
    void TearDown() override { ResetHost(); }

    static void ResetHost()
    {
        HostDrawingSimulation::Reset();
        HostExtensionSimulation::Reset();
        HostTextEditSimulation::Reset();
        HostControlsSimulation::Reset();
    }

    /** A port drawing into a window of its own, local (0, 0) at the screen's. */
    static HostExt::GrafPtr NewWindowPort (const std::string& name)
    {
        auto* window = HostDrawingSimulation::NewWindow (name + " window", { 0, 0, 480, 640 });
        return HostDrawingSimulation::NewPort (name, {}, window);
    }

    /** The view an item with `text` describes; null when the description is refused. */
    static std::unique_ptr<CCustomView> Describe (const std::string& text, HostExt::Rect rect = { 0, 0, 20, 100 })
    {
        const SViewItem item { rect, 0, reinterpret_cast<const uint8_t*> (text.data()), static_cast<uint8_t> (text.size()) };
        bool ok = false;
        std::unique_ptr<CCustomView> view (CCustomView::CreateFromDescription (&item, &ok));
        EXPECT_EQ (ok, view != nullptr);
        return view;
    }

    /** The recorded calls since the last look whose text starts with one of `prefixes`. */
    static std::vector<std::string> TakeCalls (const std::vector<std::string>& prefixes)
    {
        std::vector<std::string> kept;

        for (const auto& call : HostDrawingSimulation::TakeCalls())
            for (const auto& prefix : prefixes)
                if (call.rfind (prefix, 0) == 0)
                {
                    kept.push_back (call);
                    break;
                }

        return kept;
    }
};
