/*
 * Drives the simulated window calls on one window the simulation created and one handle it did
 * not, then compares the recorded calls with the expected list.
 */
#include "win32_window/Win32Window.h"
#include "win32_window/Win32WindowSimulation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
    using namespace Win32Window;

    TEST (Win32WindowTest, ClientAreaFrameStyleAndParentAreKeptAndEveryCallRecorded)
    {
        Win32WindowSimulation::Reset();
        auto* host = Win32WindowSimulation::NewWindow ("host", { 10, 20, 310, 420 }, { 4, 30, 4, 4 }, 0x10000000);
        auto* other = reinterpret_cast<HWND> (static_cast<intptr_t> (0x2a00001));

        RECT client {};
        EXPECT_EQ (GetClientRect (host, &client), 1);
        // The window is 300 by 400. The borders take 4 + 4 from the width and 30 + 4 from the
        // height, leaving 292 by 366.
        EXPECT_EQ (client.right, 292);
        EXPECT_EQ (client.bottom, 366);

        EXPECT_EQ (SetParent (other, host), nullptr);
        EXPECT_EQ (Win32WindowSimulation::GetParentOf (other), host);
        // The mask clears the top two bits before one is set again: 0x90000000 becomes 0x10000000,
        // then 0x50000000.
        SetWindowLongW (other, kStyleIndex, (GetWindowLongW (other, kStyleIndex) & 0x3FFFFFFF) | 0x40000000);
        EXPECT_EQ (Win32WindowSimulation::GetStyle (other), 0x50000000u);

        // With these flags the position 0, 0 is ignored and only the size is taken: right is 10 +
        // 500, bottom 20 + 300.
        SetWindowPos (host, nullptr, 0, 0, 500, 300, 0x216);
        const auto bounds = Win32WindowSimulation::GetBounds (host);
        EXPECT_EQ (bounds.left, 10);
        EXPECT_EQ (bounds.right, 510);
        EXPECT_EQ (bounds.bottom, 320);

        // The simulation's own getters used above leave no entry here, and the nested
        // GetWindowLongW comes before the SetWindowLongW that needs its answer.
        EXPECT_EQ (Win32WindowSimulation::TakeCalls(), (std::vector<std::string> {
            "GetClientRect host -> 0 0 292 366",
            "SetParent foreign1 host",
            "GetWindowLongW foreign1 -16 -> 0x90000000",
            "SetWindowLongW foreign1 -16 0x50000000",
            "SetWindowPos host null 0 0 500 300 0x00000216" }));
        EXPECT_EQ (GetClientRect (nullptr, &client), 0);
    }
}
