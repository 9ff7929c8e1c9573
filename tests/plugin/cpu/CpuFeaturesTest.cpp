/*
 * Checks the processor probe's decisions against invented processors, so that results don't depend
 * on the machine, except in the last test, which asks the real one. A test fills a FakeCpu with
 * register bits, hands it to CpuFeatures, and compares the masks, levels and status codes that
 * come back. The probe reads the fake itself, so the fake also shows which leaves were queried and
 * whether XCR0 was read. Feature masks use the probe's own bit numbers, which differ from the
 * CPUID register bits that set takes.
 */
#include "cpu/CpuFeatures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <stdexcept>
#include <utility>

namespace
{
    // Indexes into a leaf's four registers, in the order in which cpuid fills r.
    enum { eax, ebx, ecx, edx };

    /** A processor made of register values, for the probe's decision table. */
    struct FakeCpu final : CpuidSource
    {
        bool cpuidPresent = true;
        uint64_t xcr0 = 0;
        std::map<uint32_t, std::array<uint32_t, 4>> leaves;
        // Mutable because the interface's query methods are const, yet the fake has to log them.
        mutable std::vector<uint32_t> queried;
        mutable bool xgetbvCalled = false;

        bool hasCpuid() const override    { return cpuidPresent; }

        // The subleaf is ignored. A leaf nobody filled reads as four zero registers, so it reports
        // no features; 16 bytes are the four 32-bit registers.
        void cpuid (uint32_t leaf, uint32_t, uint32_t r[4]) const override
        {
            queried.push_back (leaf);
            const auto found = leaves.find (leaf);
            const std::array<uint32_t, 4> none {};
            std::memcpy (r, (found != leaves.end() ? found->second : none).data(), 16);
        }

        // Acts as the hardware does: XGETBV is an invalid instruction unless leaf 1 ECX bit 27
        // says the operating system has enabled it. Throwing makes a probe that skips that check
        // fail its test. The count comes first because at would throw for a missing leaf.
        uint64_t readXcr0() const override
        {
            const auto osSaves = (leaves.count (1) != 0 && (leaves.at (1)[ecx] >> 27) & 1u);

            if (! osSaves)
                throw std::logic_error ("XGETBV would fault: the OS-save bit is clear");

            xgetbvCalled = true;
            return xcr0;
        }

        // CPUID spreads the vendor string over EBX, EDX, ECX in that order, so "GenuineIntel" is
        // stored as "Genu", "ineI", "ntel". The name must have at least 12 characters. EAX carries
        // the highest basic leaf.
        void vendor (const char* name, uint32_t maxLeaf)
        {
            auto& r = leaves[0];
            r[eax] = maxLeaf;
            std::memcpy (&r[ebx], name, 4);
            std::memcpy (&r[edx], name + 4, 4);
            std::memcpy (&r[ecx], name + 8, 4);
        }

        // Creates the leaf with zero registers if it is new, and otherwise adds the bit to those
        // already there.
        void set (uint32_t leaf, int reg, int bit)    { leaves[leaf][(size_t) reg] |= 1u << bit; }

        /** An SSE4.2-era Intel processor: MMX through SSE4.2. */
        static FakeCpu intelSse42()
        {
            FakeCpu cpu;
            cpu.vendor ("GenuineIntel", 7);
            // Reports the first extended feature leaf as available, so a test can add bits to it
            // without raising the maximum.
            cpu.leaves[0x80000000][eax] = 0x80000001;

            // MMX, SSE and SSE2 in EDX; the next line adds SSE3, SSSE3, SSE4.1 and SSE4.2 in ECX.
            for (int bit : { 23, 25, 26 })        cpu.set (1, edx, bit);
            for (int bit : { 0, 9, 19, 20 })      cpu.set (1, ecx, bit);
            return cpu;
        }

        /** A Haswell-class Intel processor with AVX2, FMA, BMI1/2 and OS support. */
        static FakeCpu intelAvx2()
        {
            auto cpu = intelSse42();

            // FMA, MOVBE, the OS-save bit and AVX. Bit 27 has to be here, or readXcr0 would throw.
            for (int bit : { 12, 22, 27, 28 })    cpu.set (1, ecx, bit);
            for (int bit : { 3, 5, 8 })           cpu.set (7, ebx, bit);
            // Bits 0 to 2: x87, SSE and YMM state are all saved by the operating system.
            cpu.xcr0 = 0x7;
            return cpu;
        }
    };

    // Bit 5 stays clear here; it is expected only for the processor made by intelAvx2.
    constexpr uint64_t sse42Mask = 0xDF;   // bits 0-4, 6, 7

    TEST (CpuFeatures, WithoutCpuidSettlesOnMmxAndSseAtLevelZero)
    {
        FakeCpu cpu;
        cpu.cpuidPresent = false;
        CpuFeatures probe (cpu);

        EXPECT_EQ (probe.init(), CpuFeatures::noCpuid);
        EXPECT_EQ (probe.getDispatchMask(), 3u);
        EXPECT_EQ (probe.getLevel(), 0);
        // The answer has to come without a single CPUID query, as the instruction does not exist
        // here.
        EXPECT_TRUE (cpu.queried.empty());
    }

    TEST (CpuFeatures, DetectsTheTableBitsOfAnIntelProcessor)
    {
        auto cpu = FakeCpu::intelAvx2();
        cpu.set (7, ebx, 19);              // ADX
        cpu.set (0x80000001, ecx, 8);      // PREFETCHW
        cpu.set (7, edx, 3);               // 4FMAPS
        CpuFeatures probe (cpu);

        uint64_t mask = 0;
        uint32_t registers[4] {};
        ASSERT_EQ (probe.get (&mask, registers), CpuFeatures::ok);

        // Bit 8 stands for the AVX flag alone and bit 9 for AVX with its state saved; both are
        // expected because xcr0 is 0x7. The whole value is 0x200583FF.
        const uint64_t expected = sse42Mask | (1u << 5) | (1u << 8) | (1u << 9) | (1u << 15) | (1u << 16) | (1u << 18) | (1u << 29);
        EXPECT_EQ (mask, expected);
        // The optional register array receives leaf 1.
        EXPECT_EQ (registers[ecx], cpu.leaves[1][ecx]);

        EXPECT_EQ (probe.init(), CpuFeatures::ok);
        EXPECT_EQ (probe.getLevel(), 4);
        // The bits of 0x81DF are all in expected already, so the stored mask must equal the
        // detected one.
        EXPECT_EQ (probe.getDispatchMask(), expected | 0x81DF);
    }

    TEST (CpuFeatures, AvxWithoutTheOsSaveBitNeverRunsXgetbvAndIsNotEnabled)
    {
        auto cpu = FakeCpu::intelSse42();
        cpu.set (1, ecx, 28);     // AVX, but the OS does not save its state
        CpuFeatures probe (cpu);

        uint64_t mask = 0;
        ASSERT_TRUE (probe.detect (&mask));
        EXPECT_FALSE (cpu.xgetbvCalled);
        // Bit 8 shows that the processor has AVX, while bit 9 stays clear because its state is not
        // saved.
        EXPECT_EQ (mask, sse42Mask | (1u << 8));

        // Asking for AVX anyway drops it and reports the missing support.
        int32_t level = -1;
        EXPECT_EQ (probe.set (mask, &level), CpuFeatures::featureMissing);
        EXPECT_EQ (level, 2);
        EXPECT_EQ (probe.getDispatchMask(), sse42Mask);
    }

    TEST (CpuFeatures, OsSaveBitWithoutYmmStateInXcr0LeavesAvxDisabled)
    {
        auto cpu = FakeCpu::intelAvx2();
        // Bit 27 remains set, so XCR0 may be read; its clear bit 2 is what must keep mask bit 9
        // off.
        cpu.xcr0 = 0x3;           // x87 and SSE only
        CpuFeatures probe (cpu);

        uint64_t mask = 0;
        probe.detect (&mask);
        EXPECT_TRUE (cpu.xgetbvCalled);
        EXPECT_EQ (mask & (1u << 9), 0u);
    }

    TEST (CpuFeatures, LeafSevenAndTheExtendedLeafAreReadOnlyWhenReported)
    {
        auto cpu = FakeCpu::intelAvx2();
        // Lowers the reported maxima but leaves the leaf 7 bits in place, so a probe that ignored
        // the maximum would find AVX2 and set bit 15.
        cpu.leaves[0][eax] = 6;
        cpu.leaves[0x80000000][eax] = 0x80000000;
        CpuFeatures probe (cpu);

        uint64_t mask = 0;
        probe.detect (&mask);

        for (auto leaf : cpu.queried)
            EXPECT_TRUE (leaf != 7 && leaf != 0x80000001) << leaf;

        EXPECT_EQ (mask & (1u << 15), 0u);    // AVX2 needs leaf 7
    }

    // Each row gives a request and the status, level and stored mask it must yield on an SSE4.2
    // processor. An incomplete request is filled up: bit 7 alone becomes 0xDF at level 2, bit 3
    // alone becomes 0xF at level 0. Even an empty request stores bit 0. Adding bit 40 to 0x7
    // changes the status but not the level.
    TEST (CpuFeatures, ChoosesLevelsAndStatusesByTheFirstMatchingRule)
    {
        struct Case { uint64_t request; int32_t status; int32_t level; uint64_t dispatch; };
        const Case cases[] =
        {
            { sse42Mask,           CpuFeatures::ok,                2, sse42Mask },
            { 1u << 7,             CpuFeatures::levelIncomplete,   2, 0xDF },
            { 1u << 3,             CpuFeatures::levelIncomplete,   0, 0xF },
            { 0x7,                 CpuFeatures::ok,                0, 0x7 },
            { 0x1,                 CpuFeatures::noCpuid,           0, 0x1 },
            { 0x0,                 CpuFeatures::noCpuid,           0, 0x1 },
            { (1ull << 40) | 0x7,  CpuFeatures::highBitsRequested, 0, (1ull << 40) | 0x7 },
            { 1u << 10,            CpuFeatures::featureMissing,    0, (1u << 10) | 1 },
        };

        for (const auto& c : cases)
        {
            auto cpu = FakeCpu::intelSse42();
            // A new probe for each row, because set stores its mask and could carry over into the
            // next.
            CpuFeatures probe (cpu);
            int32_t level = -1;

            EXPECT_EQ (probe.set (c.request, &level), c.status) << std::hex << c.request;
            EXPECT_EQ (level, c.level) << std::hex << c.request;
            EXPECT_EQ (probe.getDispatchMask(), c.dispatch) << std::hex << c.request;
        }
    }

    TEST (CpuFeatures, Bit63AdoptsTheStoredDispatchMaskWithoutChecks)
    {
        auto cpu = FakeCpu::intelSse42();
        CpuFeatures probe (cpu);
        // Gives the probe a stored mask for the bit 63 request to build on.
        probe.init();

        int32_t level = -1;
        EXPECT_EQ (probe.set (CpuFeatures::useStoredMask | (1u << 15), &level), CpuFeatures::levelIncomplete);
        // Level 4 although this processor lacks AVX2: with bit 63 the request is not held against
        // what was detected. The detect call below still reports the processor's real features.
        EXPECT_EQ (level, 4);

        uint64_t detected = 0;
        probe.detect (&detected);
        EXPECT_EQ (detected, sse42Mask);
    }

    TEST (CpuFeatures, AnotherVendorStoresTheSameAnswerButReportsIt)
    {
        auto cpu = FakeCpu::intelSse42();
        // Rewrites leaf 0 alone, so the feature bits match the Intel case and just the status may
        // differ.
        cpu.vendor ("AuthenticAMD", 7);
        CpuFeatures probe (cpu);

        EXPECT_EQ (probe.init(), CpuFeatures::notGenuineIntel);
        EXPECT_EQ (probe.getLevel(), 2);
        EXPECT_EQ (probe.getDispatchMask(), sse42Mask);
    }

    TEST (CpuFeatures, Avx2CodeRunsOnlyWithTheFeatureAndTheOperatingSystemsSupport)
    {
        struct Case { const char* name; FakeCpu cpu; bool canRun; };
        auto withoutYmmState = FakeCpu::intelAvx2();
        withoutYmmState.xcr0 = 0x3;
        auto withoutBmi2 = FakeCpu::intelAvx2();
        // Clears BMI2 and nothing else, so this row fails for that one reason.
        withoutBmi2.leaves[7][ebx] &= ~(1u << 8);
        auto withoutCpuid = FakeCpu::intelAvx2();
        // The feature bits stay in the leaves, so the missing instruction alone has to turn the
        // answer to false.
        withoutCpuid.cpuidPresent = false;

        Case cases[] =
        {
            { "AVX2 processor", FakeCpu::intelAvx2(), true },
            { "SSE4.2 processor", FakeCpu::intelSse42(), false },
            { "AVX2 but no YMM state saved", withoutYmmState, false },
            { "AVX2 without BMI2", withoutBmi2, false },
            { "no CPUID", withoutCpuid, false },
        };

        for (auto& c : cases)
            EXPECT_EQ (CpuFeatures (c.cpu).canRunAvx2(), c.canRun) << c.name;
    }

    TEST (CpuFeatures, Avx512CodeRunsOnlyWithItsFeaturesAndTheOperatingSystemsSupportOfZmmState)
    {
        struct Case { const char* name; FakeCpu cpu; bool canRun; };
        auto avx512 = FakeCpu::intelAvx2();

        for (int bit : { 16, 17, 30 })    avx512.set (7, ebx, bit);    // AVX-512 F, DQ, BW
        for (int bit : { 1, 8 })          avx512.set (7, ecx, bit);    // AVX-512 VBMI, GFNI
        // Bits 0, 1, 2, 5, 6 and 7: x87, SSE, YMM, opmask, the upper halves of ZMM0-15, and
        // ZMM16-31.
        avx512.xcr0 = 0xE7;

        // Both helpers alter a copy of the complete processor, so each row lacks one thing and the
        // full one stays intact. They capture by reference and must be called after avx512 is
        // filled in.
        const auto without = [&avx512] (int reg, int bit) { auto cpu = avx512; cpu.leaves[7][(size_t) reg] &= ~(1u << bit); return cpu; };
        const auto withXcr0 = [&avx512] (uint64_t xcr0) { auto cpu = avx512; cpu.xcr0 = xcr0; return cpu; };

        Case cases[] =
        {
            { "AVX-512 processor with GFNI", avx512, true },
            { "AVX2 processor", FakeCpu::intelAvx2(), false },
            { "no AVX-512 BW", without (ebx, 30), false },
            { "no AVX-512 DQ", without (ebx, 17), false },
            { "no AVX-512 VBMI", without (ecx, 1), false },
            { "no GFNI", without (ecx, 8), false },
            { "AVX-512 without BMI2", without (ebx, 8), false },
            { "no opmask state saved", withXcr0 (0xC7), false },
            { "no ZMM16-31 state saved", withXcr0 (0x67), false },
            { "no YMM state saved", withXcr0 (0xE3), false },
        };

        for (auto& c : cases)
            EXPECT_EQ (CpuFeatures (c.cpu).canRunAvx512(), c.canRun) << c.name;
    }

    TEST (CpuFeatures, NullMaskPointerIsRefused)
    {
        auto cpu = FakeCpu::intelSse42();
        CpuFeatures probe (cpu);
        EXPECT_EQ (probe.get (nullptr, nullptr), CpuFeatures::nullPointer);
    }

    TEST (CpuFeatures, RealProcessorProbeRunsSafely)
    {
        const auto status = cpuFeaturesInit();
        // The outcome depends on the machine, so three statuses are accepted. The next check needs
        // a processor with CPUID.
        EXPECT_TRUE (status == 0 || status == 20 || status == 51) << status;
        EXPECT_TRUE (CpuidSource::hardware().hasCpuid());
    }
}
