#pragma once

#include "plugin_api/CPlugInNameList.h"
#include "plugin_api/HostSlot.h"

#include <cstdint>

class CPlugIn;

//==============================================================================
/** A control of a plug-in of the older interface: its names and its plug-in. It
    joins the plug-in's control set (when it has a plug-in) and registers as a
    control, and leaves both when destroyed. The operations are in the host's table
    order; those without a name only answer.
*/
class CSNPlugInControl
{
public:
    explicit CSNPlugInControl (CPlugIn* owner);
    CSNPlugInControl (const CSNPlugInControl&) = delete;
    CSNPlugInControl& operator= (const CSNPlugInControl&) = delete;

    virtual ~CSNPlugInControl();
    virtual int32_t Operation2 (HostSlot, HostSlot);
    virtual int32_t Operation3 (HostSlot, HostSlot);
    virtual int32_t Operation4 (HostSlot, HostSlot);
    virtual int32_t Operation5 (HostSlot, HostSlot);
    virtual int32_t Operation6 (HostSlot, HostSlot);
    virtual int32_t Operation7 (HostSlot, HostSlot);
    virtual int32_t Operation8 (HostSlot, HostSlot);
    virtual bool Operation9 (HostSlot, HostSlot);
    virtual int32_t Operation10 (HostSlot, HostSlot);
    virtual int32_t Operation11 (HostSlot, HostSlot);
    virtual int32_t Operation12 (HostSlot, HostSlot);
    virtual int32_t Operation13 (HostSlot, HostSlot);
    virtual int32_t Operation14 (HostSlot, HostSlot);
    virtual void GetName (SPlugInText* name);
    /** The name, and 0 in the flag when one is given. */
    virtual void GetNameAndFlag (SPlugInText* name, uint8_t* flag);
    virtual void GetValueText (SPlugInText* text);
    virtual void GetUnitText (SPlugInText* text);
    virtual int32_t Operation19 (HostSlot, HostSlot);
    virtual int32_t Operation20 (HostSlot, HostSlot);
    /** 0 in both answers that are given. */
    virtual void Operation21 (uint8_t* flag, HostSlot* word);
    virtual int32_t Operation22 (HostSlot, HostSlot);
    virtual int32_t Operation23 (HostSlot, HostSlot);
    virtual int32_t Operation24 (HostSlot, HostSlot);

    CPlugInNameList& GetNameList() noexcept { return fNames; }

private:
    CPlugInNameList fNames;
    CPlugIn* fOwner;
};
