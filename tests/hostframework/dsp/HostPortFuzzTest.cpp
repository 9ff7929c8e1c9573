#include "DSPTestFixture.h"

#include "MutationFuzzer.h"

#include "dsp/COnyxChipDSP.h"
#include "dsp/DSPCodeResources.h"

#include "host_extension/HostExtensionSimulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace
{
    using HostPortFuzzTest = DSPTestFixture;

    /** Whatever the card's registers and a host's state block hold, the readers answer
        without a fault: the first 32 bytes are the register block, the next four the
        word count claimed for the state block, the rest the block itself.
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

        const std::string seed (48, '\x05');
        const auto result = MutationFuzzer::run ({ seed }, [&] (std::string_view input)
        {
            DSPInterfaceSimulation::ClearHostPortAccesses (port);

            for (int32_t offset = 0; offset < kHostPortSize; ++offset)
                DSPInterfaceSimulation::SetHostPortRegister (port, offset, offset < static_cast<int32_t> (input.size()) ? static_cast<uint8_t> (input[static_cast<size_t> (offset)]) : 0);

            // The register waits give up after 30 ticks whatever the port says.
            HostExtensionSimulation::SetTicks (0, 10);
            onyx.ReadHostWord();
            onyx.GetFlags();
            onyx.GetStatusFlag (64);
            onyx.CDSP::ReadHostWord();
            onyx.GetHostFlag2();
            onyx.GetHostControlBit (7);

            int32_t size = 0;

            if (input.size() >= 36)
                std::memcpy (&size, input.data() + 32, 4);

            const auto blockSize = static_cast<int32_t> (input.size() > 36 ? input.size() - 36 : 0);
            const auto block = HostExt::NewHandle (blockSize);

            if (blockSize > 0)
                std::memcpy (*block, input.data() + 36, static_cast<size_t> (blockSize));

            onyx.SetStateData (block, size, 0, 0, 0, 1, 2, 3, 4);
            HostExt::DisposeHandle (block);
        }, options);

        EXPECT_EQ (result.inputsRun, options.inputs);
    }
}
