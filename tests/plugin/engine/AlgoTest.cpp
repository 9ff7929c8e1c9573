#include "KernelName.h"
#include "ReferenceDither.h"

#include "engine/Algo.h"

#include <gtest/gtest.h>

#if ! defined (_WIN32)
 #include <signal.h>
 #include <sys/mman.h>
 #include <unistd.h>
#endif

#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace
{
    constexpr uint32_t seed = 20261212;
    constexpr double lsb24 = 1.0 / 8388608.0;
    constexpr double lsb16 = 1.0 / 32768.0;

    /** A stereo test signal that visits every kind of value the engine meets:
        loud and quiet sines, noise, exact grid values, silence and both full-scale ends.
    */
    struct Stereo
    {
        std::vector<float> left, right;

        static Stereo testSignal (int numFrames)
        {
            Stereo s;
            std::mt19937 noise (7);
            std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);

            for (int i = 0; i < numFrames; ++i)
            {
                const auto t = (double) i / 44100.0;
                const auto level = std::pow (10.0, -5.0 * (double) (i % 20000) / 20000.0);
                s.left.push_back ((float) (0.9 * level * std::sin (2.0 * juce::MathConstants<double>::pi * 997.0 * t)));
                s.right.push_back (i % 5000 < 100 ? 0.0f : (float) (0.001 * (double) uniform (noise) + 0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * 60.0 * t)));
            }

            s.left[10] = 1.0f;    s.right[10] = -1.0f;
            s.left[11] = -1.0f;   s.right[11] = 0.99999994f;
            return s;
        }

        static Stereo constant (int numFrames, float value)
        {
            return { std::vector<float> ((size_t) numFrames, value), std::vector<float> ((size_t) numFrames, value) };
        }

        int size() const    { return (int) left.size(); }
    };

    /** A seeded engine with settings of its own, driven block by block as the
        processor drives it.
    */
    using Kernel = MersenneTwisterBlock::Kernel;

    struct Engine
    {
        Engine (int dither, int curve, int bits, Kernel kernel = MersenneTwisterBlock::fastestKernel())
            : algo (settings, kernel)
        {
            settings.ditherType = dither;
            settings.noiseShaping = curve;
            settings.bitDepth = bits;
            algo.seedRandom (seed);
            algo.reset (44100.0, 512);
        }

        void process (Stereo& signal, int start, int count, bool bypassed = false)
        {
            float* channels[] = { signal.left.data() + start, signal.right.data() + start };
            juce::AudioSampleBuffer buffer (channels, 2, count);
            juce::MidiBuffer midi;
            algo.process (buffer, midi, bypassed);
        }

        void processInBlocks (Stereo& signal, int blockSize)
        {
            for (int start = 0; start < signal.size(); start += blockSize)
                process (signal, start, std::min (blockSize, signal.size() - start));
        }

        /** What the engine's 50 ms timer does after the host changed `index`. */
        void timerTickAfterChangeOf (int index)
        {
            settings.change.clear();
            settings.change.mark (index);
            algo.timerCallback();
        }

        EngineSettings settings;
        Algo algo;
    };

    void expectBitIdentical (const Stereo& actual, const Stereo& expected)
    {
        ASSERT_EQ (actual.size(), expected.size());

        for (int i = 0; i < actual.size(); ++i)
        {
            ASSERT_EQ (std::memcmp (&actual.left[(size_t) i], &expected.left[(size_t) i], sizeof (float)), 0)
                << "left differs at frame " << i << ": " << actual.left[(size_t) i] << " vs " << expected.left[(size_t) i];
            ASSERT_EQ (std::memcmp (&actual.right[(size_t) i], &expected.right[(size_t) i], sizeof (float)), 0)
                << "right differs at frame " << i << ": " << actual.right[(size_t) i] << " vs " << expected.right[(size_t) i];
        }
    }

    //==============================================================================
    using Settings = std::tuple<int, int, int, Kernel>;   // dither type, curve, bit depth, instruction set

    class EngineMatchesReference : public ::testing::TestWithParam<Settings>
    {
    protected:
        void SetUp() override
        {
            if (! MersenneTwisterBlock::isAvailable (std::get<3> (GetParam())))
                GTEST_SKIP() << "this processor cannot run the kernel";
        }
    };

    // Long enough for a fused multiply-add or a reordered sum to show: such
    // differences surface only after some 10^4 frames of feedback.
    TEST_P (EngineMatchesReference, BitForBitOverManyBlocksOfMixedSizes)
    {
        const auto [dither, curve, bits, kernel] = GetParam();
        const auto input = Stereo::testSignal (60000);

        auto expected = input;
        ReferenceDither reference (seed, dither, curve, bits);
        reference.process (expected.left, expected.right);

        auto actual = input;
        Engine engine (dither, curve, bits, kernel);
        const int blockSizes[] = { 1, 7, 512, 4096, 333 };

        for (int start = 0, block = 0; start < actual.size(); ++block)
        {
            const auto count = std::min (blockSizes[block % 5], actual.size() - start);
            engine.process (actual, start, count);
            start += count;
        }

        expectBitIdentical (actual, expected);
    }

    /** Runs the engine and the reference over `signal` in blocks of uneven
        sizes, `changeSettings (block)` changing a setting of both before each
        block, and expects the same samples from both.
    */
    template <typename ChangeSettings>
    void expectBitForBitWhileSettingsChange (Engine& engine, ReferenceDither& reference, Stereo signal, ChangeSettings&& changeSettings)
    {
        auto expected = signal;
        const int blockSizes[] = { 37, 64, 1, 130, 6, 200, 63 };

        for (int start = 0, block = 0; start < signal.size(); ++block)
        {
            const auto count = std::min (blockSizes[block % 7], signal.size() - start);
            changeSettings (block);

            for (int i = start; i < start + count; ++i)
                reference.processFrame (expected.left[(size_t) i], expected.right[(size_t) i]);

            engine.process (signal, start, count);
            start += count;
        }

        expectBitIdentical (signal, expected);
    }

    // Switching between TPDF (four draws a frame) and HP TPDF (two) after an odd
    // number of frames shifts where a frame's draws start in the generator's
    // streams; every position must still give the reference's samples.
    TEST_P (EngineMatchesReference, BitForBitWhileTheDitherTypeChangesBetweenBlocks)
    {
        const auto [firstDither, curve, bits, kernel] = GetParam();
        ReferenceDither reference (seed, firstDither, curve, bits);
        Engine engine (firstDither, curve, bits, kernel);

        expectBitForBitWhileSettingsChange (engine, reference, Stereo::testSignal (20000), [&, firstDither = firstDither] (int block)
        {
            const auto dither = (firstDither + block) % 3;
            engine.settings.ditherType = dither;
            reference.setDitherType (dither);
        });
    }

    // HP TPDF subtracts the last draw as it was masked when drawn, so the first
    // frame after the word length changes sees the old mask's draw.
    TEST_P (EngineMatchesReference, BitForBitWhileTheWordLengthChangesBetweenBlocks)
    {
        const auto [dither, curve, firstBits, kernel] = GetParam();
        ReferenceDither reference (seed, dither, curve, firstBits);
        Engine engine (dither, curve, firstBits, kernel);

        expectBitForBitWhileSettingsChange (engine, reference, Stereo::testSignal (8000), [&, firstBits = firstBits] (int block)
        {
            const auto bits = (firstBits + block) % 3;
            engine.settings.bitDepth = bits;
            reference.setBitDepth (bits);
        });
    }

    std::string nameOf (const ::testing::TestParamInfo<Settings>& info)
    {
        const auto kernel = std::get<3> (info.param);
        return "dither" + std::to_string (std::get<0> (info.param)) + "_curve" + std::to_string (std::get<1> (info.param))
             + "_depth" + std::to_string (std::get<2> (info.param))
             + "_" + kernelName (kernel);
    }

    INSTANTIATE_TEST_SUITE_P (AllSettings, EngineMatchesReference,
                              ::testing::Combine (::testing::Values (0, 1, 2),
                                                  ::testing::Values (0, 1, 2, 3),
                                                  ::testing::Values (0, 1, 2),
                                                  ::testing::Values (Kernel::sse, Kernel::avx2, Kernel::avx512)),
                              nameOf);

    TEST (Algo, ValuesOutsideTheTablesBehaveAsTheNearestMeaning)
    {
        // Dither type 7 is HP TPDF, curve 9 and bit depth 5 are off.
        const auto input = Stereo::testSignal (5000);

        auto expected = input;
        ReferenceDither reference (seed, 2, 0, 0);
        reference.process (expected.left, expected.right);

        auto actual = input;
        Engine engine (7, 9, 5);
        engine.processInBlocks (actual, 512);

        expectBitIdentical (actual, expected);
    }

    //==============================================================================
    TEST (Algo, TruncatesTowardMinusInfinityWithDitherOff)
    {
        struct Case { double in, out; };
        const Case cases[] =
        {
            { 0.5 + 0.7 * lsb16, 0.5 },
            { -0.3 * lsb16, -lsb16 },
            { -lsb16, -lsb16 },
            { 3.0 * lsb16 - lsb24, 2.0 * lsb16 },
        };

        for (const auto& c : cases)
        {
            auto signal = Stereo::constant (1, (float) c.in);
            Engine engine (0, 0, 1);
            engine.process (signal, 0, 1);
            EXPECT_EQ (signal.left[0], (float) c.out) << "input " << c.in;
        }
    }

    TEST (Algo, WithoutWordLengthReductionEveryDitherAndCurveOnlyTruncatesToTheGrid)
    {
        const auto input = Stereo::testSignal (4000);

        for (int dither = 0; dither <= 2; ++dither)
        {
            for (int curve = 0; curve <= 3; ++curve)
            {
                auto signal = input;
                Engine engine (dither, curve, 0);
                engine.processInBlocks (signal, 256);

                for (int i = 0; i < signal.size(); ++i)
                {
                    const auto expected = (float) (std::trunc ((double) input.left[(size_t) i] * 8388608.0) * lsb24);
                    ASSERT_EQ (signal.left[(size_t) i], expected) << "dither " << dither << " curve " << curve << " frame " << i;
                }
            }
        }
    }

    TEST (Algo, SilenceStaysSilentWithoutDitherAndStaysWithinOneLsbWithTpdf)
    {
        auto plain = Stereo::constant (20000, 0.0f);
        Engine (0, 0, 1).processInBlocks (plain, 512);

        for (auto v : plain.left)
            ASSERT_EQ (v, 0.0f);

        auto dithered = Stereo::constant (20000, 0.0f);
        Engine (1, 0, 1).processInBlocks (dithered, 512);

        for (auto v : dithered.left)
            ASSERT_LE (std::abs ((double) v), lsb16);
    }

    // With the input held at k steps of the 24-bit grid, a 16-bit output rounds up
    // (to 256 or more) exactly when the dither D is at least 128 - k. Counting those over k = 0..255
    // gives the distribution of D, which must be the triangle over -255..+255.
    TEST (Algo, TpdfDitherHasTriangularDistributionOverPlusMinusMask)
    {
        constexpr int perOffset = 4000;
        Engine engine (1, 0, 1);
        std::vector<int> roundedUp (256, 0);

        Stereo signal;

        for (int n = 0; n < perOffset; ++n)
            for (int k = 0; k < 256; ++k)
            {
                signal.left.push_back ((float) (k * lsb24));
                signal.right.push_back ((float) (k * lsb24));
            }

        engine.processInBlocks (signal, 1024);

        for (int i = 0; i < signal.size(); ++i)
        {
            const auto out = (double) signal.left[(size_t) i] / lsb24;
            ASSERT_TRUE (out == -256.0 || out == 0.0 || out == 256.0 || out == 512.0) << out;
            roundedUp[(size_t) (i % 256)] += out >= 256.0 ? 1 : 0;
        }

        for (int k = 0; k < 256; ++k)
        {
            // P (D >= t) for the triangle over -255..255 with t = 128 - k.
            const int t = 128 - k;
            double p = 0.0;

            for (int d = std::max (t, -255); d <= 255; ++d)
                p += (256.0 - std::abs (d)) / 65536.0;

            const auto measured = roundedUp[(size_t) k] / (double) perOffset;
            const auto tolerance = 5.0 * std::sqrt (p * (1.0 - p) / perOffset) + 1.0 / perOffset;
            EXPECT_NEAR (measured, p, tolerance) << "offset " << k;
        }
    }

    // HP TPDF is the first difference of one uniform sequence, so successive dither
    // values are anti-correlated; plain TPDF values are independent. With the
    // input half a 16-bit step above the grid, each output only tells whether the
    // dither was >= 0, and for a difference sequence those signs correlate at -1/3.
    TEST (Algo, HighPassTpdfErrorIsAntiCorrelatedFromSampleToSample)
    {
        const auto lagOneCorrelation = [] (int dither)
        {
            Engine engine (dither, 0, 1);
            auto out = Stereo::constant (100000, (float) (128.0 * lsb24));
            engine.processInBlocks (out, 512);

            std::vector<double> e;

            for (auto v : out.left)
                e.push_back ((double) v);

            double mean = 0.0;
            for (auto v : e) mean += v;
            mean /= (double) e.size();

            double c0 = 0.0, c1 = 0.0;
            for (size_t i = 0; i + 1 < e.size(); ++i)
            {
                c0 += (e[i] - mean) * (e[i] - mean);
                c1 += (e[i] - mean) * (e[i + 1] - mean);
            }

            return c1 / c0;
        };

        EXPECT_NEAR (lagOneCorrelation (2), -1.0 / 3.0, 0.03);
        EXPECT_NEAR (lagOneCorrelation (1), 0.0, 0.03);
    }

    //==============================================================================
    TEST (Algo, BypassedBlocksPassUnchangedAndLeaveTheStateUntouched)
    {
        const auto input = Stereo::testSignal (3000);

        for (const bool hostBypass : { true, false })
        {
            auto withBypass = input;
            Engine bypassing (1, 2, 1);
            bypassing.process (withBypass, 0, 1000);

            if (hostBypass)
            {
                bypassing.process (withBypass, 1000, 1000, true);
            }
            else
            {
                bypassing.settings.bypass = true;
                bypassing.process (withBypass, 1000, 1000);
                bypassing.settings.bypass = false;
            }

            bypassing.process (withBypass, 2000, 1000);

            for (int i = 1000; i < 2000; ++i)
                ASSERT_EQ (withBypass.left[(size_t) i], input.left[(size_t) i]);

            // The same engine without the bypassed block in between.
            Stereo without { { input.left.begin(), input.left.begin() + 1000 }, { input.right.begin(), input.right.begin() + 1000 } };
            without.left.insert (without.left.end(), input.left.begin() + 2000, input.left.end());
            without.right.insert (without.right.end(), input.right.begin() + 2000, input.right.end());
            Engine plain (1, 2, 1);
            plain.processInBlocks (without, 1000);

            for (int i = 0; i < 1000; ++i)
            {
                ASSERT_EQ (withBypass.left[(size_t) (2000 + i)], without.left[(size_t) (1000 + i)]) << "frame " << i;
                ASSERT_EQ (withBypass.right[(size_t) (2000 + i)], without.right[(size_t) (1000 + i)]) << "frame " << i;
            }
        }
    }

    TEST (Algo, TimerClearsShapingMemoryOnlyAfterChangesOfDitherCurveOrDepth)
    {
        // Dither off keeps the random sequence out of it: with the memory cleared
        // the second block comes out as from a fresh engine, otherwise as from one
        // that carried on.
        const auto input = Stereo::testSignal (2000);

        auto carriedOn = input;
        Engine continuous (0, 2, 1);
        continuous.processInBlocks (carriedOn, 1000);

        auto fresh = input;
        Engine (0, 2, 1).process (fresh, 1000, 1000);

        struct Case { int changedIndex; bool clears; };
        const Case cases[] = { { fxBypass, false }, { fxEnaAB, false }, { fxDitherType, true },
                               { fxNoiseShaping, true }, { fxBitDepth, true }, { 5, true }, { 7, true } };

        for (const auto& c : cases)
        {
            auto signal = input;
            Engine engine (0, 2, 1);
            engine.process (signal, 0, 1000);
            engine.timerTickAfterChangeOf (c.changedIndex);
            EXPECT_EQ (engine.settings.change.get(), ChangeIndicator::nothingPending);
            engine.process (signal, 1000, 1000);

            const auto& expected = c.clears ? fresh : carriedOn;

            for (int i = 1000; i < 2000; ++i)
                ASSERT_EQ (signal.left[(size_t) i], expected.left[(size_t) i]) << "index " << c.changedIndex << " frame " << i;
        }
    }

    TEST (Algo, TimerWithNothingPendingChangesNothing)
    {
        const auto input = Stereo::testSignal (2000);

        auto carriedOn = input;
        Engine (0, 2, 1).processInBlocks (carriedOn, 1000);

        auto signal = input;
        Engine engine (0, 2, 1);
        engine.process (signal, 0, 1000);
        engine.settings.change.clear();
        engine.algo.timerCallback();
        engine.process (signal, 1000, 1000);

        expectBitIdentical (signal, carriedOn);
    }

    TEST (Algo, TimerTicksDuringABlockTakeEffectOnlyFromTheNextBlock)
    {
        // The timer runs on the message thread while the audio thread may be in the
        // middle of a block: however often it asks for a reset then, the running
        // block comes out as if it had not asked, and the next one starts cleared.
        const auto input = Stereo::testSignal (300000);
        auto expected = input;
        ReferenceDither reference (seed, 0, 3, 1);
        reference.process (expected.left, expected.right);

        auto signal = input;
        Engine engine (0, 3, 1);
        std::atomic<bool> blockDone { false };

        std::thread audioThread ([&]
        {
            engine.process (signal, 0, signal.size());
            blockDone = true;
        });

        while (! blockDone)
            engine.timerTickAfterChangeOf (fxNoiseShaping);

        audioThread.join();
        expectBitIdentical (signal, expected);

        engine.timerTickAfterChangeOf (fxNoiseShaping);
        auto next = Stereo::testSignal (1000);
        auto fresh = next;
        engine.process (next, 0, next.size());
        Engine (0, 3, 1).process (fresh, 0, fresh.size());
        expectBitIdentical (next, fresh);
    }

   #if ! defined (_WIN32)
    /** Makes a change the moment the engine first touches one page of its block:
        the page is closed to every access, and the fault of the first access
        makes the change and opens it again, after which the access is made as if
        nothing had happened. So the change arrives inside the block, at a place
        the test knows, whatever else the machine is doing.
    */
    class ChangeOnFirstTouch
    {
    public:
        ChangeOnFirstTouch (float* inside, std::function<void()> changeToMake)
        {
            const auto pageSize = static_cast<uintptr_t> (sysconf (_SC_PAGESIZE));
            page = reinterpret_cast<char*> ((reinterpret_cast<uintptr_t> (inside) + pageSize - 1) / pageSize * pageSize);
            size = pageSize;
            change = std::move (changeToMake);

            struct sigaction action {};
            action.sa_sigaction = touched;
            action.sa_flags = SA_SIGINFO;
            sigaction (SIGSEGV, &action, &previous);
            mprotect (page, size, PROT_NONE);
        }

        ~ChangeOnFirstTouch()
        {
            mprotect (page, size, PROT_READ | PROT_WRITE);
            sigaction (SIGSEGV, &previous, nullptr);
        }

        /** The first frame of the closed page in a buffer that starts at `start`. */
        int firstFrameIn (const float* start) const    { return int (reinterpret_cast<const float*> (page) - start); }

        static inline bool madeChange = false;

    private:
        static void touched (int, siginfo_t* info, void*)
        {
            const auto* address = static_cast<char*> (info->si_addr);

            // Any other fault is a real one: it happens again without this handler.
            if (address < page || address >= page + size)
            {
                sigaction (SIGSEGV, &previous, nullptr);
                return;
            }

            mprotect (page, size, PROT_READ | PROT_WRITE);
            change();
            madeChange = true;
        }

        static inline char* page = nullptr;
        static inline std::size_t size = 0;
        static inline std::function<void()> change;
        static inline struct sigaction previous {};
    };

    /** A setting changes while the engine is inside one long block. Bypass, dither
        type and curve are read at the start of every chunk of 64 frames of a block,
        so the block comes out as the reference switched at the start of the chunk
        after the change: never in the middle of a chunk, and not only at the next
        block. The change is made the moment the engine first reads a frame in the
        middle of the block.
    */
    TEST (Algo, ASettingChangedDuringABlockTakesEffectAtTheNextChunkOfThatBlock)
    {
        constexpr int framesPerChunk = 64;
        const auto input = Stereo::testSignal (4096 * framesPerChunk);

        auto unchanged = input;
        ReferenceDither (seed, 1, 2, 1).process (unchanged.left, unchanged.right);

        struct Case
        {
            const char* what;
            std::function<void (EngineSettings&)> change;
            std::function<void (ReferenceDither&)> changeReference;
        };

        const Case cases[] =
        {
            { "bypass",      [] (EngineSettings& s) { s.bypass = true; },       [] (ReferenceDither& r) { r.setBypass (true); } },
            { "dither type", [] (EngineSettings& s) { s.ditherType = 2; },      [] (ReferenceDither& r) { r.setDitherType (2); } },
            { "curve",       [] (EngineSettings& s) { s.noiseShaping = 1; },    [] (ReferenceDither& r) { r.setNoiseShaping (1); } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);

            auto signal = input;
            Engine engine (1, 2, 1);
            int touchedFrame = 0;
            ChangeOnFirstTouch::madeChange = false;

            {
                const ChangeOnFirstTouch touch (signal.left.data() + signal.size() / 2, [&] { c.change (engine.settings); });
                touchedFrame = touch.firstFrameIn (signal.left.data());
                engine.process (signal, 0, signal.size());
            }

            ASSERT_TRUE (ChangeOnFirstTouch::madeChange);

            int firstChanged = 0;

            while (firstChanged < signal.size()
                    && signal.left[(size_t) firstChanged] == unchanged.left[(size_t) firstChanged]
                    && signal.right[(size_t) firstChanged] == unchanged.right[(size_t) firstChanged])
                ++firstChanged;

            // The chunk that holds the touched frame read its settings before the
            // change: the next chunk is the first to differ.
            const auto nextChunk = (touchedFrame / framesPerChunk + 1) * framesPerChunk;
            EXPECT_GE (firstChanged, nextChunk);
            ASSERT_LT (firstChanged, signal.size()) << "the change took effect only after the block";

            auto expected = input;
            ReferenceDither reference (seed, 1, 2, 1);

            for (int i = 0; i < expected.size(); ++i)
            {
                if (i == nextChunk)
                    c.changeReference (reference);

                reference.processFrame (expected.left[(size_t) i], expected.right[(size_t) i]);
            }

            expectBitIdentical (signal, expected);
        }
    }
   #endif

    TEST (Algo, AZeroLengthBufferChangesNothing)
    {
        const auto input = Stereo::testSignal (1000);

        auto withEmpty = input;
        Engine engine (1, 1, 1);
        engine.process (withEmpty, 0, 500);
        engine.process (withEmpty, 500, 0);
        engine.process (withEmpty, 500, 500);

        auto plain = input;
        Engine (1, 1, 1).processInBlocks (plain, 500);

        expectBitIdentical (withEmpty, plain);
    }

    //==============================================================================
    TEST (Algo, OutOfRangeAndNonFiniteSamplesSaturateAndNaNCountsAsZero)
    {
        const auto inf = std::numeric_limits<float>::infinity();
        const auto nan = std::numeric_limits<float>::quiet_NaN();
        const auto limit = 255.9921875f;    // where the input saturates: 2^31 - 2^16 steps

        struct Case { float in, out; };
        const Case cases[] = { { 256.0f, limit }, { 1.0e30f, limit }, { inf, limit }, { -256.0f, -limit },
                               { -inf, -limit }, { nan, 0.0f }, { 255.5f, 255.5f }, { -255.5f, -255.5f } };

        for (const auto& c : cases)
        {
            auto signal = Stereo::constant (4, c.in);
            Engine engine (0, 0, 1);
            engine.process (signal, 0, 4);
            EXPECT_EQ (signal.left[0], c.out) << "input " << c.in;
        }
    }

    TEST (Algo, ShapingStaysFiniteAfterExtremeInput)
    {
        auto signal = Stereo::testSignal (4000);
        signal.left[100] = std::numeric_limits<float>::infinity();
        signal.right[100] = std::numeric_limits<float>::quiet_NaN();
        signal.left[101] = -1.0e30f;

        Engine engine (1, 2, 1);
        engine.processInBlocks (signal, 512);

        for (int i = 0; i < signal.size(); ++i)
        {
            ASSERT_TRUE (std::isfinite (signal.left[(size_t) i]));
            ASSERT_TRUE (std::isfinite (signal.right[(size_t) i]));
        }
    }

    TEST (Algo, MonoBufferIsProcessedAsTheLeftChannelOfAStereoStream)
    {
        auto stereo = Stereo::testSignal (1500);
        auto mono = stereo.left;
        std::fill (stereo.right.begin(), stereo.right.end(), 0.0f);

        Engine (1, 2, 1).processInBlocks (stereo, 700);

        Engine engine (1, 2, 1);
        float* channels[] = { mono.data() };
        juce::AudioSampleBuffer buffer (channels, 1, (int) mono.size());
        juce::MidiBuffer midi;
        engine.algo.process (buffer, midi, false);

        EXPECT_EQ (mono, stereo.left);

        juce::AudioSampleBuffer none (0, 64);
        engine.algo.process (none, midi, false);
    }

    TEST (Algo, FilterErrorSumsNewestFirstAndShiftsTheHistory)
    {
        const double c[] = { 0.5, 0.25, 2.0 };
        double h[] = { 0.0, 4.0, 8.0 };

        EXPECT_EQ (Algo::filterError (2.0, 3, c, h), 0.5 * 2.0 + 0.25 * 4.0 + 2.0 * 8.0);
        EXPECT_EQ (h[0], 2.0);
        EXPECT_EQ (h[1], 2.0);
        EXPECT_EQ (h[2], 4.0);
    }
}
