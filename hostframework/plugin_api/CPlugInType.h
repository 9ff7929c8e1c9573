#pragma once

#include "plugin_api/CDefaultPlugIn.h"
#include "plugin_api/CDefaultPlugInControl.h"
#include "plugin_api/CDefaultPlugInPort.h"
#include "plugin_api/CDefaultPlugInUserInterface.h"
#include "plugin_api/CVoidPtrMap.h"

class CPlugInGroup;

//==============================================================================
/** A type of plug-in of the older interface: the plug-ins made of it, by id, and
    the default objects answered for what is not there. It owns its plug-ins. It
    registers as a type when made and withdraws when destroyed; the operations are
    in the host's table order.
*/
class CPlugInType
{
public:
    /** `owner` gives the group's id for the type's identity; it may be null. */
    explicit CPlugInType (CPlugInGroup* owner);
    CPlugInType (const CPlugInType&) = delete;
    CPlugInType& operator= (const CPlugInType&) = delete;

    virtual ~CPlugInType();

    /** The plug-in with this id, else the default plug-in. */
    virtual CPlugIn* FindPlugIn (HostSlot id);
    virtual CPlugIn* GetDefaultPlugIn();

    /** -7055, four blanks, four blanks, the group's id, 0. */
    virtual void GetIdentity (SPlugInIdentity* identity);
    virtual int32_t Operation5 (HostSlot, HostSlot);
    /** The kind by which a group selects its types: 3. */
    virtual int32_t GetKind();
    virtual bool Operation7 (HostSlot, HostSlot);
    virtual void GetName (SPlugInText* name);
    virtual int32_t Operation9 (HostSlot* out);

    /** Makes a plug-in with the id in the request's first slot (NewPlugIn), keeps
        and publishes it: 0, -7126 for an id in use, or -9013 with the id cleared
        when none was made.
    */
    virtual int32_t CreatePlugIn (HostSlot* request);

    /** CreatePlugIn for the plug-in id of a host record (slot 12), with the group's
        id set to the record's (slot 11) for the while.
    */
    virtual int32_t CreatePlugInForGroup (const HostSlot* record);

    /** Deletes the plug-in with this id: 0, or -7001 when the type has none. */
    virtual int32_t DeletePlugIn (HostSlot id);

    /** The factory: the plug-in a request asks for; none here. */
    virtual CPlugIn* NewPlugIn (HostSlot* request);

    //==============================================================================
    CSet<CPlugIn>& GetPlugInSet() noexcept                               { return fPlugIns; }
    CPlugInNameList& GetNameList() noexcept                              { return fNames; }
    CPlugInPort& GetDefaultPort() noexcept                               { return fDefaultPort; }
    CSNPlugInControl& GetDefaultControl() noexcept                       { return fDefaultControl; }
    CPlugInUserInterface& GetDefaultUserInterface() noexcept             { return fDefaultUserInterface; }

private:
    SPlugInIdentity MakeIdentity() const noexcept;

    CPlugInNameList fNames;
    CSet<CPlugIn> fPlugIns;
    CPlugInGroup* fOwner;
    CVoidPtrMap fIds;
    CDefaultPlugIn fDefaultPlugIn;
    CDefaultPlugInPort fDefaultPort;
    CDefaultPlugInControl fDefaultControl;
    CDefaultPlugInUserInterface fDefaultUserInterface;
};
