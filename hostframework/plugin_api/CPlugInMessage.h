#pragma once

#include "plugin_api/HostSlot.h"

#include "host_registry/HostObjectRegistry.h"

#include <cstdint>
#include <memory>
#include <vector>

//==============================================================================
/** The writer of a message in which an object of the older interface describes
    itself to the host: a sequence of slots, handed over as one message block.

    Numbers and pointers each take one slot. The writer owns the block it last
    finished until it finishes another one or is destroyed, so a block stays valid
    while the registry reads it.
*/
class CPlugInMessage
{
public:
    CPlugInMessage() = default;
    CPlugInMessage (const CPlugInMessage&) = delete;
    CPlugInMessage& operator= (const CPlugInMessage&) = delete;

    void AppendLong (int32_t value);
    void AppendPointer (const void* pointer);
    void AppendSlot (HostSlot value);

    /** Appends as few empty slots as make the message's byte size a multiple of
        `alignment` bytes: an aligned message gains none. An alignment that is not
        positive adds nothing.
    */
    void Pad (int32_t alignment);

    /** Releases the block finished before and makes a new one of the slots so far. */
    const SPlugInMessageBlock& Finish();

private:
    std::vector<HostSlot> fSlots;
    std::unique_ptr<HostSlot[]> fBlockData;
    SPlugInMessageBlock fBlock {};
};
