#pragma once

#include "plugin_api/CSet.h"
#include "plugin_api/PlugInRegistry.h"

#include <cstdint>

class CPlugIn;

//==============================================================================
/** A port of a plug-in of the older interface: its connection (0 when it has none),
    its plug-in and its 1-based index. The operations are in the host's table order.
    A port made on its own neither registers nor joins a set; CPlugInInput and
    CPlugInOutput join their plug-in's set and register, and leave both when destroyed.
*/
class CPlugInPort
{
public:
    CPlugInPort (CPlugIn* owner, int32_t index) noexcept;
    CPlugInPort (const CPlugInPort&) = delete;
    CPlugInPort& operator= (const CPlugInPort&) = delete;

    virtual ~CPlugInPort();
    virtual bool IsConnected();
    virtual bool Operation3();
    virtual int32_t Connect (HostSlot connection);
    virtual int32_t Disconnect();
    /** Clears both answers (either may be null); -9007. */
    virtual int32_t Operation6 (HostSlot* first, HostSlot* second);
    virtual int32_t Operation7 (HostSlot, HostSlot);
    virtual int32_t Operation8 (HostSlot, HostSlot);
    virtual int32_t Operation9 (HostSlot, HostSlot);
    virtual int32_t Operation10 (HostSlot, HostSlot);
    virtual int32_t Operation11 (HostSlot, HostSlot);
    virtual int32_t Operation12 (HostSlot, HostSlot);
    virtual int32_t Operation13 (HostSlot, HostSlot);
    virtual int32_t Operation14 (HostSlot, HostSlot);
    virtual int32_t Operation15 (HostSlot, HostSlot);
    virtual void Operation16 (HostSlot, HostSlot);
    /** Sends [1, plug-in, index]. */
    virtual int32_t PublishToHost();

    CPlugIn* GetOwner() const noexcept      { return fOwner; }
    int32_t GetIndex() const noexcept       { return fIndex; }

protected:
    /** Joins `set` and registers as `kind`; index 0 means one more than the set holds. */
    CPlugInPort (CPlugIn* owner, int32_t index, CSet<CPlugInPort>& set, EPlugInObjectKind kind);

private:
    HostSlot fConnection = 0;
    CPlugIn* fOwner;
    int32_t fIndex;
    CSet<CPlugInPort>* fSet = nullptr;
};
