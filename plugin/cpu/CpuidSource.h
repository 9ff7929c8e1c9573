#pragma once

#include <cstdint>

//==============================================================================
/** Where the CPU feature probe reads the processor's identification registers.

    The probe's decision table is tested with made-up register values through
    this seam; the plug-in itself uses the processor's own instructions.
*/
class CpuidSource
{
public:
    virtual ~CpuidSource() = default;

    /** Whether the CPUID instruction exists (the ID bit of EFLAGS can be toggled). */
    virtual bool hasCpuid() const = 0;

    /** CPUID of `leaf` and `subLeaf` into EAX, EBX, ECX, EDX, in that order. */
    virtual void cpuid (uint32_t leaf, uint32_t subLeaf, uint32_t registers[4]) const = 0;

    /** XCR0 as XGETBV reads it. Only called once CPUID has reported that the
        operating system saves the extended state (leaf 1, ECX bit 27), because
        the instruction faults otherwise.
    */
    virtual uint64_t readXcr0() const = 0;

    /** The processor this code runs on. */
    static const CpuidSource& hardware();
};
