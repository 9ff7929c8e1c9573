#include "effect/CEffectGroupMIDI.h"

#include "util/ErrorChecks.h"

#include <algorithm>
#include <limits>

CEffectGroupMIDI::CEffectGroupMIDI() = default;
CEffectGroupMIDI::~CEffectGroupMIDI()
{
    // Instances give their node ids back as they go, so they go while this part of
    // the group still keeps the ids.
    DeleteTypes();
}

void CEffectGroupMIDI::ReserveMidiNodeId (int32_t* id)
{
    ThrowIfNull (id);
    auto candidate = std::max (*id, 1);

    // A restored chunk may name any id: past the largest one the search goes on from 1.
    while (IsMidiNodeIdReserved (candidate))
        candidate = candidate == std::numeric_limits<int32_t>::max() ? 1 : candidate + 1;

    fMidiNodeIds.insert (candidate);
    *id = candidate;
}

void CEffectGroupMIDI::ReleaseMidiNodeId (int32_t id)
{
    fMidiNodeIds.erase (id);
}
