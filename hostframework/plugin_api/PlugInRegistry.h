#pragma once

#include "host_registry/HostObjectRegistry.h"

#include <cstdint>

class CPlugInMessage;

//==============================================================================
/** The host's object registry, through which the objects of the older interface
    announce themselves, withdraw and publish their messages.

    The registry is asked for once, through the host callback, the first time an
    object needs it after the host gave its callback. A host that refuses it (a
    non-zero status, or no registry) is never asked again; every registry call then
    answers 0 and does nothing, and the objects still work on their own.
*/

/** The kinds with which objects register. */
enum EPlugInObjectKind : int32_t
{
    kPlugInKind_Group      = 1,
    kPlugInKind_Type       = 2,
    kPlugInKind_PlugIn     = 3,
    kPlugInKind_Input      = 4,
    kPlugInKind_Output     = 5,
    kPlugInKind_Control    = 6,
    kPlugInKind_Worker     = 7,
    kPlugInKind_DataObject = 8
};

/** The registry, or null when none can be had. */
IHostObjectRegistry* GetPlugInRegistry();

int32_t PlugInRegistryRegister (void* object, EPlugInObjectKind kind);
int32_t PlugInRegistryUnregister (void* object);

/** Finishes `message` and sends it for `object`. Without a registry the message is
    not even finished.
*/
int32_t PlugInRegistrySend (void* object, CPlugInMessage& message);

/** Forgets the registry and a refusal, so that the next call asks again; for the
    module's last close, after which the host's registry may be gone.
*/
void ForgetPlugInRegistry() noexcept;
