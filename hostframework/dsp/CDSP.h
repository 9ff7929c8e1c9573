#pragma once

#include "dsp_interface/DSIRecords.h"

#include <cstdint>
#include <initializer_list>

//==============================================================================
/** One DSP of a host DSP card, as the plug-in's instances use it.

    It binds to the host's DSP record (AttachDSP), creates the plug-in's shell,
    loads the shell's code onto the DSP (LoadShellCode, which makes this object the
    DSP's client) and talks to the DSP through its host port: a command vector,
    control and status registers and 24-bit data words. In DSI mode the same
    operations go through the DSI library's entries.

    Without a DSP record the host-port readers answer -1 and everything else does
    nothing. The object counts the instances that use it; the group owns it and
    deletes it through this class. An object that goes leaves no DSP record naming
    it as its client, so that no host routine can reach it afterwards.
*/
class CDSP
{
public:
    CDSP();
    virtual ~CDSP();

    CDSP (const CDSP&) = delete;
    CDSP& operator= (const CDSP&) = delete;

    /** Binds to `dsp` and creates the shell (-7053 thrown when none can be made);
        a null record only clears the binding.
    */
    virtual void AttachDSP (DSIDSPRecord* dsp);

    /** Puts the host's standard shells back onto the DSP; the DSP names no client
        afterwards, also when the host refuses the standard shells (thrown).
    */
    virtual void DetachDSP();

    virtual bool BeginAccess()   { return false; }
    virtual void EndAccess()     {}

    /** A request of three words that the host's card software may make of the
        object; it does nothing.
    */
    virtual void IgnoreRequest (int32_t, int32_t, int32_t)   {}

    /** The first DSP of the host whose client is 0; null when every DSP is taken. */
    DSIDSPRecord* FindFreeDSP();

    /** Puts the shell's code (the "DSPCODE" resource `resourceId`) onto the DSP and
        makes this object its client. Throws -7061 when there is no code; the host's
        statuses are thrown as they come.
    */
    virtual void LoadShellCode (int16_t resourceId, int16_t index);

    //==============================================================================
    virtual int16_t HostCommand (int32_t vector);
    virtual int16_t HostCommandOnEmptyHostPort (int32_t vector);

    /** The command, then the words, then `readCount` words read into `readBuffer`. */
    int16_t HostCommandWithData (int32_t vector, int32_t readCount, int32_t* readBuffer, std::initializer_list<int32_t> words);
    virtual int16_t HostCommandWithDataArray (int32_t vector, int32_t readCount, int32_t* readBuffer, int32_t sendCount, const int32_t* words);

    /** The words, then the command, then the reads. */
    int16_t DataThenHostCommand (int32_t vector, int32_t readCount, int32_t* readBuffer, std::initializer_list<int32_t> words);
    virtual int16_t DataArrayThenHostCommand (int32_t vector, int32_t readCount, int32_t* readBuffer, int32_t sendCount, const int32_t* words);

    /** A 24-bit word from the DSP, sign-extended; -1 without a DSP record. */
    virtual int32_t ReadHostWord();

    /** Sends the low 24 bits of `value`. */
    virtual void WriteHostWord (int32_t value);
    virtual void WriteHostWords (const int32_t* words, int32_t count);
    virtual void ReadHostWords (int32_t* words, int32_t count);

    /** The type of the DSP's card; 0 without a record. */
    int32_t GetCardType();

    /** The version of the card object that the host's card software sees: 2. */
    virtual int32_t GetCardInterfaceVersion()   { return 2; }

    DSIDSPRecord* GetDSP() const noexcept           { return fDSP; }

    /** Binds the object to `dsp` as it is, without attaching: no shell, port or
        information is taken. A record given up no longer names this object as its
        client.
    */
    void SetDSP (DSIDSPRecord* dsp) noexcept;

    DSIShellRecord* GetShell() const noexcept       { return fShell; }
    int32_t GetOwnerData() const noexcept           { return fOwnerData; }
    void SetOwnerData (int32_t data) noexcept       { fOwnerData = data; }

    //==============================================================================
    /** The host's shell services on the DSP, each inside BeginAccess and EndAccess,
        answering the host's status.
    */
    virtual int16_t GetXWord (int32_t address, int32_t* value);
    virtual int16_t GetYWord (int32_t address, int32_t* value);
    virtual int16_t GetPWord (int32_t address, int32_t* value);
    virtual int16_t ChangeXBits (int32_t address, int32_t mask, int32_t bits);
    virtual int16_t ChangeYBits (int32_t address, int32_t mask, int32_t bits);
    virtual int16_t ChangePBits (int32_t address, int32_t mask, int32_t bits);
    virtual int16_t Execute (int32_t address);
    virtual int16_t SetLeftRightBit (int32_t on);
    virtual int16_t GetControlLatch (int32_t* value);
    virtual int16_t SetControlLatch (int32_t value);
    virtual int16_t InitShell();
    virtual int16_t StartShell();
    virtual int16_t PauseShell();
    virtual int16_t ResumeShell();
    virtual int16_t SetInputDelay (int32_t samples);
    virtual int16_t SetOutputDelay (int32_t samples);
    virtual int16_t UpdateDSPPeripheral (int32_t what, int32_t value);
    virtual int16_t GetDSPCodeInfo (unsigned char* codeName);

    //==============================================================================
    DSIHostPort* GetHostPort() const noexcept       { return fHostPortPointer; }

    /** Words 8 and 11 of the DSP's information record: the two values that identify
        the DSP to the host.
    */
    int32_t GetDSPId() const noexcept               { return fInfoWords[0]; }
    int32_t GetCardId() const noexcept              { return fInfoWords[1]; }

    /** Makes the DSP's bridge send out earlier writes to the port (nothing in DSI mode). */
    virtual void FlushHostPort();

    /** Takes `port` (none in DSI mode) and the card's flags; outside DSI mode clears
        control bit 0. Answers 1 in DSI mode, else 0.
    */
    virtual int32_t SetHostPort (DSIHostPort* port);

    //==============================================================================
    void AddUser() noexcept      { ++fUserCount; }
    void RemoveUser() noexcept   { --fUserCount; }
    int16_t GetUserCount() const noexcept   { return fUserCount; }

    /** Flags 0 and 1 are control bits 3 and 4; flags 2 and 3 status bits 3 and 4.
        The readers answer 0 or 1, -1 without a DSP record, or a negative status of
        the library.
    */
    int32_t GetHostFlag0()   { return ReadHostFlag (0); }
    int32_t GetHostFlag1()   { return ReadHostFlag (1); }
    int32_t GetHostFlag2()   { return ReadHostFlag (2); }
    int32_t GetHostFlag3()   { return ReadHostFlag (3); }
    void SetHostFlag0()     { WriteHostFlag (0, true); }
    void SetHostFlag1()     { WriteHostFlag (1, true); }
    void ClearHostFlag0()   { WriteHostFlag (0, false); }
    void ClearHostFlag1()   { WriteHostFlag (1, false); }
    void WriteHostFlag0 (bool on)   { WriteHostFlag (0, on); }
    void WriteHostFlag1 (bool on)   { WriteHostFlag (1, on); }

    virtual int32_t GetHostStatusBit (int32_t bit);
    virtual int32_t GetHostControlBit (int32_t bit);
    virtual void SetHostControlBit (int32_t bit);
    virtual void ClearHostControlBit (int32_t bit);

    /** The card's type as the port was last set (SetHostPort), in both modes. */
    bool IsCardType18() const noexcept        { return fIsCardType18; }
    bool IsCardType18or19() const noexcept    { return fIsCardType18or19; }
    bool IsDSIMode() const noexcept           { return fIsDSIMode; }

    //==============================================================================
    /** The DSP's load as its shell reports it; 0 here. */
    virtual int16_t GetLoadValue() const   { return 0; }

    /** The two requests an instance passes on for the host; 0 here. */
    virtual int32_t CallA (int32_t)        { return 0; }
    virtual int32_t CallB (int32_t)        { return 0; }

    /** Connects or disconnects a port of an instance running on the DSP; 0 here. */
    virtual int32_t Connect (int16_t, int16_t, int32_t, intptr_t)  { return 0; }
    virtual int32_t Disconnect (int16_t, int16_t, int32_t)        { return 0; }

protected:
    /** The vector that HostCommand adds to each command (18 here). */
    void SetVectorBase (int16_t base) noexcept   { fVectorBase = base; }

    /** The command word that the library's command entries get for `vector`: the
        vector base plus the vector here.
    */
    virtual int32_t GetDSICommandWord (int32_t vector) const noexcept   { return fVectorBase + vector; }

    /** Stores `port` (none in DSI mode) and the card's flags; touches no register. */
    void StoreHostPort (DSIHostPort* port);

    /** The host flags as CDSP reads and writes them; a chip with other registers
        overrides both.
    */
    virtual int32_t ReadHostFlag (int32_t flag);
    virtual void WriteHostFlag (int32_t flag, bool on);

    /** Register bytes of the host port, each access between flushes. */
    uint8_t ReadRegister (int32_t offset);
    void WriteRegister (int32_t offset, uint8_t value);

    /** Reads the register until `mask` is all set (or all clear), at most 1000001 times. */
    void PollRegister (int32_t offset, uint8_t mask, bool untilSet);

    /** Runs a shell service of the host inside BeginAccess and EndAccess. */
    template <typename Service>
    int16_t CallShellService (Service service)
    {
        BeginAccess();
        const auto status = service (fDSP);
        EndAccess();
        return status;
    }

private:
    void InitForDSP (DSIDSPRecord* dsp);
    void CreateShell();
    void RestoreStandardShell();
    int16_t SendWithData (int32_t vector, bool dataFirst, int32_t readCount, int32_t* readBuffer, int32_t sendCount, const int32_t* words);
    int32_t ReadBit (int32_t offset, int32_t bit);

    /** The bit of a register, or in DSI mode the library's host bit of that number. */
    int32_t ReadRegisterBit (int32_t offset, int32_t bit);
    void ChangeControlBit (int32_t bit, bool on);

    /** Clears the record's client value when it still names this object. */
    void ForgetClientValue() noexcept;

    DSIHostPort* fHostPort = nullptr;
    DSIDSPInfo fInfo {};
    DSIHostPort* fHostPortPointer = nullptr;
    int32_t fInfoWords[3] {};
    DSIDSPRecord* fDSP = nullptr;
    DSIShellRecord* fShell = nullptr;
    bool fShellMadeByLibrary = false;
    int16_t fUserCount = 0;
    bool fIsCardType18 = false;
    bool fIsCardType18or19 = false;
    int32_t fOwnerData = 0;
    bool fIsDSIMode = false;
    int16_t fVectorBase = 18;
};
