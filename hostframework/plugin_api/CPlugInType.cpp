/*
 * Creates, finds and deletes plug-ins by id, keeping each in two places: fPlugIns, which owns it,
 * and fIds, which maps its id to the pointer. CreatePlugIn and DeletePlugIn change both together,
 * and a derived type supplies the object through NewPlugIn. The identity is built afresh from the
 * owner's current group id, which CreatePlugInForGroup swaps during one creation.
 */
#include "plugin_api/CPlugInType.h"

#include "plugin_api/CPlugInGroup.h"
#include "plugin_api/PlugInRegistry.h"

#include "process/GroupRequestDefaults.h"
#include "abi/EngineStatus.h"
#include "abi/FourCharCode.h"
#include "util/OutArgument.h"

namespace
{
    constexpr int32_t kPlugInTypeKind = 3;
}

// MakeIdentity() reads fOwner, so fOwner has to stay declared before fDefaultPlugIn.
CPlugInType::CPlugInType (CPlugInGroup* owner)
    : fOwner (owner), fDefaultPlugIn (MakeIdentity(), this)
{
    PlugInRegistryRegister (this, kPlugInKind_Type);
}

CPlugInType::~CPlugInType()
{
    fPlugIns.DeleteAll();
    PlugInRegistryUnregister (this);
}

SPlugInIdentity CPlugInType::MakeIdentity() const noexcept
{
    const auto blanks = FourCC ("    ");
    return { { kStatus_TypeInfoNotAvailable, blanks, blanks }, fOwner != nullptr ? fOwner->GetGroupId() : 0, 0 };
}

CPlugIn* CPlugInType::FindPlugIn (HostSlot id)
{
    auto* plugIn = reinterpret_cast<CPlugIn*> (fIds.Find (id));
    return plugIn != nullptr ? plugIn : GetDefaultPlugIn();
}

CPlugIn* CPlugInType::GetDefaultPlugIn()
{
    return &fDefaultPlugIn;
}

void CPlugInType::GetIdentity (SPlugInIdentity* identity)
{
    WriteAnswer (identity, MakeIdentity());
}

int32_t CPlugInType::Operation5 (HostSlot, HostSlot)    { return kStatus_NoError; }
int32_t CPlugInType::GetKind()                           { return kPlugInTypeKind; }
bool CPlugInType::Operation7 (HostSlot, HostSlot)        { return false; }

void CPlugInType::GetName (SPlugInText* name)
{
    fNames.PickInto (name);
}

int32_t CPlugInType::Operation9 (HostSlot* out)
{
    ClearAnswers (out);
    return kStatus_NoError;
}

int32_t CPlugInType::CreatePlugIn (HostSlot* request)
{
    if (request == nullptr)
        return kStatus_NullOutput;

    // Read before NewPlugIn, which gets the writable request; the plug-in is filed under this
    // value whatever the factory leaves there.
    const auto id = request[0];

    if (fIds.Find (id) != 0)
        return kStatus_NoSuchInstance;

    auto* plugIn = NewPlugIn (request);

    if (plugIn == nullptr)
    {
        request[0] = 0;
        return kStatus_NullOutput;
    }

    // Filed before it publishes, so FindPlugIn already answers it during the send. The
    // publication's status is not passed on.
    fPlugIns.Insert (plugIn);
    fIds.Set (id, ToHostSlot (plugIn));
    plugIn->PublishToHost();
    return kStatus_NoError;
}

int32_t CPlugInType::CreatePlugInForGroup (const HostSlot* record)
{
    if (record == nullptr)
        return kStatus_NullOutput;

    // A one-slot copy: NewPlugIn may read no further than request[0] here, and clearing the id on
    // failure does not reach the caller's record.
    HostSlot request[] = { record[SPlugInIdentity::kRecordPlugInId] };

    if (fOwner == nullptr)
        return CreatePlugIn (request);

    // With group id 7 and a record for 9, MakeIdentity gives 9 while the plug-in is made and 7
    // again afterwards.
    const auto groupId = fOwner->GetGroupId();
    fOwner->SetGroupId (record[SPlugInIdentity::kRecordGroupId]);
    const auto status = CreatePlugIn (request);
    fOwner->SetGroupId (groupId);
    return status;
}

int32_t CPlugInType::DeletePlugIn (HostSlot id)
{
    auto* plugIn = reinterpret_cast<CPlugIn*> (fIds.Find (id));

    if (plugIn == nullptr || ! fPlugIns.Contains (plugIn))
        return kStatus_ElementNotInList;

    // Taken out of both before the delete, so neither holds a dangling pointer while the
    // destructor runs.
    fPlugIns.Remove (plugIn);
    fIds.Erase (id);
    delete plugIn;
    return kStatus_NoError;
}

// The result passes into the type's ownership. Without an override, CreatePlugIn clears an unused
// id in the request and answers -9013.
CPlugIn* CPlugInType::NewPlugIn (HostSlot*)
{
    return nullptr;
}
