#pragma once

#include "dsp/CGenericDSP.h"

//==============================================================================
/** The process DSP of an Onyx chip, whose host port is a block of 32-bit registers:
    a command register (bit 0 set while a command is pending), a status register, a
    flag register and a data register. Every wait polls its register with a flush
    between reads and gives up after 30 ticks of the host's tick counter.

    Status bits: 1 transmit empty, 4 receive full; flag bits 8, 16 and 32 (the
    library's host bits 4, 5 and 6 in DSI mode). Host flags 0 and 1 are the flag
    bits 8 and 16, host flags 2 and 3 the status bits 8 and 16.

    The chip has none of the byte-wide registers of the generic host port: outside
    DSI mode attaching writes no register, and the control and status bit
    operations of the generic port answer 0 or do nothing.
*/
class COnyxChipDSP : public CGenericDSP
{
public:
    COnyxChipDSP();

    /** Register indexes of the chip's host port. */
    enum ERegister : int32_t
    {
        kCommandRegister = 0,
        kStatusRegister = 1,
        kFlagRegister = 2,
        kDataRegister = 4
    };

    static constexpr int32_t kTransmitEmpty = 1;
    static constexpr int32_t kReceiveFull = 4;
    static constexpr uint32_t kTimeoutTicks = 30;

    /** Writes ((vector + vector base) x 2) + 1 once the command register is idle, and
        waits for it to be idle again; a wait that times out ends the command quietly.
    */
    int16_t HostCommand (int32_t vector) override;
    int16_t HostCommandOnEmptyHostPort (int32_t vector) override;

    int32_t ReadHostWord() override;
    void WriteHostWord (int32_t value) override;

    /** In groups of six: the third word of each group and the last word wait for the
        port; the others go out when the port is ready, and wait when it is not.
    */
    void WriteHostWords (const int32_t* words, int32_t count) override;

    /** Writes the word only when the port reports it can take one; answers whether it did. */
    bool TryWriteHostWord (int32_t value);

    /** Reads a word only when one is there; answers whether it did. */
    bool TryReadHostWord (int32_t* value);

    /** 0 once a status bit of `mask` is set; -7201 without a DSP, -7218 after 30 ticks. */
    int16_t WaitHostFlag (int32_t mask);

    void SetFlags (int32_t mask);
    void ClearFlags (int32_t mask);
    int32_t GetFlags();

    /** The status bits 8 and 16 (the library's host bits 7 and 8) and 64. */
    int32_t GetStatusFlag (int32_t mask);

    /** Memory space 0, 1 or 2 (X, Y, P): its bits changed with 0 or -1 as the mask
        argument; any other space answers 0.
    */
    int16_t ClearSpaceBits (int32_t space, int32_t address, int32_t bits)   { return ChangeSpaceBits (space, address, 0, bits); }
    int16_t SetSpaceBits (int32_t space, int32_t address, int32_t bits)     { return ChangeSpaceBits (space, address, -1, bits); }

    int16_t SetLeftRightBit (int32_t) override   { return 0; }

    /** Stores the port (none in DSI mode) and nothing else. */
    int32_t SetHostPort (DSIHostPort* port) override;

    int32_t GetHostStatusBit (int32_t bit) override;
    int32_t GetHostControlBit (int32_t bit) override;
    void SetHostControlBit (int32_t bit) override;
    void ClearHostControlBit (int32_t bit) override;

    /** Whether the waits give the processor away between polls. */
    static void SetIdleYield (bool yield) noexcept;

    uint32_t ReadRegister32 (int32_t index);
    void WriteRegister32 (int32_t index, uint32_t value);
    uint32_t ReadStatus()   { return ReadRegister32 (kStatusRegister); }

protected:
    void SetOnyxVectorBase (int16_t base) noexcept   { fOnyxVectorBase = base; }

    /** ((vector + vector base) x 2), as the chip takes a command, also in DSI mode. */
    int32_t GetDSICommandWord (int32_t vector) const noexcept override   { return CommandWord (vector); }

    int32_t ReadHostFlag (int32_t flag) override;
    void WriteHostFlag (int32_t flag, bool on) override;

private:
    /** Throws CTimedOutException when the command register stays busy for 30 ticks. */
    void WaitRegisterIdle();
    int16_t ChangeSpaceBits (int32_t space, int32_t address, int32_t mask, int32_t bits);
    void ChangeFlags (int32_t mask, bool on);
    int32_t CommandWord (int32_t vector) const noexcept   { return (vector + fOnyxVectorBase) * 2; }

    /** Attached and outside DSI mode: the module reaches the registers itself. */
    bool IsRegisterLevel() const noexcept   { return GetDSP() != nullptr && ! IsDSIMode(); }

    int16_t fOnyxVectorBase = 58;
};
