#pragma once

#include "CpuidSource.h"

#include <cstdint>

//==============================================================================
/** Detects the processor's instruction-set extensions and chooses a dispatch
    level from them.

    Nothing in the plug-in depends on the result: the processor runs the probe at
    construction and ignores it. It only has to be safe on any x86 processor, and
    on a machine without CPUID it settles on MMX and SSE at level 0.

    The feature mask has one bit per extension (bit 0 MMX, 1 SSE, 2 SSE2, ... as
    the detection table in the source lists them); bits 32-63 are never detected.
*/
class CpuFeatures
{
public:
    /** Status codes of the probe's calls. */
    enum Status : int32_t
    {
        ok                 = 0,
        notGenuineIntel    = 20,
        noCpuid            = 36,
        featureMissing     = 49,
        highBitsRequested  = 50,
        levelIncomplete    = 51,
        nullPointer        = -8
    };

    /** Bit 63 of a request: take the stored dispatch mask as detected, unchecked. */
    static constexpr uint64_t useStoredMask = 1ull << 63;

    explicit CpuFeatures (const CpuidSource& source) noexcept : cpu (source) {}

    /** Detects, chooses the level and stores it; returns the status of that, or
        notGenuineIntel on another vendor's processor.
    */
    int32_t init();

    /** Writes the detected mask; non-null `cpuidRegisters` also receive the four
        registers of CPUID `leaf`.
    */
    int32_t get (uint64_t* mask, uint32_t* cpuidRegisters, uint32_t leaf = 1);

    /** Checks `requested` against what was detected, chooses the level, and stores
        the dispatch mask (the request plus what its level requires).
    */
    int32_t set (uint64_t requested, int32_t* level);

    /** The cached detection; detects on the first call. False without CPUID. */
    bool detect (uint64_t* mask);

    bool hasOsAvxSupport() const;
    bool isGenuineIntel() const;

    /** Whether code built for AVX2 can run: the processor has AVX2 (with FMA,
        BMI1 and BMI2) and the operating system saves the AVX registers.
    */
    bool canRunAvx2();

    /** Whether the engine's AVX-512 code can run: what AVX2 code needs, AVX-512
        F, BW, DQ and VBMI, GFNI, and the operating system saving the opmask and ZMM
        registers.
    */
    bool canRunAvx512();

    uint64_t getDispatchMask() const noexcept   { return dispatchMask; }
    int32_t getLevel() const noexcept           { return level; }

private:
    /** Whether the detection found every bit of `needed`. */
    bool hasAll (uint64_t needed);

    uint64_t detectMask() const;

    const CpuidSource& cpu;
    uint64_t detectedMask = 0;
    bool detectedValid = false;
    uint64_t dispatchMask = 0;
    int32_t level = 0;
};

//==============================================================================
/** Probes the processor this code runs on and stores the answer process-wide;
    safe from several threads at once.
*/
int32_t cpuFeaturesInit();

/** CpuFeatures::canRunAvx2 of the processor this code runs on, asked once. A
    probe of its own answers, so that a dispatch mask that a caller stored
    through the process-wide probe never makes it claim what the processor lacks.
*/
bool cpuCanRunAvx2();

/** CpuFeatures::canRunAvx512 of the processor this code runs on, asked once. */
bool cpuCanRunAvx512();
