/*
 * Feeds mutated bytes to the functions that read a chip's host port and a state block, and
 * compares each answer with one worked out separately from the same bytes. One input sets the
 * registers, the claimed word count and the block, so a single run covers all the readers.
 * Mismatches are counted during the run and judged once at the end, together with the first one's
 * text.
 */
#include "DSPTestFixture.h"

#include "MutationFuzzer.h"

#include "dsp/COnyxChipDSP.h"
#include "dsp/DSPCodeResources.h"

#include "host_extension/HostExtensionSimulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
    using HostPortFuzzTest = DSPTestFixture;

    // The top byte is dropped, then flipping bit 23 and subtracting its weight spreads the sign:
    // 0xFFFFFE becomes 0x7FFFFE - 0x800000 = -2, and 5 becomes 0x800005 - 0x800000 = 5.
    int32_t signExtend24 (uint32_t word)
    {
        return static_cast<int32_t> ((word & 0xFFFFFFu) ^ 0x800000u) - 0x800000;
    }

    /** Whatever the card's registers and a host's state block hold, the readers answer
        without a fault and answer what the bytes say: the first 32 bytes are the
        register block, the next four the word count claimed for the state block, the
        rest the block itself.
    */
    TEST_F (HostPortFuzzTest, ReadersOfHostBytesSurviveAnyContent)
    {
        HostExtensionSimulation::Reset();
        SetPENResourceFlag (false);
        auto* dsp = DSPInterfaceSimulation::AddDSP (DSPInterfaceSimulation::AddCard (21));
        auto* port = dsp->info.hostPort;
        COnyxChipDSP onyx;
        onyx.AttachDSP (dsp);

        MutationFuzzer::Options options;
        options.inputs = MutationFuzzer::inputsForThisBuild (2000);
        options.maxSize = 128;

        long mismatches = 0;
        std::string firstMismatch;

        // The count goes up on every mismatch because the increment is part of the condition, but
        // the text is kept only while the count was still 0.
        const auto check = [&] (const char* reader, int32_t answer, int32_t expected)
        {
            if (answer != expected && mismatches++ == 0)
                firstMismatch = std::string (reader) + " answered " + std::to_string (answer) + ", the bytes say " + std::to_string (expected);
        };

        // The 48 bytes fill the 32 registers, the four count bytes and a block of 12 bytes. The
        // count reads as 0x05050505 words, far more than the block holds, so the seed itself takes
        // the refusing path.
        const std::string seed (48, '\x05');
        const auto result = MutationFuzzer::run ({ seed }, [&] (std::string_view input)
        {
            // Keeps the recorded accesses from piling up over the whole run.
            DSPInterfaceSimulation::ClearHostPortAccesses (port);
            uint8_t reg[kHostPortSize] {};

            for (int32_t offset = 0; offset < kHostPortSize; ++offset)
            {
                // Registers beyond a short input are set to 0, so nothing is left over from the
                // input before.
                reg[offset] = offset < static_cast<int32_t> (input.size()) ? static_cast<uint8_t> (input[static_cast<size_t> (offset)]) : 0;
                DSPInterfaceSimulation::SetHostPortRegister (port, offset, reg[offset]);
            }

            // Puts four registers together with the lowest byte first. Each byte is widened to
            // unsigned before the shift, so a set top bit in the last one does not overflow an
            // int.
            const auto word = [&] (int32_t first) { return uint32_t { reg[first] } | uint32_t { reg[first + 1] } << 8
                                                         | uint32_t { reg[first + 2] } << 16 | uint32_t { reg[first + 3] } << 24; };

            // The register waits give up after 30 ticks whatever the port says, and
            // the reads go on.
            HostExtensionSimulation::SetTicks (0, 10);
            check ("Onyx data register", onyx.ReadHostWord(), signExtend24 (word (16)));
            check ("flag register", onyx.GetFlags(), static_cast<int32_t> (word (8)));
            check ("status bit 64", onyx.GetStatusFlag (64), (reg[4] & 64) != 0);
            check ("host flag 2", onyx.GetHostFlag2(), (reg[4] & 8) != 0);
            // Naming the base class bypasses the Onyx override, so the generic reader runs on the
            // same port. It takes one byte from each of three registers, the highest first.
            check ("byte-wide data registers", onyx.CDSP::ReadHostWord(), signExtend24 (uint32_t { reg[23] } << 16 | uint32_t { reg[27] } << 8 | reg[31]));
            check ("byte-wide control bit 7", onyx.CDSP::GetHostControlBit (7), reg[3] >> 7);

            int32_t size = 0;

            if (input.size() >= 36)
                std::memcpy (&size, input.data() + 32, 4);

            const auto blockSize = static_cast<int32_t> (input.size() > 36 ? input.size() - 36 : 0);
            const auto block = HostExt::NewHandle (blockSize);

            if (blockSize > 0)
                std::memcpy (*block, input.data() + 36, static_cast<size_t> (blockSize));

            // The product is taken in 64 bits: a claimed 0x40000001 words would wrap to 4 bytes in
            // 32 bits and seem to fit. A count of 0 fits even an empty block.
            const bool fits = size >= 0 && int64_t { size } * 4 <= blockSize;
            check ("state data", onyx.SetStateData (block, size, 0, 0, 0, 1, 2, 3, 4), fits ? 0 : -108);
            HostExt::DisposeHandle (block);
        }, options);

        // Guards against a run that ends early and so finds no mismatch.
        EXPECT_EQ (result.inputsRun, options.inputs);
        EXPECT_EQ (mismatches, 0) << firstMismatch;
    }
}
