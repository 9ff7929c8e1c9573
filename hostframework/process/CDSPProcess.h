#pragma once

#include "process/CDelegatingUnknown.h"
#include "process/CProcess.h"
#include "abi/IProcess.h"

class CDSP;

//==============================================================================
/** The instance that the host engine holds directly, through IProcess2: it
    activates and deactivates the instance, attaches the DSP-side object that
    runs it, and asks small questions. Activation and deactivation switch the
    instance's talkers and listeners inside one connection preparation of the
    host, when the host offers that ('cmvc').

    No IProcess2 operation lets an exception through to the host.
*/
class CDSPProcess : public DOA::CUnknown,
                    public DOA::CDelegatingUnknown<IProcess2>,
                    public virtual CProcess
{
public:
    CDSPProcess();
    ~CDSPProcess() override;

    int32_t NonDelegatingQueryInterface (const DOA::InterfaceId& id, void** out) override;

    //==============================================================================
    IProcessType2* GetOwnerType() override   { return fTypeLink; }
    CDSP* GetProcessDSP() override           { return fDSP; }
    int32_t Deactivate() override;
    int32_t ActivateSafely (CDSP* dsp) override;
    uint8_t GetActiveFlag() override         { return IsActive(); }
    int32_t Reserved8() override             { return 0; }
    int32_t CallDSPSafely (int32_t argument) override;
    int32_t CallDSPSafely2 (int32_t argument) override;
    int32_t ClearSecondWord() override;
    int32_t SetSecondWord (int32_t value) override;
    int32_t GetDSPWord() override            { return fDSPWord; }
    int32_t GetSecondWord() override         { return fSecondWord; }
    int32_t CallPrecisionHook() override;

    //==============================================================================
    virtual int32_t GetDSPRate()             { return 100; }

    /** The attached DSP's load value; 0 without one. */
    virtual double GetDSPValue();

    /** Takes the DSP's identifying values as the host words, attaches it, and
        switches listeners and talkers back on; throws what fails, with the steps
        done so far undone: the DSP attached before attached again and the host
        words it gave back. A null DSP only sets the active flag.
    */
    virtual void Activate (CDSP* dsp);

    virtual void SetDSPSlot (int16_t slot)   { fDSPSlot = slot; }
    virtual int16_t GetDSPSlot() const       { return fDSPSlot; }

    /** Attaches `dsp` (raising its use count) in place of the attached one (lowering
        its count); null detaches. Stores the word and answers it.
    */
    virtual int32_t SetProcessDSP (int32_t word, CDSP* dsp);

    virtual int32_t DeactivateTalkers();
    virtual int32_t DeactivateListeners();
    virtual int32_t ReactivateTalkers();
    virtual int32_t ReactivateListeners();

    /** A connection property of a port, for the host's connection services; 0 here. */
    virtual int32_t GetConnectionProperty (int32_t port, int32_t property);

    /** The type that created the instance (set once, at creation). */
    void SetTypeLink (IProcessType2* type) noexcept   { fTypeLink = type; }

    /** Whether the host's DSP manager knows the instance. */
    void SetRegistered (bool registered) noexcept     { fIsRegistered = registered; }
    bool IsRegistered() const noexcept                { return fIsRegistered; }

    /** The spec record back to a fresh one: every word 0. */
    void ResetPlugInSpec() noexcept                   { fSpec = SFicPlugInSpec {}; }

    //==============================================================================
    int32_t ConnectInput (int32_t port, intptr_t buffer) override;
    int32_t ConnectOutput (int32_t port, intptr_t buffer) override;
    int32_t DisconnectInput (int32_t port) override;
    int32_t DisconnectOutput (int32_t port) override;

    /** Gives the DSP-side object back (its shell is made ready again when no other
        instance uses it), then the base's names and listeners.
    */
    void Uninitialize() override;

private:
    template <typename Switch>
    int32_t RunConversantSwitch (Switch&& switchCall);

    int32_t ConnectPort (int32_t port, intptr_t buffer);
    int32_t DisconnectPort (int32_t port);

    CDSP* fDSP = nullptr;
    IProcessType2* fTypeLink = nullptr;
    int32_t fDSPWord = 0;
    int32_t fSecondWord = 0;
    int16_t fDSPSlot = -1;
    bool fIsRegistered = false;
};
