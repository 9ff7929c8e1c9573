/*
 * Drives one DSP over one of two routes chosen at attach time: byte registers of the host port,
 * polled and flushed here, or the DSI library's calls. Attaching records the DSP, reads its
 * information, prepares the port and creates a shell; loading shell code needs that shell and
 * makes this object the DSP's client. Commands and data words are built on the register helpers,
 * and one shared routine orders a command against its data. Detaching puts the standard shells
 * back and clears the client value, while the shell lives on until the next attach or the
 * destructor.
 */
#include "dsp/CDSP.h"

#include "dsp/DSPCodeResources.h"
#include "dsp/DSPRoutines.h"
#include "dsp/DsiBinding.h"
#include "dsp/DsiShim.h"
#include "util/CEngineError.h"

#include "abi/EngineStatus.h"
#include "abi/FourCharCode.h"
#include "dsp_interface/DSIHostPort.h"
#include "dsp_interface/DSPInterface.h"

#include <utility>

namespace
{
    // Register bytes of the host port.
    constexpr int32_t kControlRegister = 3;
    constexpr int32_t kCommandRegister = 7;
    constexpr int32_t kStatusRegister = 11;
    constexpr int32_t kFlushRegister = 15;
    constexpr int32_t kDataHigh = 23;
    constexpr int32_t kDataMiddle = 27;
    constexpr int32_t kDataLow = 31;

    // Serves twice: polled as the busy flag before a command, then set in the byte that issues the
    // next one.
    constexpr uint8_t kCommandBusy = 0x80;
    constexpr uint8_t kReceiveDataFull = 0x01;
    constexpr uint8_t kTransmitEmpty = 0x02;
    constexpr uint8_t kTransmitterReady = 0x04;
    constexpr int32_t kControlBitPortSet = 0;

    // Host flags 0 and 1 as control bits, 2 and 3 as status bits; and as the
    // library's host bits.
    constexpr int32_t kFlagBits[] { 3, 4, 3, 4 };
    // Indexed by flag number like kFlagBits, but in the library's numbering: flag 2 is bit 3 of
    // the status register and host bit 6 in DSI mode.
    constexpr int32_t kDSIFlagBits[] { 4, 5, 6, 7 };

    constexpr int32_t kMaxPollReads = 1000001;
    // Lies above 7, so ChangeControlBit passes it over; it takes effect only as a library host bit
    // in DSI mode.
    constexpr int32_t kStandardShellControlBit = 10;
    constexpr int32_t kShellId = FourCC ("HVnd");
    constexpr uint32_t kSACDType = static_cast<uint32_t> (FourCC ("SACD"));

    int32_t signExtend24 (uint32_t word)
    {
        // Flipping bit 23 and subtracting its weight carries the sign upwards: 0xFFFFFF becomes
        // 0x7FFFFF, less 0x800000 gives -1, while 0x7FFFFF stays 8388607.
        return static_cast<int32_t> ((word & 0xFFFFFFu) ^ 0x800000u) - 0x800000;
    }

    /** The code block in the shell, given back when the load is over, whichever way. */
    class ShellCode
    {
    public:
        explicit ShellCode (DSIShellRecord* shell) : fShell (shell) {}
        ~ShellCode()   { Release(); }

        // A copy would release the same block a second time.
        ShellCode (const ShellCode&) = delete;
        ShellCode& operator= (const ShellCode&) = delete;

        void Put (void* code)
        {
            Release();
            fCode = code;
            DsiShimSetShellDSPCode (fShell, code);
        }

        void Release()
        {
            if (fCode == nullptr)
                return;

            // The shell lets go of the block before it is released, so it never points at freed
            // code.
            DsiShimSetShellDSPCode (fShell, nullptr);
            // The exchange clears fCode as well, so a later Release, such as the destructor's,
            // finds nothing to do.
            ReleaseDSPCode (std::exchange (fCode, nullptr));
        }

    private:
        DSIShellRecord* fShell;
        void* fCode = nullptr;
    };
}

CDSP::CDSP()
{
    // LoadShellCode reads this flag back to decide whether a second block is copied from the
    // resources.
    SetPENResourceFlag (PlugInHasPENResources());
}

CDSP::~CDSP()
{
    // Comes first, while the object is still whole. The DSP record is only borrowed; the shell is
    // what this object has to destroy.
    ForgetClientValue();

    if (fShell != nullptr)
        DsiShimDestroyShell (fShell, fShellMadeByLibrary);
}

void CDSP::ForgetClientValue() noexcept
{
    intptr_t client = 0;

    // Another object may have become the record's client since, so the value is cleared only while
    // it still names this one.
    if (fDSP != nullptr && DsiShimGetDSPClientVal (fDSP, &client) == 0 && client == reinterpret_cast<intptr_t> (this))
        DsiShimSetDSPClientVal (fDSP, 0);
}

// Setting the same record again leaves its client value alone; only a change of record gives it
// up.
void CDSP::SetDSP (DSIDSPRecord* dsp) noexcept
{
    // No host routine may reach this object through a record it no longer serves.
    if (dsp != fDSP)
        ForgetClientValue();

    fDSP = dsp;
}

void CDSP::AttachDSP (DSIDSPRecord* dsp)
{
    InitForDSP (dsp);
}

void CDSP::DetachDSP()
{
    RestoreStandardShell();
}

void CDSP::InitForDSP (DSIDSPRecord* dsp)
{
    // A new binding starts without users, also when the record is null.
    fUserCount = 0;
    SetDSP (dsp);

    if (dsp == nullptr)
        return;

    // The mode has to be known before SetHostPort, which drops the port and touches no register in
    // DSI mode. The record must be set by then too, since the card type and the flush location are
    // read through it.
    fIsDSIMode = IsDSIModeOn();
    DsiShimGetDSPInfoRecord (dsp, &fInfo);
    SetHostPort (fInfo.hostPort);
    fInfoWords[0] = fInfo.words[8];
    fInfoWords[1] = fInfo.words[11];
    fInfoWords[2] = fInfo.words[14];
    CreateShell();
}

void CDSP::CreateShell()
{
    // A shell of an earlier attach would otherwise be lost.
    if (fShell != nullptr)
        DsiShimDestroyShell (std::exchange (fShell, nullptr), fShellMadeByLibrary);

    fShell = DsiShimCreateShell (fShellMadeByLibrary);

    // The exchange above has already cleared the old pointer, so after this throw the destructor
    // has no shell to destroy.
    if (fShell == nullptr)
        throw CEngineError (kStatus_NullPointer);

    DsiShimSetShellID (fShell, kShellId);
    DsiShimSetShellIsStandard (fShell, 1);
    // No code yet: LoadShellCode puts a block in only for the duration of a load.
    DsiShimSetShellDSPCode (fShell, nullptr);
    DsiShimSetShellHostCodeHandler (fShell, &GetDSPRoutine);
    DsiShimSetShellMaxLocation (fShell, 0);
}

// Changes only what the DSP runs and whom it names as client; fDSP and fShell stay set, so the
// object remains bound to the record.
void CDSP::RestoreStandardShell()
{
    if (fDSP == nullptr)
        return;

    ClearHostControlBit (kStandardShellControlBit);

    // The DSP is given back whatever the host answers: no routine may reach this
    // object through the record any more.
    try
    {
        DSIShellRecord* standardShells = nullptr;
        ThrowIfNonZero (_GetShellList (&standardShells));
        ThrowIfNonZero (_DsiLoadShell (fDSP, standardShells, nullptr));
    }
    catch (...)
    {
        DsiShimSetDSPClientVal (fDSP, 0);
        throw;
    }

    // Cleared after the load here and in the handler above, so either way out leaves 0, the value
    // by which FindFreeDSP recognises a free DSP.
    DsiShimSetDSPClientVal (fDSP, 0);
}

DSIDSPRecord* CDSP::FindFreeDSP()
{
    return FirstDSPWithoutClient();
}

void CDSP::LoadShellCode (int16_t resourceId, int16_t index)
{
    if (fDSP == nullptr)
        return;

    const bool hasPENResources = GetPENResourceFlag();
    auto* code = LoadDSPCodeResource (resourceId);

    // With PEN resources a missing block is accepted at this point, because another is copied in
    // below.
    if (code == nullptr && ! hasPENResources)
        throw CEngineError (kStatus_NoDSPCode);

    // Declared at function scope, so a return or a throw from any later step takes the block out
    // of the shell and releases it.
    ShellCode shellCode (fShell);
    shellCode.Put (code);

    if (hasPENResources)
    {
        uint8_t isMux2 = 0;
        uint8_t codeIsNull = 1;
        DsiShimIsMux2 (fDSP, &isMux2);
        DsiShimShellDSPCodeIsNULL (fShell, &codeIsNull);

        // On a Mux2 DSP a block that was already found is refused instead of being replaced.
        if (isMux2 != 0 && codeIsNull == 0)
            throw CEngineError (kStatus_ShellAlreadyLoaded);

        // The block it replaces goes back first.
        shellCode.Put (CopyDSPResource (kSACDType, index));
        // The copy may have yielded nothing, so the shell is asked again before anything reaches
        // the DSP.
        DsiShimShellDSPCodeIsNULL (fShell, &codeIsNull);

        if (codeIsNull != 0)
            throw CEngineError (kStatus_NoDSPCode);
    }

    DSIShellRecord* standardShells = nullptr;
    ThrowIfNonZero (_GetShellList (&standardShells));
    DSIShellRecord* current = nullptr;
    DsiShimGetDSPShell (fDSP, &current);

    // The plug-in's shell goes on top of the standard shells. When something else is current, the
    // DSP is reset and the standard shells are loaded first.
    if (current != standardShells)
    {
        // Cleared before the reset, so that a failure in either of the next two calls leaves the
        // record without a client.
        DsiShimSetDSPClientVal (fDSP, 0);
        ThrowIfNonZero (_ResetDSP (fDSP));
        ThrowIfNonZero (_DsiLoadShell (fDSP, standardShells, nullptr));
    }

    // Set before the load, so the record already names this object while the load runs. If the
    // load throws, the value stays until DetachDSP, a change of record or the destructor clears
    // it.
    DsiShimSetDSPClientVal (fDSP, reinterpret_cast<intptr_t> (this));
    ThrowIfNonZero (_DsiLoadShell (fDSP, fShell, this));
}

//==============================================================================
uint8_t CDSP::ReadRegister (int32_t offset)
{
    return ReadHostPortRegister (fHostPortPointer, offset);
}

void CDSP::WriteRegister (int32_t offset, uint8_t value)
{
    WriteHostPortRegister (fHostPortPointer, offset, value);
}

// With untilSet false the loop ends as soon as one bit of the mask is clear; for the one-bit masks
// used here that equals all clear.
void CDSP::PollRegister (int32_t offset, uint8_t mask, bool untilSet)
{
    // A poll that runs out is no failure: the access goes on.
    for (int32_t reads = 0; reads < kMaxPollReads; ++reads)
    {
        const auto isSet = (ReadRegister (offset) & mask) == mask;

        if (isSet == untilSet)
            return;

        // Sends out pending writes before the register is read again.
        FlushHostPort();
    }
}

void CDSP::FlushHostPort()
{
    if (fIsDSIMode)
        return;

    // Only the act of reading matters, so the value is dropped. Without a flush location on the
    // card, a register of the port itself is read instead.
    if (const auto* flushLocation = DsiShimGetCardField9 (fDSP))
        static_cast<void> (*flushLocation);
    else
        ReadRegister (kFlushRegister);
}

void CDSP::StoreHostPort (DSIHostPort* port)
{
    if (fIsDSIMode)
        port = nullptr;

    fHostPort = port;
    fHostPortPointer = port;
    // Read in both modes, so the card flags hold even when no port is kept. Type 18 sets both
    // flags, type 19 only the second.
    const auto cardType = GetCardType();
    fIsCardType18 = cardType == 18;
    fIsCardType18or19 = cardType == 18 || cardType == 19;
}

int32_t CDSP::SetHostPort (DSIHostPort* port)
{
    // Has to come first: the flushes and register accesses below go through the pointer and mode
    // it relies on.
    StoreHostPort (port);

    if (fIsDSIMode)
        return 1;

    FlushHostPort();
    // Read, mask and write back, so the other seven control bits keep their values.
    WriteRegister (kControlRegister, static_cast<uint8_t> (ReadRegister (kControlRegister) & ~(1u << kControlBitPortSet)));
    FlushHostPort();
    return 0;
}

int32_t CDSP::GetCardType()
{
    int32_t type = 0;
    DsiShimGetCardTypeFromDSP (fDSP, &type);
    return type;
}

int16_t CDSP::HostCommand (int32_t vector)
{
    if (fDSP == nullptr)
        return 0;

    if (fIsDSIMode)
        return DsiDoHostCommand (fDSP, GetDSICommandWord (vector), kDSILongTimeout);

    FlushHostPort();
    // The previous command must have been taken before the register is overwritten; if the poll
    // runs out, the new command is written all the same.
    PollRegister (kCommandRegister, kCommandBusy, false);
    FlushHostPort();
    FlushHostPort();
    // With base 18 and vector 2 the byte is 128 + 18 + 2 = 148 (0x94). Base plus vector must stay
    // below 128, or the sum carries out of the byte and loses the busy bit.
    WriteRegister (kCommandRegister, static_cast<uint8_t> (kCommandBusy + fVectorBase + vector));
    FlushHostPort();
    return 0;
}

int16_t CDSP::HostCommandOnEmptyHostPort (int32_t vector)
{
    if (fDSP == nullptr)
        return 0;

    if (fIsDSIMode)
        return DsiDoHostCommandOnEmptyHostPort (fDSP, GetDSICommandWord (vector), kDSILongTimeout);

    // Words written earlier must have left the port before the command goes out, so that the DSP
    // does not act on it ahead of its data.
    PollRegister (kStatusRegister, kTransmitterReady, true);
    return HostCommand (vector);
}

int32_t CDSP::ReadHostWord()
{
    // A real word 0xFFFFFF also reads as -1, so callers that must tell the two apart check GetDSP
    // first.
    if (fDSP == nullptr)
        return -1;

    if (fIsDSIMode)
    {
        // The library's status is not passed on; 0 is the answer when the call stores nothing.
        int32_t value = 0;
        DsiGetLo24ofS32 (fDSP, &value, kDSILongTimeout);
        return value;
    }

    PollRegister (kStatusRegister, kReceiveDataFull, true);
    const uint32_t high = ReadRegister (kDataHigh);
    FlushHostPort();
    const uint32_t middle = ReadRegister (kDataMiddle);
    FlushHostPort();
    const uint32_t low = ReadRegister (kDataLow);
    return signExtend24 ((high << 16) | (middle << 8) | low);
}

void CDSP::WriteHostWord (int32_t value)
{
    if (fDSP == nullptr)
        return;

    if (fIsDSIMode)
    {
        DsiSendLo24of32 (fDSP, value, kDSILongTimeout);
        return;
    }

    // Unsigned, so the shifts are plain bit moves: -2 goes out as 0xFF, 0xFF, 0xFE, and bits 24 to
    // 31 are dropped.
    const auto word = static_cast<uint32_t> (value);
    PollRegister (kStatusRegister, kTransmitEmpty, true);
    WriteRegister (kDataHigh, static_cast<uint8_t> (word >> 16));
    FlushHostPort();
    WriteRegister (kDataMiddle, static_cast<uint8_t> (word >> 8));
    FlushHostPort();
    // The low byte stays last: on a DSP56000 host port, whose layout these registers follow,
    // writing it hands the word over.
    WriteRegister (kDataLow, static_cast<uint8_t> (word));
    FlushHostPort();
}

void CDSP::WriteHostWords (const int32_t* words, int32_t count)
{
    if (fDSP == nullptr || words == nullptr || count <= 0)
        return;

    // One library call moves the whole array under the array timeout; in register mode each word
    // polls for itself.
    if (fIsDSIMode)
    {
        DsiSendLo24of32Check (fDSP, words, count, kDSIArrayTimeout);
        return;
    }

    for (int32_t i = 0; i < count; ++i)
        WriteHostWord (words[i]);
}

void CDSP::ReadHostWords (int32_t* words, int32_t count)
{
    if (fDSP == nullptr || words == nullptr || count <= 0)
        return;

    if (fIsDSIMode)
    {
        DsiGetLo24ofS32Check (fDSP, words, count, kDSIArrayTimeout);
        return;
    }

    for (int32_t i = 0; i < count; ++i)
        words[i] = ReadHostWord();
}

int16_t CDSP::SendWithData (int32_t vector, bool dataFirst, int32_t readCount, int32_t* readBuffer,
                            int32_t sendCount, const int32_t* words)
{
    // A null buffer or null word list cancels its count, so either half of the exchange can be
    // left out.
    if (readBuffer == nullptr)
        readCount = 0;

    if (words == nullptr)
        sendCount = 0;

    // In DSI mode the library runs the whole exchange in one call. Without a record the register
    // steps below send nothing, yet readBuffer is filled with the -1 that ReadHostWord answers.
    if (fIsDSIMode && fDSP != nullptr)
        return DsiDoHostCommandWithDataList (fDSP, GetDSICommandWord (vector), dataFirst ? 1 : 0,
                                             readCount, readBuffer, sendCount, words);

    if (! dataFirst)
        HostCommandOnEmptyHostPort (vector);

    for (int32_t i = 0; i < sendCount; ++i)
        WriteHostWord (words[i]);

    // The command waits for an empty transmitter, so the words written above are through before it
    // is issued.
    if (dataFirst)
        HostCommandOnEmptyHostPort (vector);

    for (int32_t i = 0; i < readCount; ++i)
        readBuffer[i] = ReadHostWord();

    // Reports no outcome in register mode: a poll that ran out still ends in 0.
    return 0;
}

int16_t CDSP::HostCommandWithData (int32_t vector, int32_t readCount, int32_t* readBuffer, std::initializer_list<int32_t> words)
{
    // Goes through the virtual array form, so a subclass that overrides that one changes this call
    // too. The list's storage only has to last for the call.
    return HostCommandWithDataArray (vector, readCount, readBuffer, static_cast<int32_t> (words.size()), words.begin());
}

int16_t CDSP::HostCommandWithDataArray (int32_t vector, int32_t readCount, int32_t* readBuffer, int32_t sendCount, const int32_t* words)
{
    return SendWithData (vector, false, readCount, readBuffer, sendCount, words);
}

int16_t CDSP::DataThenHostCommand (int32_t vector, int32_t readCount, int32_t* readBuffer, std::initializer_list<int32_t> words)
{
    return DataArrayThenHostCommand (vector, readCount, readBuffer, static_cast<int32_t> (words.size()), words.begin());
}

int16_t CDSP::DataArrayThenHostCommand (int32_t vector, int32_t readCount, int32_t* readBuffer, int32_t sendCount, const int32_t* words)
{
    return SendWithData (vector, true, readCount, readBuffer, sendCount, words);
}

//==============================================================================
int32_t CDSP::ReadBit (int32_t offset, int32_t bit)
{
    if (fDSP == nullptr)
        return -1;

    // A bit outside the byte reads as 0, unlike the -1 for a missing record.
    if (bit < 0 || bit > 7)
        return 0;

    FlushHostPort();
    const auto value = (ReadRegister (offset) >> bit) & 1;
    FlushHostPort();
    return value;
}

void CDSP::ChangeControlBit (int32_t bit, bool on)
{
    if (fDSP == nullptr || bit < 0 || bit > 7)
        return;

    const auto mask = static_cast<uint8_t> (1u << bit);
    // The current byte is read first so that the neighbours survive: setting bit 3 in 0x10 writes
    // 0x18, which keeps host flag 1 at bit 4.
    const auto value = ReadRegister (kControlRegister);
    WriteRegister (kControlRegister, static_cast<uint8_t> (on ? (value | mask) : (value & ~mask)));
    FlushHostPort();
}

int32_t CDSP::ReadHostFlag (int32_t flag)
{
    // Flags 0 and 1 answer the library's status itself; 2 and 3 read the bit.
    if (fIsDSIMode && fDSP != nullptr)
        return flag < 2 ? DsiGetHostBit (fDSP, kDSIFlagBits[flag], nullptr) : GetHostStatusBit (kDSIFlagBits[flag]);

    // The flag picks the register as well as the bit: flag 1 is control bit 4, flag 3 is status
    // bit 4. It must be 0 to 3, as it indexes the tables directly.
    return ReadBit (flag < 2 ? kControlRegister : kStatusRegister, kFlagBits[flag]);
}

void CDSP::WriteHostFlag (int32_t flag, bool on)
{
    if (fIsDSIMode && fDSP != nullptr)
    {
        DsiSetHostBit (fDSP, kDSIFlagBits[flag], on ? 1 : 0);
        return;
    }

    FlushHostPort();
    // Writes the control register whatever the flag, so only flags 0 and 1 belong here; 2 and 3
    // are status bits.
    ChangeControlBit (kFlagBits[flag], on);
}

int32_t CDSP::ReadRegisterBit (int32_t offset, int32_t bit)
{
    if (fIsDSIMode && fDSP != nullptr)
    {
        // The offset plays no part in DSI mode: a status and a control query for the same bit
        // number ask the library the same thing.
        uint8_t value = 0;
        const auto status = DsiGetHostBit (fDSP, bit, &value);
        // A negative status takes the place of the bit, so callers test for below 0 before using
        // the answer.
        return status < 0 ? status : value;
    }

    return ReadBit (offset, bit);
}

int32_t CDSP::GetHostStatusBit (int32_t bit)
{
    return ReadRegisterBit (kStatusRegister, bit);
}

int32_t CDSP::GetHostControlBit (int32_t bit)
{
    return ReadRegisterBit (kControlRegister, bit);
}

void CDSP::SetHostControlBit (int32_t bit)
{
    // The number goes to the library unchecked here, whereas register mode ignores bits outside 0
    // to 7.
    if (fIsDSIMode && fDSP != nullptr)
        DsiSetHostBit (fDSP, bit, 1);
    else
        ChangeControlBit (bit, true);
}

void CDSP::ClearHostControlBit (int32_t bit)
{
    if (fIsDSIMode && fDSP != nullptr)
        DsiSetHostBit (fDSP, bit, 0);
    else
        ChangeControlBit (bit, false);
}

//==============================================================================
int16_t CDSP::GetXWord (int32_t address, int32_t* value)   { return CallShellService ([&] (DSIDSPRecord* dsp) { return _SGetXWord (dsp, address, value); }); }
// The lambdas capture by reference, which holds because CallShellService runs them before it
// returns. BeginAccess's answer is not looked at, so the service runs even when it is false.
int16_t CDSP::GetYWord (int32_t address, int32_t* value)   { return CallShellService ([&] (DSIDSPRecord* dsp) { return _SGetYWord (dsp, address, value); }); }
int16_t CDSP::GetPWord (int32_t address, int32_t* value)   { return CallShellService ([&] (DSIDSPRecord* dsp) { return _SGetPWord (dsp, address, value); }); }
int16_t CDSP::ChangeXBits (int32_t address, int32_t mask, int32_t bits)  { return CallShellService ([&] (DSIDSPRecord* dsp) { return _SChangeXBits (dsp, address, mask, bits); }); }
int16_t CDSP::ChangeYBits (int32_t address, int32_t mask, int32_t bits)  { return CallShellService ([&] (DSIDSPRecord* dsp) { return _SChangeYBits (dsp, address, mask, bits); }); }
int16_t CDSP::ChangePBits (int32_t address, int32_t mask, int32_t bits)  { return CallShellService ([&] (DSIDSPRecord* dsp) { return _SChangePBits (dsp, address, mask, bits); }); }
int16_t CDSP::Execute (int32_t address)                    { return CallShellService ([&] (DSIDSPRecord* dsp) { return _SExecute (dsp, address); }); }
int16_t CDSP::SetLeftRightBit (int32_t on)                 { return CallShellService ([&] (DSIDSPRecord* dsp) { return _SSetLeftRightBit (dsp, on); }); }
int16_t CDSP::GetControlLatch (int32_t* value)             { return CallShellService ([&] (DSIDSPRecord* dsp) { return _SGetControlLatch (dsp, value); }); }
int16_t CDSP::SetControlLatch (int32_t value)              { return CallShellService ([&] (DSIDSPRecord* dsp) { return _SSetControlLatch (dsp, value); }); }
// Statuses of these services are returned, not thrown as in LoadShellCode, so a caller has to test
// each one before going on to the next step.
int16_t CDSP::InitShell()                                  { return CallShellService ([&] (DSIDSPRecord* dsp) { return _SInitShell (dsp); }); }
int16_t CDSP::StartShell()                                 { return CallShellService ([&] (DSIDSPRecord* dsp) { return _SStartShell (dsp); }); }
int16_t CDSP::PauseShell()                                 { return CallShellService ([&] (DSIDSPRecord* dsp) { return _SPauseShell (dsp); }); }
int16_t CDSP::ResumeShell()                                { return CallShellService ([&] (DSIDSPRecord* dsp) { return _SResumeShell (dsp); }); }
int16_t CDSP::SetInputDelay (int32_t samples)              { return CallShellService ([&] (DSIDSPRecord* dsp) { return _SSetInputDelay (dsp, samples); }); }
int16_t CDSP::SetOutputDelay (int32_t samples)             { return CallShellService ([&] (DSIDSPRecord* dsp) { return _SSetOutputDelay (dsp, samples); }); }
int16_t CDSP::UpdateDSPPeripheral (int32_t what, int32_t value)  { return CallShellService ([&] (DSIDSPRecord* dsp) { return _SUpdateDSPPeripheral (dsp, what, value); }); }
int16_t CDSP::GetDSPCodeInfo (unsigned char* codeName)     { return CallShellService ([&] (DSIDSPRecord* dsp) { return _SGetDSPCodeInfo (dsp, codeName); }); }
