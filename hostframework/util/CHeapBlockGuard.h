#pragma once

#include <cstdlib>
#include <utility>

//==============================================================================
/** A block from the C heap (std::malloc and its kin) that is freed when the guard
    goes, unless it was released to a caller first.
*/
class CHeapBlockGuard
{
public:
    explicit CHeapBlockGuard (void* block) noexcept : fBlock (block) {}
    ~CHeapBlockGuard()   { std::free (fBlock); }

    CHeapBlockGuard (const CHeapBlockGuard&) = delete;
    CHeapBlockGuard& operator= (const CHeapBlockGuard&) = delete;

    void* Get() const noexcept   { return fBlock; }

    /** Answers the block and no longer frees it: the caller does. */
    void* Release() noexcept     { return std::exchange (fBlock, nullptr); }

private:
    void* fBlock;
};
