#pragma once

#include "dsp/CDSP.h"
#include "dsp/CProcessDSP.h"
#include "process/CDelegatingUnknown.h"
#include "process/CProcessGroup.h"
#include "abi/IProcessGroup.h"

#include <memory>

//==============================================================================
/** The process group with the side of the host that runs plug-in code on DSP
    cards, and the group's face to the host's COM-style object model.

    Initialize makes the group's three lists (its DSP list and two further ones),
    starts the host's stand-alone DSP driver (a failure to start is thrown, so that
    creating the plug-in fails with its status) and hands the lists and itself to
    every DSP process type. The lists live as long as the group: a list handed out
    stays valid. The group keeps the DSP objects its instances use and releases a
    DSP when no instance uses it any more.

    The two requests of IProcessGroup (selectors 35 and 136) never throw: anything
    thrown inside them answers -7401.
*/
class CDSPProcessGroup : public CProcessGroup,
                         public DOA::CDelegatingUnknown<IProcessGroup>,
                         public DOA::CUnknown
{
public:
    CDSPProcessGroup();
    ~CDSPProcessGroup() override;

    int32_t Initialize() override;

    /** Deletes the instance, then releases every DSP that no instance uses any more.
        -7150 when a DSP reports a negative user count (the instance is deleted all
        the same).
    */
    int32_t DeleteProcessInstance (uint32_t typeId, int32_t instanceId) override;

    /** Code 1: the group name, length-prefixed, at most 15 characters; code 4: the
        load of the DSP `value` in percent, as a 32-bit number; any other code: -1.
    */
    int32_t GetGroupInfo (int32_t code, int16_t value, void* answer) override;

    /** The summed load of every instance on the DSP `dspId`, in percent: at most 100,
        rounded to the nearest whole number.
    */
    virtual int32_t GetDSPUsagePercent (int32_t dspId);

    int32_t ReservedGroupQuery (int32_t* value, char** text) override;
    int32_t LookUpGroupCode (int16_t code, int32_t* flag, int32_t count, uint32_t* value) override;

    int32_t NonDelegatingQueryInterface (const DOA::InterfaceId& id, void** out) override;

    /** Whether the DSP is one the group keeps. */
    bool KeepsDSP (const CDSP* dsp) const noexcept;

    //==============================================================================
    /** The DSP's budget per sample: half the word at byte 68 of its information
        record over the group's sample rate (whole numbers); 0 without a rate.
    */
    virtual int16_t GetDSPBudget (DSIDSPRecord* dsp);

    /** The two counts that every DSP type reports for the DSP, summed. */
    virtual void GetDSPTotals (int16_t* first, int16_t* second, CDSP* dsp);

    /** Reserved: 0. The first is asked with the DSP's card and core types before a
        process DSP is made for it; the second serves the DSP types' first group request.
    */
    virtual int32_t ReservedDSPRequestA (int16_t cardType, int32_t coreType, DSIDSPRecord* dsp);
    virtual int32_t ReservedDSPRequestB (int32_t first, int32_t second);

    /** A new, unattached DSP object of the class that fits the DSP. */
    virtual CProcessDSP* CreateDSPObject (int32_t cardType, int32_t coreType, DSIDSPRecord* dsp);

    /** Makes the DSP object for `dsp`, keeps it, attaches it, announces it to the host
        (with a, b and the DSP's id) and loads its code; `object` receives it. What
        fails is thrown, with the object released from its DSP and deleted.
    */
    virtual int32_t CreateAndAttachProcessDSP (DSIDSPRecord* dsp, CProcessDSP** object, int32_t a, int32_t b);

    /** The card allocation for a DSP type: the first DSP of the host that no client
        uses; null when every DSP is taken (or there is none).
    */
    virtual DSIDSPRecord* AllocateCardDSP();

    /** Releases a DSP object the group keeps: out of the group's three lists, its
        card resources given back (a host that refuses cannot stop the release),
        the per-DSP hook run, and deleted. Answers the hook's status; 0, with nothing
        done, for an object the group does not keep.
    */
    int32_t ReleaseDSPObject (CDSP* dsp);

    /** Tells the host, through its callback, that a new process DSP stands on the
        DSP `dspId`, made for the code description (hostWord, ownerData).
    */
    int32_t AnnounceProcessDSP (int32_t hostWord, int32_t ownerData, int32_t dspId) const;

    /** Asks the host's DSP manager about the group (0, with `answer` cleared, without
        a manager), or hands it a word (0 without a manager).
    */
    virtual int32_t AskDSPManagerAboutGroup (int32_t* answer);
    virtual int32_t TellDSPManager (int32_t value);

    /** Whether any DSP type has an instance with this id. */
    bool HasInstanceWithId (int32_t instanceId);

    /** Whether the DSP can still be used by the DSP types: 1 here. */
    virtual int32_t IsDSPUsable (CDSP* dsp);

    /** The marker case asks for the instance's DSP word; otherwise as the base. */
    int32_t GetHostWords (int32_t* first, int32_t* second, uint32_t typeId, int32_t instanceId, int32_t value) override;

protected:
    /** Run for each DSP after it was released and before it is deleted; 0 here. */
    virtual int32_t OnDSPReleased (CDSP& dsp);

    /** The DSP objects the group keeps (and owns); null before Initialize. */
    PtrArray<CDSP>* GetDSPList() const noexcept   { return fDSPList.get(); }

    /** The two further lists handed to the DSP types; null before Initialize. */
    PtrArray<CDSP>* GetSecondList() const noexcept   { return fSecondList.get(); }
    PtrArray<CDSP>* GetThirdList() const noexcept    { return fThirdList.get(); }

private:
    void HandListsToTypes();
    void DeleteLists() noexcept;

    std::unique_ptr<PtrArray<CDSP>> fSecondList;
    std::unique_ptr<PtrArray<CDSP>> fDSPList;
    std::unique_ptr<PtrArray<CDSP>> fThirdList;
};
