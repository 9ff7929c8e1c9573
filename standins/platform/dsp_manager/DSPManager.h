#pragma once

#include <cstdint>

//==============================================================================
/** Stand-in for the host's DSP manager library "DSPManager.dll".

    GetDSPManager hands out the manager object with one reference; the manager
    answers a query for its DSP manager interface (kDSPManagerInterfaceId). Through
    that interface the host learns of every process instance the plug-in creates:
    registering, activating, deactivating and unregistering it, each call with the
    instance's IProcess2 pointer, which the manager keeps.

    Simulated: the object with its reference count, the four calls (each logged,
    each with a status a test may set), and the pointers of registered instances,
    so that a test can call back through them as the host would.

    Not simulated: placing instances on DSPs, and every other manager request.
*/

class IProcess2;

/** A 16-byte interface identifier, laid out as a COM GUID. */
struct DSPManagerInterfaceId
{
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];
};

/** {27B87CA0-2294-11D2-817A-0160089A8916}: the DSP manager interface. */
constexpr DSPManagerInterfaceId kDSPManagerInterfaceId { 0x27B87CA0, 0x2294, 0x11D2,
                                                         { 0x81, 0x7A, 0x01, 0x60, 0x08, 0x9A, 0x89, 0x16 } };

/** The manager object as GetDSPManager answers it: the three basic calls of the
    host's object model, in their slots.
*/
class IDSPManagerObject
{
public:
    /** 0 and the interface, with a reference, for kDSPManagerInterfaceId (or the
        unknown interface); 0x80004002 and null for any other identifier.
    */
    virtual int32_t QueryInterface (const DSPManagerInterfaceId& id, void** out) = 0;
    virtual int32_t AddRef() = 0;
    virtual int32_t Release() = 0;

protected:
    ~IDSPManagerObject() = default;
};

/** The DSP manager interface: the basic calls, then the four instance calls, each
    answering a 16-bit status (0 for success).
*/
class IDSPManager : public IDSPManagerObject
{
public:
    virtual int32_t RegisterProcess (IProcess2* process) = 0;
    virtual int32_t UnregisterProcess (IProcess2* process) = 0;
    virtual int32_t ActivateProcess (IProcess2* process) = 0;
    virtual int32_t DeactivateProcess (IProcess2* process) = 0;

protected:
    ~IDSPManager() = default;
};

/** The host's DSP manager with one reference taken; null when the host has none. */
extern "C" IDSPManagerObject* GetDSPManager();
