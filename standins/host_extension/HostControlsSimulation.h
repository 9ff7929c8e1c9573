#pragma once

#include "host_extension/HostControls.h"
#include "host_extension/HostExtensionSimulation.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

//==============================================================================
/** What a test sets up for the native-control stand-in, and what it reads back. */
namespace HostControlsSimulation
{
    /** Disposes of every control; creation succeeds and tracking answers part 1 again. */
    void Reset();

    /** A control as the host holds it. */
    struct ControlState
    {
        std::string window;
        HostExt::Rect bounds;
        std::string title;
        bool visible;
        int16_t value;
        int16_t minimum;
        int16_t maximum;
        int16_t procId;
        void* reference;
    };

    /** The live controls, oldest first. */
    std::vector<ControlState> GetControls();

    bool GetControlState (HostExt::ControlHandle control, ControlState* state);

    std::size_t GetLiveControlCount();

    /** While set, NewControl and GetNewControl answer null. */
    void SetCreationFails (bool fails);

    /** The part TrackControl answers. */
    void SetTrackResult (int16_t part);

    /** A control resource ('CNTL'): its rect (top, left, bottom, right), value,
        visible byte and a fill byte, maximum, minimum, proc id, a 32-bit reference
        and its title, length-prefixed. The 16-bit fields are in this machine's
        order, as the host hands dialog resources over.
    */
    HostExtensionSimulation::Resource ControlResource (int16_t id, HostExt::Rect rect, int16_t procId, const std::string& title);
}
