#pragma once

#include "process/CDelegatingUnknown.h"
#include "process/CProcessType.h"
#include "abi/IProcessType.h"

class CDSP;
class CDSPProcess;
class CDSPProcessGroup;
class CProcessDSP;

//==============================================================================
/** The process type the host engine talks to directly, through IProcessType2.
    It creates its instances (through CreateProcessObject, which a subclass
    serves), gives each the smallest free id, and registers it with the host's
    DSP manager; deleting an instance unregisters it.

    A creation that fails at any step leaves nothing behind: no instance in the
    list, no id or shared-data name taken. Deleting works for every instance, with
    or without a DSP manager, registered or not.

    The DSP bookkeeping (the lists of DSP objects the group hands over) is kept
    for a host with DSP cards: CreateProcessDSP places a DSP object on a free DSP
    of the host, DeleteDSP releases one that no instance uses any more. The group
    owns the objects; the lists are the group's.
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

    /** Releases a DSP-side object that a DSP type made and no instance uses: the
        group takes it out of its lists, gives its card resources back and deletes
        it; then DSPRemoved with the DSP's id, its card's id and the DSP's id again.
        Answers the group's status; 0, with nothing done, while the object is in use
        or when it is no DSP type's.
    */
    virtual int32_t DeleteDSP (CDSP* dsp);

    /** Card-level clean-up after the object of the DSP `dspId` on the card `cardId`
        went: the host's record of that DSP names no client that the group does not
        keep. `droppedId` names the DSP once more, as DeleteDSP passes it.
    */
    virtual void DSPRemoved (int32_t dspId, int32_t cardId, int32_t droppedId);

    /** A DSP-side object able to take an instance, made when none is. */
    virtual int32_t FindOrCreateDSP (CDSP** dsp, int32_t flags);

    /** Places a new DSP-side object on a free DSP of the host: the type's code
        description gives the host word and the owner data (also answered in
        `hostWord` and `ownerData`), the group allocates a DSP of a card and builds
        the object on it (its code loaded), and the object joins the second list.
        -7027 (thrown) without a group or its lists; -7077 when no DSP is free;
        what the group's building throws passes on.
    */
    virtual int32_t CreateProcessDSP (CDSP** dsp, int32_t* hostWord, int32_t* ownerData);

    /** What the type tells the host about its DSP code when a DSP object is made for
        it (the first two words with which it is announced): the type's id and its number here.
    */
    virtual void GetDSPCodeDescription (int32_t* hostWord, int32_t* ownerData);

    /** Visits every instance with the pair {-1, 1}: an instance whose host word B
        names the card it was placed on (not 0) gets the DSP slot -1, unplaced until
        the host places it again, and counts 1. Answers how many were reset.
    */
    virtual int32_t ResetInstancesDSPState();

    /** A new DSP from the group, placed as CreateProcessDSP places one and joined
        to the type's DSP list: -7027 (thrown) without a group or list, -7077 when
        no DSP of the host is free; what the group's building throws passes on.
    */
    virtual int32_t CreateDSP (CDSP** dsp);

    /** Takes the DSP out of the type's DSP list. */
    virtual void DropDSP (CDSP* dsp);

    /** Whether the DSP has room for one more instance of this type: each instance
        placed on it counts with its number of outputs (at least 1), and together
        they stay below the group's budget for the DSP. False without a group.
    */
    virtual bool CanDSPTakeInstance (CDSP* dsp);

    /** Whether the shells on the DSP (those the group counts and this type's own)
        stay below the group's budget for it. False without a group.
    */
    virtual bool HasRoomForShell (CDSP* dsp);
    virtual bool HasRoomForShell2 (CDSP* dsp);

    /** This type's two shell counts on the DSP: 0 and 0. */
    virtual void GetDSPShellCounts (int16_t* first, int16_t* second, CDSP* dsp);

    /** Whether a DSP-side object of that id can run this type: never here. */
    virtual bool IsDSPTypeSupported (int32_t id);

    /** The group's answer for the DSP kind of the host (29 with a "321" chip, else
        21); 0 when the group answers nothing.
    */
    virtual int32_t GetDSPGestalt();

protected:
    /** The factory hook: a new instance, or null (here). */
    virtual CDSPProcess* CreateProcessObject();

private:
    int32_t SmallestFreeId() const;

    /** The group's object on the host's first free DSP, built with the type's code
        description; null when every DSP is taken.
    */
    CProcessDSP* PlaceDSPObject (int32_t hostWord, int32_t ownerData);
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
