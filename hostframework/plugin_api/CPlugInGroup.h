#pragma once

#include "plugin_api/CDefaultPlugInType.h"

//==============================================================================
/** The group of plug-in types of the older interface: its types, the types
    selected by kind, and the broadcasts that reach every plug-in of every type.
    It owns the types added to it; its default type answers for identities it does
    not know. It registers as a group when made and withdraws when destroyed; the
    operations are in the host's table order.
*/
class CPlugInGroup
{
public:
    explicit CPlugInGroup (HostSlot groupId);
    CPlugInGroup (const CPlugInGroup&) = delete;
    CPlugInGroup& operator= (const CPlugInGroup&) = delete;

    virtual ~CPlugInGroup();

    /** The type of the identity in a host record's slots 8 to 12. */
    virtual CPlugInType* FindTypeOfRecord (const HostSlot* record);

    /** The type whose identity matches in its codes and group id, else the default type. */
    virtual CPlugInType* FindType (const SPlugInIdentity* identity);
    virtual CPlugInType* GetDefaultType();
    virtual CPlugIn* FindPlugInOfRecord (const HostSlot* record);
    virtual CPlugIn* FindPlugIn (const SPlugInIdentity* identity);
    virtual int32_t CountSelectedTypes();

    /** Writes the identity of the selected type at a 1-based position (the default
        type's past the end) into `identity`, and answers it.
    */
    virtual SPlugInIdentity* GetSelectedType (int32_t position, SPlugInIdentity* identity);
    virtual int32_t Operation9();

    /** Every type of this kind joins the selected types; 0. */
    virtual int32_t SelectTypesByKind (int32_t kind);
    virtual bool Operation11 (HostSlot, HostSlot);
    virtual void Operation12 (HostSlot, HostSlot);
    virtual void SetGroupId (HostSlot groupId);
    virtual void GetName (SPlugInText* name);
    virtual void GetManufacturerName (SPlugInText* name);
    virtual void Operation16 (HostSlot* first, HostSlot* second);
    virtual void Operation17 (HostSlot, HostSlot* out);
    virtual int32_t Operation18 (HostSlot, HostSlot);

    /** Keeps the value and broadcasts it to every plug-in's operation 49. */
    virtual int32_t SetBroadcastValue (HostSlot value);
    virtual int32_t BroadcastOperation50 (HostSlot value);
    virtual int32_t BroadcastOperation51 (HostSlot value);
    virtual int32_t BroadcastOperation52 (HostSlot first, HostSlot second);
    virtual int32_t BroadcastOperation54 (uint8_t value);

    //==============================================================================
    /** Takes over `type`; the group deletes it. */
    void AddType (CPlugInType* type);

    HostSlot GetGroupId() const noexcept         { return fGroupId; }

    /** The host vendor's code, 'HVnd', and a word that the group sets to 1; the
        host reads neither through an operation.
    */
    int32_t GetManufacturerCode() const noexcept { return fManufacturerCode; }
    int32_t GetGroupWord() const noexcept        { return fGroupWord; }
    HostSlot GetBroadcastValue() const noexcept  { return fBroadcastValue; }

private:
    /** Calls `operation` on every plug-in of every type in order, up to the first
        that answers a status other than 0, which it answers.
    */
    int32_t Broadcast (int32_t (CPlugIn::*operation) (HostSlot, HostSlot), HostSlot first, HostSlot second);

    CPlugInNameList fNames;
    int32_t fManufacturerCode;
    CPlugInNameList fManufacturerNames;
    int32_t fGroupWord = 1;
    HostSlot fGroupId;
    CDefaultPlugInType fDefaultType;
    CSet<CPlugInType> fTypes;
    CSet<CPlugInType> fSelectedTypes;
    HostSlot fBroadcastValue = 0;
};
