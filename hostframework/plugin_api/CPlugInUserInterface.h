#pragma once

#include "plugin_api/HostSlot.h"

#include <cstdint>

class CPlugIn;

//==============================================================================
/** The user interface of a plug-in of the older interface. This system shows its
    window through the newer model, so every operation only answers; the order is
    the host's table order. It does not register.
*/
class CPlugInUserInterface
{
public:
    explicit CPlugInUserInterface (CPlugIn* owner) noexcept;
    CPlugInUserInterface (const CPlugInUserInterface&) = delete;
    CPlugInUserInterface& operator= (const CPlugInUserInterface&) = delete;

    virtual ~CPlugInUserInterface();
    virtual int32_t Operation2 (HostSlot, HostSlot);
    /** 0 in the flag when one is given; -9007. */
    virtual int32_t Operation3 (uint8_t* flag);
    virtual int32_t Operation4 (HostSlot, HostSlot);
    virtual int32_t Operation5 (HostSlot, HostSlot);
    virtual int32_t Operation6 (HostSlot, HostSlot);
    virtual int32_t Operation7 (HostSlot, HostSlot);
    virtual int32_t Operation8 (HostSlot, HostSlot);
    virtual int32_t Operation9 (HostSlot, HostSlot);
    virtual int32_t Operation10 (HostSlot, HostSlot);
    virtual int32_t Operation11 (HostSlot, HostSlot);
    virtual int32_t Operation12 (HostSlot, HostSlot);
    virtual int32_t Operation13 (HostSlot, HostSlot);
    virtual bool Operation14 (HostSlot, HostSlot);
    virtual void Operation15 (HostSlot, HostSlot);
    /** 0 in both answers that are given; -9007. */
    virtual int32_t Operation16 (uint8_t* flag, HostSlot* word);
    virtual int32_t Operation17 (HostSlot, HostSlot);

    CPlugIn* GetOwner() const noexcept { return fOwner; }

private:
    CPlugIn* fOwner;
};
