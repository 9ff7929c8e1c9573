/*
 * Looks up plug-in types and plug-ins for the host and passes broadcasts on to them. A record is
 * first turned into an identity, FindType picks the type, and the type finds the plug-in by id,
 * with a default answering at either step. fTypes owns the types, while fSelectedTypes only points
 * at some of them. The group id feeds the identity a type reports, so changing it can change what
 * FindType matches.
 */
#include "plugin_api/CPlugInGroup.h"

#include "plugin_api/PlugInRegistry.h"

#include "process/GroupRequestDefaults.h"
#include "abi/EngineStatus.h"
#include "abi/FourCharCode.h"

// fDefaultType receives a group still under construction. A type with an owner reads GetGroupId()
// while it is being built, so fGroupId has to stay declared before fDefaultType.
CPlugInGroup::CPlugInGroup (HostSlot groupId)
    : fManufacturerCode (FourCC ("HVnd")), fGroupId (groupId), fDefaultType (this)
{
    fManufacturerNames.Add ("Host Vendor Inc.");
    PlugInRegistryRegister (this, kPlugInKind_Group);
}

CPlugInGroup::~CPlugInGroup()
{
    PlugInRegistryUnregister (this);
    // Emptied before DeleteAll, since it points at the same types and would otherwise dangle.
    fSelectedTypes.Clear();
    fTypes.DeleteAll();
}

CPlugInType* CPlugInGroup::FindTypeOfRecord (const HostSlot* record)
{
    if (record == nullptr)
        return GetDefaultType();

    const auto identity = SPlugInIdentity::FromRecord (record);
    return FindType (&identity);
}

CPlugInType* CPlugInGroup::FindType (const SPlugInIdentity* identity)
{
    if (identity != nullptr)
    {
        for (auto* type : fTypes)
        {
            SPlugInIdentity typeIdentity {};
            type->GetIdentity (&typeIdentity);

            // plugInId takes no part in the match, so an identity naming an unknown plug-in still
            // finds its type.
            if (typeIdentity.IsSameType (*identity))
                return type;
        }
    }

    return GetDefaultType();
}

CPlugInType* CPlugInGroup::GetDefaultType()
{
    return &fDefaultType;
}

CPlugIn* CPlugInGroup::FindPlugInOfRecord (const HostSlot* record)
{
    auto* type = FindTypeOfRecord (record);
    // A null record asks the default type for id 0.
    return type->FindPlugIn (record != nullptr ? record[SPlugInIdentity::kRecordPlugInId] : 0);
}

CPlugIn* CPlugInGroup::FindPlugIn (const SPlugInIdentity* identity)
{
    auto* type = FindType (identity);
    return type->FindPlugIn (identity != nullptr ? identity->plugInId : 0);
}

int32_t CPlugInGroup::CountSelectedTypes()
{
    return fSelectedTypes.Count();
}

SPlugInIdentity* CPlugInGroup::GetSelectedType (int32_t position, SPlugInIdentity* identity)
{
    auto* type = fSelectedTypes.At (position);
    (type != nullptr ? type : GetDefaultType())->GetIdentity (identity);
    return identity;
}

int32_t CPlugInGroup::Operation9()
{
    return kStatus_TypeInfoNotAvailable;
}

// Adds to the selection without emptying it: after calls for kinds 3 and 4, types of both kinds
// are selected.
int32_t CPlugInGroup::SelectTypesByKind (int32_t kind)
{
    for (auto* type : fTypes)
        if (type->GetKind() == kind)
            fSelectedTypes.Insert (type);

    return kStatus_NoError;
}

bool CPlugInGroup::Operation11 (HostSlot, HostSlot)     { return false; }
void CPlugInGroup::Operation12 (HostSlot, HostSlot)     {}
int32_t CPlugInGroup::Operation18 (HostSlot, HostSlot)  { return kStatus_NoError; }

void CPlugInGroup::SetGroupId (HostSlot groupId)
{
    fGroupId = groupId;
}

void CPlugInGroup::GetName (SPlugInText* name)
{
    fNames.PickInto (name);
}

void CPlugInGroup::GetManufacturerName (SPlugInText* name)
{
    fManufacturerNames.PickInto (name);
}

void CPlugInGroup::Operation16 (HostSlot* first, HostSlot* second)
{
    ClearAnswers (first, second);
}

void CPlugInGroup::Operation17 (HostSlot, HostSlot* out)
{
    ClearAnswers (out);
}

// The value is kept before the broadcast, so it stays set even when a plug-in answers an error.
int32_t CPlugInGroup::SetBroadcastValue (HostSlot value)
{
    fBroadcastValue = value;
    return Broadcast (&CPlugIn::Operation49, value, 0);
}

int32_t CPlugInGroup::BroadcastOperation50 (HostSlot value)                   { return Broadcast (&CPlugIn::Operation50, value, 0); }
int32_t CPlugInGroup::BroadcastOperation51 (HostSlot value)                   { return Broadcast (&CPlugIn::Operation51, value, 0); }
int32_t CPlugInGroup::BroadcastOperation52 (HostSlot first, HostSlot second)  { return Broadcast (&CPlugIn::Operation52, first, second); }
int32_t CPlugInGroup::BroadcastOperation54 (uint8_t value)                    { return Broadcast (&CPlugIn::Operation54, value, 0); }

// With three plug-ins of which the second answers -9007, the first has already handled the call,
// the third does not get it, and -9007 is returned.
int32_t CPlugInGroup::Broadcast (int32_t (CPlugIn::*operation) (HostSlot, HostSlot), HostSlot first, HostSlot second)
{
    for (auto* type : fTypes)
        for (auto* plugIn : type->GetPlugInSet())
            if (const auto status = (plugIn->*operation) (first, second); status != kStatus_NoError)
                return status;

    return kStatus_NoError;
}

void CPlugInGroup::AddType (CPlugInType* type)
{
    fTypes.Insert (type);
}
