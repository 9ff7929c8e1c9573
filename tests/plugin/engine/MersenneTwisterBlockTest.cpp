#include "engine/MersenneTwisterBlock.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
    using Kernel = MersenneTwisterBlock::Kernel;

    class MersenneTwisterBlockKernel : public ::testing::TestWithParam<Kernel>
    {
    protected:
        void SetUp() override
        {
            if (! MersenneTwisterBlock::isAvailable (GetParam()))
                GTEST_SKIP() << "this processor cannot run the kernel";
        }
    };

    /** Takes runs of every length from 1 to the longest, so that runs straddle
        block boundaries at every offset, and compares each word with the
        standard generator's.
    */
    void expectSameSequence (MersenneTwisterBlock& block, std::mt19937& expected, int numWords)
    {
        for (int taken = 0, length = 1; taken < numWords; taken += length, length = length % MersenneTwisterBlock::maxRun + 1)
        {
            const auto* run = block.take (length);

            for (int i = 0; i < length; ++i)
                ASSERT_EQ (run[i], expected()) << "word " << taken + i;
        }
    }

    TEST_P (MersenneTwisterBlockKernel, GivesTheStandardSequenceOverManyBlocksForEverySeed)
    {
        for (const uint32_t seed : { 5489u, 0u, 1u, 20261212u, 0xffffffffu })
        {
            SCOPED_TRACE (seed);
            MersenneTwisterBlock block (seed, GetParam());
            std::mt19937 expected (seed);
            expectSameSequence (block, expected, 20 * 624 + 17);
        }
    }

    TEST_P (MersenneTwisterBlockKernel, ReseedingMidBlockRestartsTheSequence)
    {
        MersenneTwisterBlock block (1u, GetParam());
        block.take (100);
        block.seed (42u);

        std::mt19937 expected (42u);
        expectSameSequence (block, expected, 3 * 624);
    }

    INSTANTIATE_TEST_SUITE_P (Kernels, MersenneTwisterBlockKernel, ::testing::Values (Kernel::sse, Kernel::avx2),
                              [] (const ::testing::TestParamInfo<Kernel>& kernel) { return kernel.param == Kernel::sse ? "Sse" : "Avx2"; });

    TEST (MersenneTwisterBlock, ChoosesAvx2OnlyWhereTheProcessorHasIt)
    {
        if (MersenneTwisterBlock::fastestKernel() == Kernel::avx2)
            EXPECT_TRUE (__builtin_cpu_supports ("avx2"));
        else
            EXPECT_FALSE (MersenneTwisterBlock::isAvailable (Kernel::avx2));
    }
}
