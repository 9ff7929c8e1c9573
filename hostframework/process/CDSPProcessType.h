#pragma once

#include "process/CDelegatingUnknown.h"
#include "process/CProcessType.h"
#include "abi/IProcessType.h"

class CDSP;
class CDSPProcess;
class CDSPProcessGroup;

//==============================================================================
/** The process type the host engine talks to directly, through IProcessType2.
    It creates its instances (through CreateProcessObject, which a subclass
    serves), gives each the smallest free id, and registers it with the host's
    DSP manager; deleting an instance unregisters it.

    A creation that fails at any step leaves nothing behind: no instance in the
    list, no id or shared-data name taken. Deleting works for every instance, with
    or without a DSP manager, registered or not.

    The DSP bookkeeping (the lists of DSP objects the group hands over) is kept
    for a host with DSP cards; on this machine the lists stay empty.
*/
class CDSPProcessType : public virtual CProcessType,
                        public DOA::CDelegatingUnknown<IProcessType2>,
                        public DOA::CUnknown
{
public:
    CDSPProcessType();
    ~CDSPProcessType() override;

    int32_t NonDelegatingQueryInterface (const DOA::InterfaceId& id, void** out) override;

    //==============================================================================
    int32_t ReleaseDSP (CDSP* dsp) override;
    int32_t AcquireDSP (CDSP** dsp, int32_t flags) override;
    int32_t GetTypeNameOfIndex (int32_t index, char* text) override;
    int32_t CheckDSP (CDSP* dsp) override;
    int32_t GetUsableDSP (CDSP** dsp) override;
    void* GetGroupRecord() override;

    /** 'swDS' here. */
    int32_t GetTypeID (int32_t* typeId) override;

    int32_t GroupRequestA (int32_t first, int32_t second) override;
    int32_t GroupRequestB (int16_t code, int32_t* answer, int32_t count, void* buffer) override;

    //==============================================================================
    /** Creates the instance, then registers and activates it with the DSP manager,
        unless the module was opened by WinPlugInOpen. -7080 without a manager;
        a refusal by the manager answers its status. Either way the instance is
        gone again.
    */
    int32_t NewInstance (int32_t* instanceId) override;

    /** Makes the process object, gives it the smallest free id and wires it to this
        type; -7053 when no object is made. What is thrown passes on, with the
        instance removed.
    */
    int32_t CreateInstance (int32_t* instanceId) override;

    /** Unregisters a registered instance (deactivate, then unregister) when the DSP
        manager is still there, gives its DSP-side object back, then removes it; the
        removal runs whatever happens before it.
    */
    int32_t DeleteInstance (int32_t instanceId) override;

    /** The summed load of the instances that run on the DSP `dspId`. */
    double GetDSPLoadOn (int32_t dspId) override;

    //==============================================================================
    /** The lists and the group that the DSP process group hands over. */
    void SetSecondDSPList (PtrArray<CDSP>* list) noexcept   { fSecondDSPList = list; }
    void SetThirdDSPList (PtrArray<CDSP>* list) noexcept    { fThirdDSPList = list; }
    void SetDSPList (PtrArray<CDSP>* list) noexcept         { fDSPList = list; }
    void SetDSPGroup (CDSPProcessGroup* group) noexcept     { fDSPGroup = group; }

    PtrArray<CDSP>* GetSecondDSPList() const noexcept   { return fSecondDSPList; }
    PtrArray<CDSP>* GetThirdDSPList() const noexcept    { return fThirdDSPList; }
    PtrArray<CDSP>* GetDSPList() const noexcept         { return fDSPList; }
    CDSPProcessGroup* GetDSPGroup() const noexcept      { return fDSPGroup; }

    void SetTypeWordA (int32_t value) noexcept   { fTypeWordA = value; }
    int32_t GetTypeWordA() const noexcept        { return fTypeWordA; }

    /** The range of shells on a DSP: 0 and 0 (no card code). */
    virtual void GetDSPShellRange (int16_t* first, int16_t* last);

    /** The limits of instances on a DSP: 1, 1, 0 and 0. */
    virtual void GetDSPLimits (int32_t* first, int32_t* second, int32_t* third, int32_t* fourth);

    /** Whether no instance uses the DSP. */
    static bool IsDSPUnused (const CDSP& dsp) noexcept;

    /** Releases a DSP-side object no instance uses: out of the second list, its card
        resources given back, deleted, and out of the DSP list. 0 while in use.
    */
    virtual int32_t DeleteDSP (CDSP* dsp);

    /** A DSP-side object able to take an instance, made when none is; -7077 on a host
        without DSP code for this plug-in.
    */
    virtual int32_t FindOrCreateDSP (CDSP** dsp, int32_t flags);
    virtual int32_t CreateProcessDSP (CDSP** dsp);

    /** A new DSP from the group: -7027 (thrown) without a group or list, -7077 when
        the group has none.
    */
    virtual int32_t CreateDSP (CDSP** dsp);

    /** Takes the DSP out of the type's DSP list. */
    virtual void DropDSP (CDSP* dsp);

protected:
    /** The factory hook: a new instance, or null (here). */
    virtual CDSPProcess* CreateProcessObject();

private:
    int32_t SmallestFreeId() const;
    void Wire (CDSPProcess& process, int32_t id);

    /** Undoes a creation whose instance is in the list already. */
    void Unmake (CDSPProcess& process);

    int32_t RegisterWithManager (CDSPProcess& process);
    void UnregisterFromManager (CDSPProcess& process);

    int32_t fTypeWordA = 0;
    PtrArray<CDSP>* fDSPList = nullptr;
    PtrArray<CDSP>* fSecondDSPList = nullptr;
    PtrArray<CDSP>* fThirdDSPList = nullptr;
    CDSPProcessGroup* fDSPGroup = nullptr;
};
