/*
 * Compares each block generator kernel with std::mt19937, whose low bytes serve as the reference
 * sequence. The parameterised tests run once per kernel and cover long sequences, reseeding and
 * the layout of the four streams. A last test checks that the kernel chosen by default fits what
 * the processor reports.
 */
#include "KernelName.h"

#include "engine/MersenneTwisterBlock.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
    using Kernel = MersenneTwisterBlock::Kernel;

    // A skip in SetUp keeps the test body from running, so a kernel's instructions are not
    // executed on a processor without them.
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
        block boundaries at every offset, and compares each output with the low
        byte of the standard generator's.
    */
    void expectSameSequence (MersenneTwisterBlock& block, std::mt19937& expected, int numWords)
    {
        // The length grows by one each round and returns to 1 after maxRun, since maxRun % maxRun
        // + 1 is 1. The last run may go past numWords.
        for (int taken = 0, length = 1; taken < numWords; taken += length, length = length % MersenneTwisterBlock::maxRun + 1)
        {
            const auto run = block.take (length);

            for (int i = 0; i < length; ++i)
                ASSERT_EQ (run[i], expected() & 255u) << "word " << taken + i;
        }
    }

    TEST_P (MersenneTwisterBlockKernel, GivesTheStandardSequenceOverManyBlocksForEverySeed)
    {
        for (const uint32_t seed : { 5489u, 0u, 1u, 20261212u, 0xffffffffu })
        {
            SCOPED_TRACE (seed);
            MersenneTwisterBlock block (seed, GetParam());
            std::mt19937 expected (seed);
            // The generator's state holds 624 words, so this refills it many times and ends
            // partway through a block.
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

    TEST_P (MersenneTwisterBlockKernel, EachStreamHoldsEveryFourthWordOfARun)
    {
        MersenneTwisterBlock block (7u, GetParam());
        std::mt19937 expected (7u);

        // Word i lies in stream i % 4 at index i / 4, so a run of 6 puts two words in streams 0
        // and 1 and one in streams 2 and 3. The lengths add up to 1132, which takes the runs past
        // the first 624 words.
        for (const int length : { 6, 256, 255, 3, 256, 256, 100 })
        {
            const auto run = block.take (length);

            for (int i = 0; i < length; ++i)
                ASSERT_EQ (run.stream[i % 4][i / 4], expected() & 255u) << "word " << i << " of a run of " << length;
        }
    }

    INSTANTIATE_TEST_SUITE_P (Kernels, MersenneTwisterBlockKernel, ::testing::Values (Kernel::sse, Kernel::avx2, Kernel::avx512),
                              [] (const ::testing::TestParamInfo<Kernel>& kernel) { return kernelName (kernel.param); });

    TEST (MersenneTwisterBlock, ChoosesTheWidestKernelTheProcessorRuns)
    {
        const auto fastest = MersenneTwisterBlock::fastestKernel();
        EXPECT_EQ (fastest == Kernel::avx512, __builtin_cpu_supports ("avx512f") != 0 && MersenneTwisterBlock::isAvailable (Kernel::avx512));

        if (fastest == Kernel::sse)
            EXPECT_FALSE (MersenneTwisterBlock::isAvailable (Kernel::avx2));
        else
            EXPECT_TRUE (__builtin_cpu_supports ("avx2"));
    }
}
