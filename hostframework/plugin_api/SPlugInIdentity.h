#pragma once

#include "plugin_api/HostSlot.h"

#include <cstddef>
#include <cstdint>

//==============================================================================
/** The identity of a plug-in of the older interface: three codes and two ids, the
    group's id and the plug-in's own (which may be its address).
*/
struct SPlugInIdentity
{
    int32_t codes[3];
    HostSlot groupId;
    HostSlot plugInId;

    /** Types are told apart by the codes and the group's id, not the plug-in's id. */
    bool IsSameType (const SPlugInIdentity& other) const noexcept
    {
        return codes[0] == other.codes[0] && codes[1] == other.codes[1] && codes[2] == other.codes[2]
            && groupId == other.groupId;
    }

    /** The identity that a host record carries in its slots 8 to 12. */
    static SPlugInIdentity FromRecord (const HostSlot* record) noexcept
    {
        return { { static_cast<int32_t> (record[kRecordIdentity]), static_cast<int32_t> (record[kRecordIdentity + 1]),
                   static_cast<int32_t> (record[kRecordIdentity + 2]) },
                 record[kRecordGroupId], record[kRecordPlugInId] };
    }

    static constexpr int kRecordIdentity = 8;
    static constexpr int kRecordGroupId = 11;
    static constexpr int kRecordPlugInId = 12;
};

// Three 32-bit codes, then the two ids in the next pointer-sized slots: on 64 bits
// the codes take two slots (the last half a slot of padding), on 32 bits three.
static_assert (offsetof (SPlugInIdentity, groupId)
                       == (sizeof (int32_t) * 3 + sizeof (HostSlot) - 1) / sizeof (HostSlot) * sizeof (HostSlot)
                   && sizeof (SPlugInIdentity) == offsetof (SPlugInIdentity, groupId) + sizeof (HostSlot) * 2,
               "the identity the host reads: three 32-bit codes, then the two ids in pointer-sized slots");
