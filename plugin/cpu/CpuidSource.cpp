/*
 * Answers processor queries with the CPUID and XGETBV instructions on x86 builds, and with false
 * or zeros on other builds. The single shared instance has no data members, so each call asks the
 * processor afresh.
 */
#include "CpuidSource.h"

#if defined (__x86_64__) || defined (__i386__)
 #include <cpuid.h>
#endif

namespace
{
    class HardwareCpuid final : public CpuidSource
    {
    public:
        bool hasCpuid() const override
        {
           #if defined (__x86_64__)
            // Try to flip EFLAGS bit 21 (ID); it sticks only where CPUID exists.
            uint64_t before = 0, after = 0;
            // The first output keeps the original flags, which the last push and popfq restore, so
            // the flipped bit does not outlast the check.
            asm volatile ("pushfq\n\t"
                          "pop %0\n\t"
                          "mov %0, %1\n\t"
                          "xor $0x200000, %1\n\t"
                          "push %1\n\t"
                          "popfq\n\t"
                          "pushfq\n\t"
                          "pop %1\n\t"
                          "push %0\n\t"
                          "popfq"
                          : "=&r" (before), "=&r" (after) : : "cc");
            // XOR leaves only the bits that changed: 0x200000 survives the mask if the flip held,
            // 0 if not.
            return ((before ^ after) & 0x200000) != 0;
           #elif defined (__i386__)
            return __get_cpuid_max (0, nullptr) != 0;
           #else
            return false;
           #endif
        }

        void cpuid (uint32_t leaf, uint32_t subLeaf, uint32_t r[4]) const override
        {
           #if defined (__x86_64__) || defined (__i386__)
            __cpuid_count (leaf, subLeaf, r[0], r[1], r[2], r[3]);
           #else
            (void) leaf; (void) subLeaf;
            r[0] = r[1] = r[2] = r[3] = 0;
           #endif
        }

        uint64_t readXcr0() const override
        {
           #if defined (__x86_64__) || defined (__i386__)
            uint32_t low = 0, high = 0;
            // ECX selects the register to read, 0 being XCR0; the result comes back split across
            // EDX and EAX.
            asm volatile ("xgetbv" : "=a" (low), "=d" (high) : "c" (0u));
            return (static_cast<uint64_t> (high) << 32) | low;
           #else
            return 0;
           #endif
        }
    };
}

const CpuidSource& CpuidSource::hardware()
{
    // Built once, on first use, and kept until program exit, so callers may hold the reference.
    static const HardwareCpuid source;
    return source;
}
