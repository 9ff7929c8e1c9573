#pragma once

#include "controls/CPluginControl.h"
#include "effect/ChunkDataParser.h"

#include <cstdint>
#include <functional>
#include <set>

//==============================================================================
/** The control-state chunk 'elck' ("Complete Controls State"): the values of an
    instance's own controls by control id, so that a session or a preset restores
    them and the host can compare a stored chunk with the current settings.

    A continuous control is stored as its number ("d_" + key), a discrete one (the
    on/off kind included) as its index ("l_" + key); the key is the control id's
    four characters. Controls of any other class, and those whose ids are left
    out (the master bypass), are not stored. An entry of the wrong type for its
    control is ignored.

    The instance keeps the parser and the controls; these functions only read the
    controls, through the instance's 1-based lookup.
*/
namespace ControlsStateChunk
{
    /** An instance's controls: how many, and the one at a 1-based index. */
    struct ControlList
    {
        int32_t count;
        std::function<const CPluginControl* (int32_t index)> at;
    };

    /** Fills `state` with the current values of `controls` but those in `leftOut`. */
    void Collect (ChunkDataParser& state, const ControlList& controls, const std::set<int32_t>& leftOut);

    /** The host value `state` holds for `control`; false when it holds none. */
    bool FindStoredValue (ChunkDataParser& state, const CPluginControl& control, int32_t* value);

    /** Whether every control but the one at `skippedIndex` that `state` holds a
        value for has that value now: continuous controls by their value text,
        discrete ones by their index.
    */
    bool MatchesControls (ChunkDataParser& state, const ControlList& controls, int32_t skippedIndex);
}
