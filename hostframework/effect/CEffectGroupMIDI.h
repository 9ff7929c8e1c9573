#pragma once

#include "effect/CEffectGroup.h"

#include <cstdint>
#include <set>

//==============================================================================
/** An effect group whose instances are MIDI clients of the host: it hands out the
    MIDI node ids, so that no two instances of the module share one.

    The group lock stays at the level every group sets (99): the lock serialises
    the host requests that reserve and release ids.
*/
class CEffectGroupMIDI : public CEffectGroup
{
public:
    CEffectGroupMIDI();
    ~CEffectGroupMIDI() override;

    /** Reserves the first free id from *id on (an id below 1 counts as 1) and writes
        it back. Throws -7053 for a null id.
    */
    virtual void ReserveMidiNodeId (int32_t* id);

    /** Frees an id; one not reserved is ignored. */
    virtual void ReleaseMidiNodeId (int32_t id);

    bool IsMidiNodeIdReserved (int32_t id) const   { return fMidiNodeIds.count (id) != 0; }

private:
    std::set<int32_t> fMidiNodeIds;
};
