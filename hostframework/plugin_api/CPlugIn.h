#pragma once

#include "plugin_api/CPlugInNameList.h"
#include "plugin_api/CSet.h"
#include "plugin_api/SPlugInIdentity.h"

#include <memory>

class CPlugInType;
class CPlugInPort;
class CPlugInInput;
class CPlugInOutput;
class CPlugInUserInterface;
class CPlugInWorker;
class CSNPlugInControl;

//==============================================================================
/** The operations 12 to 55 of a plug-in, which answer and do nothing else, in the
    host's table order. Each row gives the operation's number and, for those that
    answer a status, the status of CPlugIn and that of CDefaultPlugIn:

    - STATUS (n, plug-in status, default plug-in status): (slot, slot) -> status
    - NO (n): (slot, slot) -> false
    - NOTHING (n): (slot, slot), does nothing
    - ZERO_OUT (n): writes 0 into the slot it is given
    - EMPTY_TEXT (n): writes an empty text into the string it is given
    - SECOND (n): (slot, slot) -> the second slot
    - BLANKS (n): -> four blanks as a four-character code
*/
#define TENVARO_PLUGIN_DEFAULT_OPERATIONS(STATUS, NO, NOTHING, ZERO_OUT, EMPTY_TEXT, SECOND, BLANKS) \
    STATUS     (12, kStatus_NoError,           kStatus_NoError) \
    STATUS     (13, kStatus_NoError,           kStatus_NoError) \
    EMPTY_TEXT (14) \
    ZERO_OUT   (15) \
    STATUS     (16, kStatus_NoError,           kStatus_NoError) \
    STATUS     (17, kStatus_NoError,           kStatus_NoError) \
    NO         (18) \
    NOTHING    (19) \
    NOTHING    (20) \
    NOTHING    (21) \
    NOTHING    (22) \
    NOTHING    (23) \
    NOTHING    (24) \
    STATUS     (25, kStatus_NoError,           kStatus_NoError) \
    STATUS     (26, kStatus_SelectorNotServed, kStatus_NotAvailable) \
    NO         (27) \
    STATUS     (28, kStatus_SelectorNotServed, kStatus_NotAvailable) \
    NO         (29) \
    STATUS     (30, kStatus_SelectorNotServed, kStatus_NotAvailable) \
    STATUS     (31, kStatus_SelectorNotServed, kStatus_NotAvailable) \
    SECOND     (32) \
    STATUS     (33, kStatus_SelectorNotServed, kStatus_NotAvailable) \
    STATUS     (34, kStatus_SelectorNotServed, kStatus_NotAvailable) \
    STATUS     (35, kStatus_SelectorNotServed, kStatus_NotAvailable) \
    EMPTY_TEXT (36) \
    STATUS     (37, kStatus_NoError,           kStatus_NoError) \
    STATUS     (38, kStatus_NoError,           kStatus_NoError) \
    STATUS     (39, kStatus_NoError,           kStatus_NoError) \
    STATUS     (40, kStatus_NoError,           kStatus_NoError) \
    NOTHING    (41) \
    STATUS     (42, kStatus_NoError,           kStatus_NoError) \
    BLANKS     (43) \
    EMPTY_TEXT (44) \
    STATUS     (45, kStatus_NoError,           kStatus_NoError) \
    STATUS     (46, kStatus_ChunkNotOurs,      kStatus_NotAvailable) \
    STATUS     (47, kStatus_ChunkNotOurs,      kStatus_NotAvailable) \
    NO         (48) \
    STATUS     (49, kStatus_NoError,           kStatus_NotAvailable) \
    STATUS     (50, kStatus_NoError,           kStatus_NotAvailable) \
    STATUS     (51, kStatus_NoError,           kStatus_NotAvailable) \
    STATUS     (52, kStatus_NoError,           kStatus_NotAvailable) \
    STATUS     (53, kStatus_NoError,           kStatus_NotAvailable) \
    STATUS     (54, kStatus_NoError,           kStatus_NotAvailable) \
    STATUS     (55, kStatus_NoError,           kStatus_NotAvailable)

//==============================================================================
/** A plug-in of the older interface: its identity, its input and output ports,
    controls, user interface and workers. The host engine calls it through its
    operation table, so the virtual operations below are declared in the host's
    order (the destructor first).

    It registers as a plug-in when made and withdraws when destroyed. Its sets never
    own their members, with one exception: ports that are still in its sets when it
    is destroyed (the ones SetInputCount or SetOutputCount made) are deleted with it.
*/
class CPlugIn
{
public:
    /** A plug-in of no type (the adaptor's). */
    explicit CPlugIn (const SPlugInIdentity& identity);
    CPlugIn (const SPlugInIdentity& identity, CPlugInType* type);

    /** A plug-in made by `type`: the type's identity with `id` (its own address when
        `id` is 0) as the plug-in's id.
    */
    CPlugIn (CPlugInType* type, HostSlot id);

    CPlugIn (const CPlugIn&) = delete;
    CPlugIn& operator= (const CPlugIn&) = delete;

    virtual ~CPlugIn();

    virtual void GetIdentity (SPlugInIdentity* identity);
    virtual int32_t CountInputs();
    virtual int32_t SetInputCount (int32_t count);
    virtual CPlugInPort* GetInput (int32_t position);
    virtual int32_t CountOutputs();
    virtual int32_t SetOutputCount (int32_t count);
    virtual CPlugInPort* GetOutput (int32_t position);
    virtual int32_t CountControls();
    virtual CSNPlugInControl* GetControl (int32_t position);
    virtual CPlugInUserInterface* GetUserInterface();

   #define TENVARO_PLUGIN_STATUS_DECLARATION(n, status, defaultStatus) virtual int32_t Operation##n (HostSlot first, HostSlot second);
   #define TENVARO_PLUGIN_NO_DECLARATION(n)         virtual bool Operation##n (HostSlot first, HostSlot second);
   #define TENVARO_PLUGIN_NOTHING_DECLARATION(n)    virtual void Operation##n (HostSlot first, HostSlot second);
   #define TENVARO_PLUGIN_ZERO_OUT_DECLARATION(n)   virtual void Operation##n (HostSlot* out);
   #define TENVARO_PLUGIN_EMPTY_TEXT_DECLARATION(n) virtual void Operation##n (SPlugInText* out);
   #define TENVARO_PLUGIN_SECOND_DECLARATION(n)     virtual HostSlot Operation##n (HostSlot first, HostSlot second);
   #define TENVARO_PLUGIN_BLANKS_DECLARATION(n)     virtual int32_t Operation##n();
    TENVARO_PLUGIN_DEFAULT_OPERATIONS (TENVARO_PLUGIN_STATUS_DECLARATION, TENVARO_PLUGIN_NO_DECLARATION,
                                       TENVARO_PLUGIN_NOTHING_DECLARATION, TENVARO_PLUGIN_ZERO_OUT_DECLARATION,
                                       TENVARO_PLUGIN_EMPTY_TEXT_DECLARATION, TENVARO_PLUGIN_SECOND_DECLARATION,
                                       TENVARO_PLUGIN_BLANKS_DECLARATION)
   #undef TENVARO_PLUGIN_STATUS_DECLARATION
   #undef TENVARO_PLUGIN_NO_DECLARATION
   #undef TENVARO_PLUGIN_NOTHING_DECLARATION
   #undef TENVARO_PLUGIN_ZERO_OUT_DECLARATION
   #undef TENVARO_PLUGIN_EMPTY_TEXT_DECLARATION
   #undef TENVARO_PLUGIN_SECOND_DECLARATION
   #undef TENVARO_PLUGIN_BLANKS_DECLARATION

    /** Announces the ports, workers and data objects, then the plug-in itself,
        between the update messages [2] and [3]; answers the status of the
        plug-in's own message.
    */
    virtual int32_t PublishToHost();

    /** Sends [2] for true, [3] for false. */
    virtual int32_t NotifyUpdate (bool starting);
    virtual int32_t Operation58 (HostSlot, HostSlot, HostSlot, HostSlot* out);
    virtual int32_t Operation59 (HostSlot, HostSlot, HostSlot, HostSlot* out);
    virtual int32_t Operation60();

    /** Clears the 20 bytes that follow the first 32 of the caller's record. */
    virtual int32_t ClearRecordTail (uint8_t* record);

    /** Serves no object: null and -7026. */
    virtual int32_t QueryObject (HostSlot what, HostSlot* object);

    /** The owner type's default objects. The host calls these directly, so a
        plug-in of no type answers null rather than throwing into the host.
    */
    virtual CPlugInPort* GetDefaultPort();
    virtual CSNPlugInControl* GetDefaultControl();
    virtual CPlugInUserInterface* GetDefaultUserInterface();

    virtual bool CanChangeInputCount();
    /** A new input port at `index`; null when it cannot be made. */
    virtual CPlugInPort* NewInput (int32_t index);
    virtual bool CanChangeOutputCount();
    virtual CPlugInPort* NewOutput (int32_t index);

    //==============================================================================
    /** The sets the plug-in's parts add themselves to. */
    CSet<CPlugInPort>& GetInputSet() noexcept               { return fInputs; }
    CSet<CPlugInPort>& GetOutputSet() noexcept              { return fOutputs; }
    CSet<CSNPlugInControl>& GetControlSet() noexcept        { return fControls; }
    CSet<CPlugInWorker>& GetWorkerSet() noexcept            { return fWorkers; }

protected:
    /** Makes or deletes ports until `set` holds `count`; the statuses of SetInputCount. */
    int32_t SetPortCount (CSet<CPlugInPort>& set, int32_t count, bool canChange, int32_t fixedStatus,
                          CPlugInPort* (CPlugIn::*newPort) (int32_t));

    /** Takes over a user interface; the plug-in deletes it. */
    void SetUserInterface (std::unique_ptr<CPlugInUserInterface> userInterface) noexcept;

private:
    SPlugInIdentity fIdentity;
    CPlugInType* fType;
    CSet<CPlugInPort> fInputs;
    CSet<CPlugInPort> fOutputs;
    CSet<CSNPlugInControl> fControls;
    std::unique_ptr<CPlugInUserInterface> fUserInterface;
    CSet<CPlugInWorker> fWorkers;
};
