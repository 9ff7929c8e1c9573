#pragma once

#include "ChangeIndicator.h"
#include "ParameterSteps.h"

#include <atomic>
#include <cstdint>

//==============================================================================
/** Everything the dither engine reads from its owner: the four parameters that
    shape its output and the indicator that tells it which of them changed.

    The processor owns one and writes it from the host's, the editor's and the
    state loader's threads; the engine reads it on the audio thread and its timer.
    Each field is an atomic so that a reader always sees a whole value without
    taking a lock.
*/
struct EngineSettings
{
    std::atomic<bool> bypass { false };
    std::atomic<int32_t> ditherType { ditherOff };
    std::atomic<int32_t> noiseShaping { shapingOff };
    std::atomic<int32_t> bitDepth { bitDepthOff };

    /** Marked on every parameter change; the engine's timer takes and clears it. */
    ChangeIndicator change { ChangeIndicator::several };
};
