/*
 * Keeps a plug-in's ports, controls, workers and user interface, and describes the plug-in to the
 * host through registry messages. Every constructor ends in the one that registers the object, and
 * the destructor unregisters it after its parts are gone. A change of port count makes or deletes
 * ports at the end of a set, then publishes the whole plug-in again. Lookups by position fall back
 * to the owner type's default objects, or to null when there is no type.
 */
#include "plugin_api/CPlugIn.h"

#include "plugin_api/CPlugInData.h"
#include "plugin_api/CPlugInInput.h"
#include "plugin_api/CPlugInOutput.h"
#include "plugin_api/CPlugInType.h"
#include "plugin_api/CPlugInUserInterface.h"
#include "plugin_api/CPlugInWorker.h"
#include "plugin_api/CSNPlugInControl.h"
#include "plugin_api/PlugInRegistry.h"

#include "process/GroupRequestDefaults.h"
#include "abi/EngineStatus.h"
#include "abi/FourCharCode.h"
#include "util/OutArgument.h"

#include <cstring>
#include <new>

namespace
{
    constexpr int32_t kUpdateStarts = 2;
    constexpr int32_t kUpdateEnds = 3;
    constexpr int32_t kDescribes = 1;
    constexpr std::size_t kRecordHead = 32;
    constexpr std::size_t kRecordTail = 20;

    // Runs while the plug-in is still being constructed, so `plugIn` may only be used for its
    // address here, never called or read.
    SPlugInIdentity identityOfType (CPlugInType* type, CPlugIn* plugIn, HostSlot id)
    {
        SPlugInIdentity identity {};
        type->GetIdentity (&identity);
        identity.plugInId = id != 0 ? id : ToHostSlot (plugIn);
        return identity;
    }

    /** Deletes the ports still in `set`; each leaves the set as it goes. */
    void deleteRemainingPorts (CSet<CPlugInPort>& set)
    {
        // Positions start at 1, so At (Count()) is the last port; once the set is empty this asks
        // for position 0, and the null answer ends the loop.
        while (auto* port = set.At (set.Count()))
        {
            set.Remove (port);
            delete port;
        }
    }
}

CPlugIn::CPlugIn (const SPlugInIdentity& identity) : CPlugIn (identity, nullptr) {}

CPlugIn::CPlugIn (const SPlugInIdentity& identity, CPlugInType* type)
    : fIdentity (identity), fType (type)
{
    PlugInRegistryRegister (this, kPlugInKind_PlugIn);
}

CPlugIn::CPlugIn (CPlugInType* type, HostSlot id)
    : CPlugIn (identityOfType (type, this, id), type)
{
}

CPlugIn::~CPlugIn()
{
    // Only the user interface and the remaining ports are deleted; controls and workers belong to
    // others, so their sets are merely emptied. Unregistering comes last, which keeps the plug-in
    // registered while its ports are being deleted.
    fUserInterface.reset();
    deleteRemainingPorts (fInputs);
    deleteRemainingPorts (fOutputs);
    fControls.Clear();
    fWorkers.Clear();
    PlugInRegistryUnregister (this);
}

void CPlugIn::GetIdentity (SPlugInIdentity* identity)
{
    WriteAnswer (identity, fIdentity);
}

int32_t CPlugIn::CountInputs()      { return fInputs.Count(); }
int32_t CPlugIn::CountOutputs()     { return fOutputs.Count(); }
int32_t CPlugIn::CountControls()    { return fControls.Count(); }

int32_t CPlugIn::SetInputCount (int32_t count)
{
    // NewInput is virtual, so the member pointer still reaches a subclass's override.
    return SetPortCount (fInputs, count, CanChangeInputCount(), kStatus_InputCountFixed, &CPlugIn::NewInput);
}

int32_t CPlugIn::SetOutputCount (int32_t count)
{
    return SetPortCount (fOutputs, count, CanChangeOutputCount(), kStatus_OutputCountFixed, &CPlugIn::NewOutput);
}

int32_t CPlugIn::SetPortCount (CSet<CPlugInPort>& set, int32_t count, bool canChange, int32_t fixedStatus,
                               CPlugInPort* (CPlugIn::*newPort) (int32_t))
{
    // A negative count is ignored: it answers no error, with no port changed and nothing
    // published.
    if (count < 0)
        return kStatus_NoError;

    const auto current = set.Count();

    // Asking for the present count is accepted even when the count is fixed, and still publishes
    // the plug-in again below.
    if (count != current && ! canChange)
        return fixedStatus;

    // With 2 ports and a count of 4 this makes positions 3 and 4, and the loop below does not run.
    // A port that cannot be made ends the call at once: the ones made before it stay in the set
    // and nothing is published.
    for (auto position = current + 1; position <= count; ++position)
    {
        auto* port = (this->*newPort) (position);

        if (port == nullptr)
            return kStatus_NullOutput;

        set.Insert (port);
    }

    // Works from the end so that the positions still to be visited do not shift: going from 4
    // ports to 2 deletes position 4, then 3.
    for (auto position = current; position > count; --position)
    {
        auto* port = set.At (position);

        if (port == nullptr)
            return kStatus_NullOutput;

        // The port leaves the set before it is deleted, so the set never holds a dangling pointer.
        set.Remove (port);
        delete port;
    }

    // The status of publishing is not passed on; the caller learns only that the ports were
    // changed.
    PublishToHost();
    return kStatus_NoError;
}

CPlugInPort* CPlugIn::GetInput (int32_t position)
{
    auto* port = fInputs.At (position);
    return port != nullptr ? port : GetDefaultPort();
}

CPlugInPort* CPlugIn::GetOutput (int32_t position)
{
    auto* port = fOutputs.At (position);
    return port != nullptr ? port : GetDefaultPort();
}

CSNPlugInControl* CPlugIn::GetControl (int32_t position)
{
    auto* control = fControls.At (position);
    return control != nullptr ? control : GetDefaultControl();
}

CPlugInUserInterface* CPlugIn::GetUserInterface()
{
    return fUserInterface != nullptr ? fUserInterface.get() : GetDefaultUserInterface();
}

//==============================================================================
#define TENVARO_PLUGIN_STATUS_DEFINITION(n, status, defaultStatus) \
    int32_t CPlugIn::Operation##n (HostSlot, HostSlot) { return status; }
#define TENVARO_PLUGIN_NO_DEFINITION(n) \
    bool CPlugIn::Operation##n (HostSlot, HostSlot) { return false; }
#define TENVARO_PLUGIN_NOTHING_DEFINITION(n) \
    void CPlugIn::Operation##n (HostSlot, HostSlot) {}
#define TENVARO_PLUGIN_ZERO_OUT_DEFINITION(n) \
    void CPlugIn::Operation##n (HostSlot* out) { ClearAnswers (out); }
#define TENVARO_PLUGIN_EMPTY_TEXT_DEFINITION(n) \
    void CPlugIn::Operation##n (SPlugInText* out) { CopyToPlugInText (out, {}); }
#define TENVARO_PLUGIN_SECOND_DEFINITION(n) \
    HostSlot CPlugIn::Operation##n (HostSlot, HostSlot second) { return second; }
#define TENVARO_PLUGIN_BLANKS_DEFINITION(n) \
    int32_t CPlugIn::Operation##n() { return FourCC ("    "); }
// Generates operations 12 to 55 from the header's table. STATUS rows use their first status here;
// the second one is meant for CDefaultPlugIn and is ignored.
TENVARO_PLUGIN_DEFAULT_OPERATIONS (TENVARO_PLUGIN_STATUS_DEFINITION, TENVARO_PLUGIN_NO_DEFINITION,
                                   TENVARO_PLUGIN_NOTHING_DEFINITION, TENVARO_PLUGIN_ZERO_OUT_DEFINITION,
                                   TENVARO_PLUGIN_EMPTY_TEXT_DEFINITION, TENVARO_PLUGIN_SECOND_DEFINITION,
                                   TENVARO_PLUGIN_BLANKS_DEFINITION)
#undef TENVARO_PLUGIN_STATUS_DEFINITION
#undef TENVARO_PLUGIN_NO_DEFINITION
#undef TENVARO_PLUGIN_NOTHING_DEFINITION
#undef TENVARO_PLUGIN_ZERO_OUT_DEFINITION
#undef TENVARO_PLUGIN_EMPTY_TEXT_DEFINITION
#undef TENVARO_PLUGIN_SECOND_DEFINITION
#undef TENVARO_PLUGIN_BLANKS_DEFINITION

//==============================================================================
int32_t CPlugIn::PublishToHost()
{
    // Collected from the workers up front, and published after them.
    CSet<CPlugInData> dataObjects;

    for (auto* worker : fWorkers)
        dataObjects.InsertAll (worker->GetDataSet());

    // Opens the update that NotifyUpdate (false) closes; the parts are announced in between, ahead
    // of the message that lists them.
    NotifyUpdate (true);

    for (auto* port : fInputs)
        port->PublishToHost();

    for (auto* port : fOutputs)
        port->PublishToHost();

    for (auto* worker : fWorkers)
        worker->PublishToHost();

    for (auto* data : dataObjects)
        data->PublishToHost();

    // The order of the appends is the message's layout: the leading 1, the identity codes, the
    // group and plug-in ids, then inputs, outputs and workers. Controls and the user interface are
    // not part of it.
    CPlugInMessage message;
    message.AppendLong (kDescribes);

    for (const auto code : fIdentity.codes)
        message.AppendLong (code);

    message.AppendSlot (fIdentity.groupId);
    message.AppendSlot (fIdentity.plugInId);
    fInputs.AppendToMessage (message);
    fOutputs.AppendToMessage (message);
    fWorkers.AppendToMessage (message);
    const auto status = PlugInRegistrySend (this, message);

    // Sent even when the plug-in's own message failed, so that an update once opened is also
    // closed.
    NotifyUpdate (false);
    return status;
}

int32_t CPlugIn::NotifyUpdate (bool starting)
{
    CPlugInMessage message;
    message.AppendLong (starting ? kUpdateStarts : kUpdateEnds);
    return PlugInRegistrySend (this, message);
}

int32_t CPlugIn::Operation58 (HostSlot, HostSlot, HostSlot, HostSlot* out)
{
    ClearAnswers (out);
    return kStatus_NoError;
}

int32_t CPlugIn::Operation59 (HostSlot first, HostSlot second, HostSlot third, HostSlot* out)
{
    // The qualified call bypasses virtual dispatch, so overriding Operation58 does not change this
    // operation.
    return CPlugIn::Operation58 (first, second, third, out);
}

int32_t CPlugIn::Operation60()
{
    return kStatus_NoError;
}

int32_t CPlugIn::ClearRecordTail (uint8_t* record)
{
    // Clears bytes 32 to 51, so a non-null record must be at least 52 bytes long; a null one is
    // accepted and also answers no error.
    if (record != nullptr)
        std::memset (record + kRecordHead, 0, kRecordTail);

    return kStatus_NoError;
}

int32_t CPlugIn::QueryObject (HostSlot, HostSlot* object)
{
    ClearAnswers (object);
    return kStatus_NotAvailable;
}

CPlugInPort* CPlugIn::GetDefaultPort()
{
    // Points at an object the type holds, so the caller must not delete it.
    return fType != nullptr ? &fType->GetDefaultPort() : nullptr;
}

CSNPlugInControl* CPlugIn::GetDefaultControl()
{
    return fType != nullptr ? &fType->GetDefaultControl() : nullptr;
}

CPlugInUserInterface* CPlugIn::GetDefaultUserInterface()
{
    return fType != nullptr ? &fType->GetDefaultUserInterface() : nullptr;
}

// With both answers false, SetInputCount and SetOutputCount accept only the present count; a
// subclass with variable ports overrides these.
bool CPlugIn::CanChangeInputCount()     { return false; }
bool CPlugIn::CanChangeOutputCount()    { return false; }

CPlugInPort* CPlugIn::NewInput (int32_t index)
{
    // The nothrow form gives null when memory runs out, which SetPortCount turns into
    // kStatus_NullOutput.
    return new (std::nothrow) CPlugInInput (this, index);
}

CPlugInPort* CPlugIn::NewOutput (int32_t index)
{
    return new (std::nothrow) CPlugInOutput (this, index);
}

void CPlugIn::SetUserInterface (std::unique_ptr<CPlugInUserInterface> userInterface) noexcept
{
    // A user interface set earlier is deleted by this assignment, so pointers GetUserInterface
    // gave out for it become invalid.
    fUserInterface = std::move (userInterface);
}
