#include "CpuFeatures.h"

#include <array>
#include <cstring>
#include <mutex>

namespace
{
    enum Register { eax, ebx, ecx, edx };

    /** Where one feature bit comes from: a bit of one register of one CPUID leaf. */
    struct Source
    {
        uint32_t leaf;
        Register reg;
        int bit;
    };

    /** A feature bit of the mask, present when every one of its sources is set. */
    struct Feature
    {
        int maskBit;
        std::array<Source, 4> sources;
        int numSources;
    };

    constexpr uint32_t basic = 1, extended = 7, amdExtended = 0x80000001;

    constexpr Feature features[] =
    {
        {  0, {{ { basic, edx, 23 } }}, 1 },                           // MMX
        {  1, {{ { basic, edx, 25 } }}, 1 },                           // SSE
        {  2, {{ { basic, edx, 26 } }}, 1 },                           // SSE2
        {  3, {{ { basic, ecx,  0 } }}, 1 },                           // SSE3
        {  4, {{ { basic, ecx,  9 } }}, 1 },                           // SSSE3
        {  5, {{ { basic, ecx, 22 } }}, 1 },                           // MOVBE
        {  6, {{ { basic, ecx, 19 } }}, 1 },                           // SSE4.1
        {  7, {{ { basic, ecx, 20 } }}, 1 },                           // SSE4.2
        {  8, {{ { basic, ecx, 28 } }}, 1 },                           // AVX
        { 10, {{ { basic, ecx, 25 } }}, 1 },                           // AES
        { 11, {{ { basic, ecx,  1 } }}, 1 },                           // PCLMULQDQ
        { 13, {{ { basic, ecx, 30 } }}, 1 },                           // RDRAND
        { 14, {{ { basic, ecx, 29 } }}, 1 },                           // F16C
        { 15, {{ { basic, ecx, 12 }, { extended, ebx, 5 },
                 { extended, ebx, 3 }, { extended, ebx, 8 } }}, 4 },   // AVX2 with FMA, BMI1, BMI2
        { 16, {{ { extended, ebx, 19 } }}, 1 },                        // ADX
        { 17, {{ { extended, ebx, 18 } }}, 1 },                        // RDSEED
        { 18, {{ { amdExtended, ecx, 8 } }}, 1 },                      // PREFETCHW
        { 19, {{ { extended, ebx, 29 } }}, 1 },                        // SHA
        { 20, {{ { extended, ebx, 16 } }}, 1 },                        // AVX-512 F
        { 21, {{ { extended, ebx, 28 } }}, 1 },                        // AVX-512 CD
        { 22, {{ { extended, ebx, 27 } }}, 1 },                        // AVX-512 ER
        { 23, {{ { extended, ebx, 26 } }}, 1 },                        // AVX-512 PF
        { 24, {{ { extended, ebx, 30 } }}, 1 },                        // AVX-512 BW
        { 25, {{ { extended, ebx, 17 } }}, 1 },                        // AVX-512 DQ
        { 26, {{ { extended, ebx, 31 } }}, 1 },                        // AVX-512 VL
        { 27, {{ { extended, ecx,  1 } }}, 1 },                        // AVX-512 VBMI
        { 28, {{ { extended, ebx, 14 } }}, 1 },                        // MPX
        { 29, {{ { extended, edx,  3 } }}, 1 },                        // AVX-512 4FMAPS
        { 30, {{ { extended, edx,  2 } }}, 1 },                        // AVX-512 4VNNIW
    };

    constexpr int osAvxBit = 9;
    constexpr int avx2Bit = 15;
    constexpr int knightsCornerBit = 31;
    constexpr uint32_t osXsaveEcxBit = 27, avxEcxBit = 28;
    constexpr uint64_t xcr0SseAndAvxState = 0x6;
    constexpr int avx512FoundationBit = 20, avx512ByteWordBit = 24, avx512DoubleQuadBit = 25, avx512ByteShuffleBit = 27;

    /** GFNI, which the detection table does not list: CPUID 7 ECX bit 8. */
    constexpr uint32_t gfniEcxBit = 8;

    /** SSE and AVX state plus the opmask registers and both halves of ZMM0-31. */
    constexpr uint64_t xcr0Avx512State = 0xE6;

    constexpr uint64_t bit (int n) noexcept   { return 1ull << n; }

    /** AVX2 (with FMA, BMI1 and BMI2, as the table detects it) and the OS's AVX support. */
    constexpr uint64_t avx2Needs = bit (avx2Bit) | bit (osAvxBit);

    /** The first rule whose bits a request holds chooses the level and the bits
        that level requires.
    */
    struct LevelRule
    {
        uint64_t whenAllOf;
        uint64_t required;
        int32_t level;
    };

    constexpr LevelRule levelRules[] =
    {
        { bit (20) | bit (21) | bit (24) | bit (25) | bit (26), 0x73081DF, 4 },
        { bit (20) | bit (21) | bit (22) | bit (23),            0xF081DF,  4 },
        { bit (15), 0x81DF, 4 },
        { bit (8),  0x1DF,  3 },
        { bit (7),  0xDF,   2 },
        { bit (6),  0x5F,   1 },
        { bit (5),  0x3F,   1 },
        { bit (4),  0x1F,   1 },
        { bit (3),  0xF,    0 },
        { bit (2),  0x7,    0 },
        { bit (1),  0x3,    0 },
    };

    /** AVX, AVX2 and the AVX-512 bits need the operating system's AVX support. */
    constexpr uint64_t avxClassBits = bit (8) | bit (15) | 0x7F00000;
    constexpr uint64_t highBits = 0x7FFFFFFF00000000ull;
    constexpr uint64_t lowWord = 0xFFFFFFFFull;

    /** What the probe stores when the processor cannot be asked: MMX and SSE. */
    constexpr uint64_t fallbackDispatchMask = 0x3;

    /** The registers of the leaves the detection reads; absent leaves stay zero. */
    struct Leaves
    {
        uint32_t basic[4] {}, extended[4] {}, amdExtended[4] {};

        const uint32_t* of (uint32_t leaf) const noexcept
        {
            return leaf == 1 ? basic : leaf == 7 ? extended : amdExtended;
        }

        bool has (const Source& s) const noexcept    { return (of (s.leaf)[s.reg] >> s.bit) & 1u; }
    };
}

//==============================================================================
bool CpuFeatures::isGenuineIntel() const
{
    if (! cpu.hasCpuid())
        return false;

    uint32_t r[4];
    cpu.cpuid (0, 0, r);

    char vendor[12];
    std::memcpy (vendor, &r[ebx], 4);
    std::memcpy (vendor + 4, &r[edx], 4);
    std::memcpy (vendor + 8, &r[ecx], 4);
    return std::memcmp (vendor, "GenuineIntel", 12) == 0;
}

bool CpuFeatures::hasOsAvxSupport() const
{
    if (! cpu.hasCpuid())
        return false;

    uint32_t r[4];
    cpu.cpuid (1, 0, r);

    const auto needed = (1u << osXsaveEcxBit) | (1u << avxEcxBit);

    if ((r[ecx] & needed) != needed)
        return false;

    return (cpu.readXcr0() & xcr0SseAndAvxState) == xcr0SseAndAvxState;
}

bool CpuFeatures::hasAll (uint64_t needed)
{
    uint64_t mask = 0;
    return detect (&mask) && (mask & needed) == needed;
}

bool CpuFeatures::canRunAvx2()
{
    return hasAll (avx2Needs);
}

bool CpuFeatures::canRunAvx512()
{
    // AVX-512 code is AVX2 code as well, so it needs everything AVX2 code needs.
    if (! hasAll (avx2Needs | bit (avx512FoundationBit) | bit (avx512ByteWordBit) | bit (avx512DoubleQuadBit) | bit (avx512ByteShuffleBit)))
        return false;

    uint32_t r[4];
    cpu.cpuid (7, 0, r);
    return ((r[ecx] >> gfniEcxBit) & 1u) != 0 && (cpu.readXcr0() & xcr0Avx512State) == xcr0Avx512State;
}

uint64_t CpuFeatures::detectMask() const
{
    uint32_t r[4];
    cpu.cpuid (0, 0, r);
    const auto maxLeaf = r[eax];
    cpu.cpuid (0x80000000, 0, r);
    const auto maxExtendedLeaf = r[eax];

    Leaves leaves;
    cpu.cpuid (1, 0, leaves.basic);

    if (maxLeaf >= 7)
        cpu.cpuid (7, 0, leaves.extended);

    if (maxExtendedLeaf >= amdExtended)
        cpu.cpuid (amdExtended, 0, leaves.amdExtended);

    uint64_t mask = 0;

    for (const auto& feature : features)
    {
        bool present = true;

        for (int i = 0; i < feature.numSources; ++i)
            present = present && leaves.has (feature.sources[(size_t) i]);

        if (present)
            mask |= bit (feature.maskBit);
    }

    if (hasOsAvxSupport())
        mask |= bit (osAvxBit);

    if (((leaves.basic[eax] >> 4) & 0xFF) == 0xB1)
        mask |= bit (knightsCornerBit);

    return mask;
}

bool CpuFeatures::detect (uint64_t* mask)
{
    if (! detectedValid)
    {
        if (! cpu.hasCpuid())
            return false;

        detectedMask = detectMask();
        detectedValid = true;
    }

    if (mask != nullptr)
        *mask = detectedMask;

    return true;
}

int32_t CpuFeatures::get (uint64_t* mask, uint32_t* cpuidRegisters, uint32_t leaf)
{
    if (! cpu.hasCpuid())
        return noCpuid;

    if (mask == nullptr)
        return nullPointer;

    detect (mask);

    if (cpuidRegisters != nullptr)
        cpu.cpuid (leaf, 0, cpuidRegisters);

    return ok;
}

int32_t CpuFeatures::set (uint64_t requested, int32_t* levelOut)
{
    int32_t status = ok;
    int32_t chosenLevel = 0;

    if ((requested & useStoredMask) != 0)
    {
        requested &= ~useStoredMask;
        detectedMask = dispatchMask;
        detectedValid = true;
    }
    else
    {
        uint64_t detected = 0;
        detect (&detected);

        if ((requested & highBits) != 0)
            status = highBitsRequested;

        if ((requested & avxClassBits) != 0 && (detected & bit (osAvxBit)) == 0)
        {
            requested = (requested & ~lowWord) | (requested & 0xF80F7EFFull);
            status = featureMissing;
        }

        if ((requested & ~detected & lowWord) != 0)
            status = featureMissing;
    }

    const LevelRule* rule = nullptr;

    for (const auto& candidate : levelRules)
    {
        if ((requested & candidate.whenAllOf) == candidate.whenAllOf)
        {
            rule = &candidate;
            break;
        }
    }

    if (rule == nullptr)
    {
        dispatchMask = requested | 1;
        level = chosenLevel;

        if (levelOut != nullptr)
            *levelOut = chosenLevel;

        return status != ok ? status : noCpuid;
    }

    chosenLevel = rule->level;
    dispatchMask = requested | rule->required;
    level = chosenLevel;

    if (levelOut != nullptr)
        *levelOut = chosenLevel;

    if (status != ok)
        return status;

    return (requested & rule->required) == rule->required ? ok : levelIncomplete;
}

int32_t CpuFeatures::init()
{
    uint64_t mask = 0;
    const auto got = get (&mask, nullptr);

    if (got != ok)
    {
        level = 0;
        dispatchMask = fallbackDispatchMask;
        return got;
    }

    const auto status = set (mask, &level);
    return isGenuineIntel() ? status : notGenuineIntel;
}

//==============================================================================
namespace
{
    /** Processors may be constructed on several threads at once; the probe's
        process-wide answers are written under this lock.
    */
    std::mutex& probeLock()
    {
        static std::mutex lock;
        return lock;
    }

    /** The process-wide probe of the processor this code runs on. */
    CpuFeatures& processCpuFeatures()
    {
        static CpuFeatures probe (CpuidSource::hardware());
        return probe;
    }
}

int32_t cpuFeaturesInit()
{
    const std::lock_guard<std::mutex> guard (probeLock());
    return processCpuFeatures().init();
}

bool cpuCanRunAvx2()
{
    static const bool canRun = CpuFeatures (CpuidSource::hardware()).canRunAvx2();
    return canRun;
}

bool cpuCanRunAvx512()
{
    static const bool canRun = CpuFeatures (CpuidSource::hardware()).canRunAvx512();
    return canRun;
}
