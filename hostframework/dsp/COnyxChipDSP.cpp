/*
 * Moves commands, words and flags through the chip's host port. Outside DSI mode the methods
 * assemble 32-bit registers from byte accesses and poll them through one shared loop; in DSI mode
 * they mostly hand over to the generic port or the Dsi functions. Words are paced by status bits,
 * commands by bit 0 of the command register.
 */
#include "dsp/COnyxChipDSP.h"

#include "dsp/CTimedOutException.h"
#include "dsp/DsiBinding.h"

#include "abi/EngineStatus.h"
#include "dsp_interface/DSIHostPort.h"

#include <atomic>
#include <thread>

namespace
{
    // One switch for all objects, read in each polling round; atomic, so one thread can change it
    // while another waits.
    std::atomic<bool> idleYield { false };

    // Pairs a register bit with its host bit in DSI mode. Mask 8 means host bit 4 among the flags
    // but 7 in the status, hence two tables.
    struct FlagBit { int32_t mask; int32_t hostBit; };
    constexpr FlagBit kFlagBits[] { { 8, 4 }, { 16, 5 }, { 32, 6 } };
    constexpr FlagBit kStatusFlagBits[] { { 8, 7 }, { 16, 8 } };

    // Host flags 0 and 1 as flag-register bits, 2 and 3 as status bits.
    constexpr int32_t kHostFlagMasks[] { 8, 16, 8, 16 };

    // Drops the top byte, then flips bit 23 and subtracts its weight: 0xFFFFFF becomes 0x7FFFFF
    // and then -1, while 0x000001 becomes 0x800001 and then 1.
    int32_t signExtend24 (uint32_t word)
    {
        return static_cast<int32_t> ((word & 0xFFFFFFu) ^ 0x800000u) - 0x800000;
    }

    /** Polls until `done` answers true; false once 30 ticks have gone by. */
    template <typename Done, typename Flush>
    bool pollForTicks (Done done, Flush flush)
    {
        const auto start = HostExt::TickCount();

        // The condition is tested first, so one that already holds succeeds without a flush or a
        // yield.
        while (! done())
        {
            flush();

            if (idleYield.load())
                std::this_thread::yield();

            if (HostExt::TickCount() - start >= COnyxChipDSP::kTimeoutTicks)
                return false;
        }

        return true;
    }
}

COnyxChipDSP::COnyxChipDSP()
{
    // Replaces the default memory constant 0xFFC0 of CProcessDSP; both limits keep their default
    // of 63.
    SetChipConstants (0x8001C0, 63, 63);
}

void COnyxChipDSP::SetIdleYield (bool yield) noexcept
{
    idleYield.store (yield);
}

uint32_t COnyxChipDSP::ReadRegister32 (int32_t index)
{
    uint32_t value = 0;

    // The lowest byte comes first: register 4 spans bytes 16 to 19, and 0x11, 0x22, 0x33, 0x00
    // there read as 0x00332211.
    for (int32_t byte = 0; byte < 4; ++byte)
        value |= static_cast<uint32_t> (ReadHostPortRegister (GetHostPort(), index * 4 + byte)) << (8 * byte);

    return value;
}

void COnyxChipDSP::WriteRegister32 (int32_t index, uint32_t value)
{
    for (int32_t byte = 0; byte < 4; ++byte)
        WriteHostPortRegister (GetHostPort(), index * 4 + byte, static_cast<uint8_t> (value >> (8 * byte)));
}

void COnyxChipDSP::WaitRegisterIdle()
{
    if (! pollForTicks ([this] { return (ReadRegister32 (kCommandRegister) & 1u) == 0; }, [this] { FlushHostPort(); }))
        throw CTimedOutException();
}

int16_t COnyxChipDSP::HostCommand (int32_t vector)
{
    if (! IsRegisterLevel())
        return CGenericDSP::HostCommand (vector);

    try
    {
        // The first wait keeps this command from overwriting a pending one; the second holds the
        // caller until the chip has taken it.
        WaitRegisterIdle();
        // The command word is even, so adding 1 sets just the pending bit: vector 13 with base 58
        // gives 142, written as 143.
        WriteRegister32 (kCommandRegister, static_cast<uint32_t> (CommandWord (vector) + 1));
        WaitRegisterIdle();
    }
    catch (const CTimedOutException&)
    {
        // The chip did not take the command in time: the command ends here.
    }

    // A command that timed out answers 0 too, so the result does not tell whether the chip took
    // it.
    return 0;
}

int16_t COnyxChipDSP::HostCommandOnEmptyHostPort (int32_t vector)
{
    if (! IsRegisterLevel())
        return CGenericDSP::HostCommandOnEmptyHostPort (vector);

    // Lets the words written earlier leave the port before the command goes out.
    WaitHostFlag (kTransmitEmpty);
    return HostCommand (vector);
}

int16_t COnyxChipDSP::WaitHostFlag (int32_t mask)
{
    if (GetDSP() == nullptr)
        return static_cast<int16_t> (kStatus_DSPFlagNoDSP);

    if (IsDSIMode())
        return DsiWaitHostFlag (GetDSP(), mask);

    // One set bit of the mask is enough; the others need not follow.
    const auto isSet = pollForTicks ([this, mask] { return (ReadStatus() & static_cast<uint32_t> (mask)) != 0; },
                                     [this] { FlushHostPort(); });
    return isSet ? 0 : static_cast<int16_t> (kStatus_DSPFlagTimedOut);
}

int32_t COnyxChipDSP::ReadHostWord()
{
    if (GetDSP() == nullptr || IsDSIMode())
        return CGenericDSP::ReadHostWord();

    WaitHostFlag (kReceiveFull);
    return signExtend24 (ReadRegister32 (kDataRegister));
}

void COnyxChipDSP::WriteHostWord (int32_t value)
{
    if (GetDSP() == nullptr || IsDSIMode())
    {
        CGenericDSP::WriteHostWord (value);
        return;
    }

    // This wait protects the word still in the port; the one after the write returns only when the
    // new word has moved on or time is up.
    WaitHostFlag (kTransmitEmpty);
    WriteRegister32 (kDataRegister, static_cast<uint32_t> (value) & 0xFFFFFFu);
    WaitHostFlag (kTransmitEmpty);
}

bool COnyxChipDSP::TryWriteHostWord (int32_t value)
{
    // Goes straight to the registers, so it is meant for use outside DSI mode; WriteHostWords
    // calls it only past its DSI branch.
    if (GetDSP() == nullptr || (ReadStatus() & kTransmitEmpty) == 0)
        return false;

    WriteRegister32 (kDataRegister, static_cast<uint32_t> (value) & 0xFFFFFFu);
    return true;
}

bool COnyxChipDSP::TryReadHostWord (int32_t* value)
{
    // On a false answer `*value` keeps what it held.
    if (GetDSP() == nullptr || value == nullptr || (ReadStatus() & kReceiveFull) == 0)
        return false;

    *value = signExtend24 (ReadRegister32 (kDataRegister));
    return true;
}

void COnyxChipDSP::WriteHostWords (const int32_t* words, int32_t count)
{
    if (GetDSP() == nullptr || words == nullptr || count <= 0)
        return;

    if (IsDSIMode())
    {
        DsiSendLo24of32Check (GetDSP(), words, count, kDSIArrayTimeout);
        return;
    }

    for (int32_t i = 0; i < count; ++i)
    {
        // With ten words, indexes 2, 8 and 9 take the waiting path.
        const bool waits = i == count - 1 || i % 6 == 2;

        // A word the port cannot take at once is not dropped: it waits.
        if (waits || ! TryWriteHostWord (words[i]))
            WriteHostWord (words[i]);
    }
}

void COnyxChipDSP::SetFlags (int32_t mask)
{
    ChangeFlags (mask, true);
}

void COnyxChipDSP::ClearFlags (int32_t mask)
{
    ChangeFlags (mask, false);
}

void COnyxChipDSP::ChangeFlags (int32_t mask, bool on)
{
    if (GetDSP() == nullptr)
        return;

    if (IsDSIMode())
    {
        // Only the bits 8, 16 and 32 have a host bit here: mask 24 changes host bits 4 and 5, and
        // other bits are ignored.
        for (const auto& flag : kFlagBits)
            if ((mask & flag.mask) != 0)
                DsiSetHostBit (GetDSP(), flag.hostBit, on ? 1 : 0);

        return;
    }

    // The register is read first so that flags outside the mask keep their state.
    const auto flags = ReadRegister32 (kFlagRegister);
    const auto bits = static_cast<uint32_t> (mask);
    WriteRegister32 (kFlagRegister, on ? (flags | bits) : (flags & ~bits));
    FlushHostPort();
}

int32_t COnyxChipDSP::GetFlags()
{
    // -1 has every bit set, so test for it before testing single flags.
    if (GetDSP() == nullptr)
        return -1;

    if (! IsDSIMode())
        return static_cast<int32_t> (ReadRegister32 (kFlagRegister));

    int32_t flags = 0;

    for (const auto& flag : kFlagBits)
    {
        uint8_t on = 0;

        // A host bit that cannot be read counts as off.
        if (DsiGetHostBit (GetDSP(), flag.hostBit, &on) == 0 && on != 0)
            flags |= flag.mask;
    }

    return flags;
}

int32_t COnyxChipDSP::GetStatusFlag (int32_t mask)
{
    if (GetDSP() == nullptr)
        return -1;

    // The mask must equal a table entry, not merely contain it: 8 asks for host bit 7, 16 for host
    // bit 8.
    if (IsDSIMode())
        for (const auto& flag : kStatusFlagBits)
            if (flag.mask == mask)
                return GetHostStatusBit (flag.hostBit);

    return (ReadStatus() & static_cast<uint32_t> (mask)) != 0 ? 1 : 0;
}

int16_t COnyxChipDSP::ChangeSpaceBits (int32_t space, int32_t address, int32_t mask, int32_t bits)
{
    switch (space)
    {
        case 0:  return ChangeXBits (address, mask, bits);
        case 1:  return ChangeYBits (address, mask, bits);
        case 2:  return ChangePBits (address, mask, bits);
        default: return 0;
    }
}

int32_t COnyxChipDSP::SetHostPort (DSIHostPort* port)
{
    StoreHostPort (port);
    return IsDSIMode() ? 1 : 0;
}

// The flag indexes kHostFlagMasks and must lie between 0 and 3. Without a DSP, flags 2 and 3
// answer -1 through GetStatusFlag.
int32_t COnyxChipDSP::ReadHostFlag (int32_t flag)
{
    // Flags 0 and 1 are the library's host bits 4 and 5, as on the generic port.
    if (flag >= 2)
        return GetStatusFlag (kHostFlagMasks[flag]);

    if (! IsRegisterLevel())
        return CGenericDSP::ReadHostFlag (flag);

    return (ReadRegister32 (kFlagRegister) & static_cast<uint32_t> (kHostFlagMasks[flag])) != 0 ? 1 : 0;
}

void COnyxChipDSP::WriteHostFlag (int32_t flag, bool on)
{
    ChangeFlags (kHostFlagMasks[flag], on);
}

int32_t COnyxChipDSP::GetHostStatusBit (int32_t bit)
{
    return IsRegisterLevel() ? 0 : CGenericDSP::GetHostStatusBit (bit);
}

int32_t COnyxChipDSP::GetHostControlBit (int32_t bit)
{
    return IsRegisterLevel() ? 0 : CGenericDSP::GetHostControlBit (bit);
}

void COnyxChipDSP::SetHostControlBit (int32_t bit)
{
    if (! IsRegisterLevel())
        CGenericDSP::SetHostControlBit (bit);
}

void COnyxChipDSP::ClearHostControlBit (int32_t bit)
{
    if (! IsRegisterLevel())
        CGenericDSP::ClearHostControlBit (bit);
}
