#pragma once

#include "dsp/CDSP.h"

#include "host_extension/HostExtension.h"

#include <cstdint>
#include <initializer_list>

//==============================================================================
/** The DSP object that a DSP process instance uses: a CDSP that speaks the command
    protocol of the plug-in's DSP code over the host port, counts its accesses
    through the host's profiler, and keeps the vectors and limits of its chip.

    Every command goes out on the command vector, bracketed by BeginAccess and
    EndAccess: its operation code first, then its words; "m" below is the memory
    constant, which addresses sent to the DSP code carry.
*/
class CProcessDSP : public CDSP
{
public:
    CProcessDSP();
    ~CProcessDSP() override;

    /** Attaches, then finds the DSP's profiling client: the profiler's one id for a
        version 1 service, else an id registered under "CProcessDSP<name> cr" with the
        DSP code's name, cut to 127 characters.
    */
    void AttachDSP (DSIDSPRecord* dsp) override;

    /** Tells the profiler that an access begins and counts it; answers whether
        accesses are allowed.
    */
    bool BeginAccess() override;

    /** Ends an access: uncounts one that BeginAccess counted (none is uncounted
        once the count is 0, as after EndProfiling) and tells the profiler while it
        is there.
    */
    void EndAccess() override;

    int16_t InitShell() override;
    int16_t StartShell() override;

    /** The group's name for the code when there is a group (-7026 otherwise), else
        the host's code information.
    */
    int16_t GetDSPCodeInfo (unsigned char* codeName) override;

    //==============================================================================
    int32_t Query0()   { return QueryWord (0, { -1, -1 }); }
    int16_t WriteBlockA (int32_t a, int32_t b, int32_t c, int32_t d);
    int16_t WriteBlockB (int32_t a, int32_t b, int32_t c, int32_t d);
    int16_t WriteBlockALimited (int32_t b, int32_t c, int32_t d)   { return WriteBlockA (fLimitA, b, c, d); }
    int16_t WriteBlockBLimited (int32_t b, int32_t c, int32_t d)   { return WriteBlockB (fLimitB, b, c, d); }
    int16_t Command3 (int32_t a, int32_t b, int32_t c)             { return SendCommand (3, { a, b, c }); }
    int16_t Command4 (int32_t a, int32_t b, int32_t c)             { return SendCommand (4, { a, b, c }); }
    int16_t Command6 (int32_t a, int32_t b, int32_t flag)          { return SendCommand (6, { a, b, flag }); }
    int16_t Command7 (int32_t a, int32_t b, int32_t c)             { return SendCommand (7, { a, b, c }); }
    int16_t SetParameterA (int16_t value);
    int16_t SetParameterRange (int16_t low, int16_t high);
    void GetParameterRange (int16_t* low, int16_t* high) const;

    /** Sends `size` 32-bit words of the host memory block `stateMem` after command 9
        with the words a8, a9, a7, size and a6. -108, with a debug message, for a
        null block, a negative size or a block of fewer than size x 4 bytes.
    */
    int16_t SetStateData (HostExt::Handle stateMem, int32_t size, int32_t a3, int32_t a4, int32_t a5,
                          int32_t a6, int32_t a7, int32_t a8, int32_t a9);

    /** Command 11 with c, b, the top byte of a (sign kept) and its low 24 bits; -7433
        while Query12 answers -1.
    */
    int16_t Command11 (int32_t a, int32_t b, int32_t c);
    int32_t Query13 (int32_t a, int32_t b)   { return QueryWord (13, { a, b }); }
    int32_t Query12()                        { return QueryWord (12, { -1, -1 }); }
    int16_t Command14()   { return SendCommand (14, { -1, -1 }); }
    int16_t Query15 (uint8_t flag, int32_t* first, int32_t* second);

    /** The DSP's timer: the first word read in the top byte, the second's low 24 bits
        below it. Nothing is sent, and `time` is left alone, when b is -1.
    */
    int16_t ReadTimer (int32_t flag, int32_t a, int32_t b, int32_t* time);
    int16_t GetCurrentTimeOfDay (int32_t* time);

    /** Gives the profiling client back. */
    void EndProfiling();

    /** Whether the DSP code takes commands and state data: always here. */
    virtual bool AcceptsCommands()    { return true; }
    virtual bool AcceptsStateData()   { return true; }

    /** One word to the DSP code outside any command, through WriteHostWord; 1. */
    virtual int32_t SendWord (int32_t value);
    virtual int32_t SendStateWord (int32_t value);

    int32_t GetMemoryConstant() const noexcept           { return fMemoryConstant; }
    void SetHostCommandVector (int16_t vector) noexcept  { fCommandVector = vector; }
    void SetInitShellVector (int16_t vector) noexcept    { fInitShellVector = vector; }
    void SetStartShellVector (int16_t vector) noexcept   { fStartShellVector = vector; }
    int32_t GetLimitA() const noexcept                   { return fLimitA; }
    int32_t GetLimitB() const noexcept                   { return fLimitB; }
    int32_t GetProfilingId() const noexcept              { return fProfilingId; }
    int32_t GetAccessCount() const noexcept              { return fAccessCount; }
    void SetAccessBlocked (bool blocked) noexcept        { fAccessBlocked = blocked; }

    /** Sends [code, words...] without reading. */
    int16_t SendCommand (int32_t code, std::initializer_list<int32_t> words);

protected:
    void SetChipConstants (int32_t memoryConstant, int32_t limitA, int32_t limitB) noexcept;

    /** The command [code, words...], then `readCount` words read into `read`. */
    int16_t RunCommand (int32_t code, std::initializer_list<int32_t> words, int32_t readCount, int32_t* read);

    /** The command [code, words...] and the one word the DSP code answers. */
    int32_t QueryWord (int32_t code, std::initializer_list<int32_t> words);

private:
    bool IsProfiling() const;

    int16_t fParameterRange[2] { -1, -1 };
    int16_t fParameterA = 0;
    int32_t fMemoryConstant = 0xFFC0;
    int32_t fLimitA = 63;
    int32_t fLimitB = 63;
    int16_t fCommandVector = 13;
    int16_t fInitShellVector = 0;
    int16_t fStartShellVector = 1;
    int32_t fProfilingId = 0;
    int32_t fAccessCount = 0;
    bool fAccessBlocked = false;
};
