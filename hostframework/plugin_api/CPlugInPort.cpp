/*
 * Holds a port's connection value and ties the port's lifetime to a set and a registration.
 * Connect and Disconnect only store the value that IsConnected tests; the numbered operations give
 * fixed results without touching it. PublishToHost describes the port to the registry by its owner
 * and index.
 */
#include "plugin_api/CPlugInPort.h"

#include "plugin_api/CPlugInMessage.h"

#include "process/GroupRequestDefaults.h"
#include "abi/EngineStatus.h"

CPlugInPort::CPlugInPort (CPlugIn* owner, int32_t index) noexcept : fOwner (owner), fIndex (index) {}

// The index is worked out before the port joins the set, so with two ports present index 0 becomes
// 3. A given index is taken as it is, without comparing it with those in the set.
CPlugInPort::CPlugInPort (CPlugIn* owner, int32_t index, CSet<CPlugInPort>& set, EPlugInObjectKind kind)
    : fOwner (owner), fIndex (index != 0 ? index : set.Count() + 1), fSet (&set)
{
    set.Insert (this);
    PlugInRegistryRegister (this, kind);
}

CPlugInPort::~CPlugInPort()
{
    // A null fSet marks a port made by the public constructor, which joined and registered
    // nothing. Otherwise the set must still exist here, so the port has to be destroyed before it.
    if (fSet == nullptr)
        return;

    fSet->Remove (this);
    PlugInRegistryUnregister (this);
}

bool CPlugInPort::IsConnected()                      { return fConnection != 0; }
bool CPlugInPort::Operation3()                       { return true; }

// Replaces an earlier connection without reporting it; passing 0 has the same effect as
// Disconnect.
int32_t CPlugInPort::Connect (HostSlot connection)
{
    fConnection = connection;
    return kStatus_NoError;
}

int32_t CPlugInPort::Disconnect()
{
    fConnection = 0;
    return kStatus_NoError;
}

int32_t CPlugInPort::Operation6 (HostSlot* first, HostSlot* second)
{
    ClearAnswers (first, second);
    return kStatus_SelectorNotServed;
}

int32_t CPlugInPort::Operation7 (HostSlot, HostSlot)     { return kStatus_NoError; }
int32_t CPlugInPort::Operation8 (HostSlot, HostSlot)     { return kStatus_SelectorNotServed; }
int32_t CPlugInPort::Operation9 (HostSlot, HostSlot)     { return kStatus_SelectorNotServed; }
int32_t CPlugInPort::Operation10 (HostSlot, HostSlot)    { return kStatus_SelectorNotServed; }
int32_t CPlugInPort::Operation11 (HostSlot, HostSlot)    { return kStatus_SelectorNotServed; }
int32_t CPlugInPort::Operation12 (HostSlot, HostSlot)    { return kStatus_SelectorNotServed; }
int32_t CPlugInPort::Operation13 (HostSlot, HostSlot)    { return kStatus_SelectorNotServed; }
int32_t CPlugInPort::Operation14 (HostSlot, HostSlot)    { return kStatus_SelectorNotServed; }
int32_t CPlugInPort::Operation15 (HostSlot, HostSlot)    { return kStatus_NoError; }
void CPlugInPort::Operation16 (HostSlot, HostSlot)       {}

int32_t CPlugInPort::PublishToHost()
{
    CPlugInMessage message;
    message.AppendLong (1);
    message.AppendPointer (fOwner);
    message.AppendLong (fIndex);
    return PlugInRegistrySend (this, message);
}
