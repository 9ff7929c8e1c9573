#pragma once

#include "host_extension/HostExtension.h"

#include <cstddef>
#include <cstdint>

//==============================================================================
/** Stand-in for the host engine's object registry: the host object through which
    the objects of the older plug-in interface announce themselves, withdraw, and
    describe themselves in messages.

    A plug-in asks for the registry once, through the host callback it was given,
    with the message kHostObjectRegistryRequest and the address of a pointer slot as
    the record; the host writes the registry's address there and answers 0.

    Simulated: the request (answered by HostObjectRegistrySimulation::HostCallback),
    and the three operations, which record what they are told. Not simulated: what
    the host engine does with the objects afterwards.
*/

/** The host callback message that asks for the registry. */
constexpr int16_t kHostObjectRegistryRequest = 18;

/** A finished message: its slots in order, as a byte block of `size` bytes. */
struct SPlugInMessageBlock
{
    const void* data;
    void* ownedData;
    int32_t size;
};

static_assert (offsetof (SPlugInMessageBlock, size) == 2 * sizeof (void*) && sizeof (SPlugInMessageBlock) == 3 * sizeof (void*),
               "the host's message block: two pointers, then a 32-bit size");

/** The registry's operations, in the host's table order. An object is known by its
    address; each operation answers a 32-bit status.
*/
class IHostObjectRegistry
{
public:
    virtual int32_t Register (void* object, int32_t kind) = 0;
    virtual int32_t Unregister (void* object) = 0;
    virtual int32_t Send (void* object, const SPlugInMessageBlock* message) = 0;

protected:
    ~IHostObjectRegistry() = default;
};

/** The host's component record, as its callback receives it (opaque here). */
struct ComponentRecord;
