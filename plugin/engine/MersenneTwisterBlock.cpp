#include "MersenneTwisterBlock.h"

#include "../cpu/CpuFeatures.h"

#include <cstring>

#include <immintrin.h>

// The templates shared by the kernels pass AVX and AVX-512 vectors between
// functions built without those instruction sets, which GCC warns changes the
// calling convention. They only ever run flattened into a kernel built for the
// vectors' instruction set, so no such call exists.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace
{
    // MT19937's published parameters, the tempering's included.
    constexpr int n = 624;
    constexpr int m = 397;
    constexpr uint32_t upperBit = 0x80000000u;
    constexpr uint32_t lowerBits = 0x7fffffffu;
    constexpr uint32_t twistMatrix = 0x9908b0dfu;
    constexpr uint32_t temperingMaskB = 0x9d2c5680u, temperingMaskC = 0xefc60000u;
    constexpr uint32_t seedMultiplier = 1812433253u;

    constexpr int numStreams = MersenneTwisterBlock::numStreams;
    constexpr int streamWords = MersenneTwisterBlock::streamWords;
    using Streams = MersenneTwisterBlock::Streams;
    using OutputStreams = MersenneTwisterBlock::OutputStreams;
    constexpr int leftoverWords = MersenneTwisterBlock::leftoverWords;

    /** Word i of the state lies in stream i % 4 at i / 4. Word i's partner 397
        places on, i + 397 = 4 (k + 99) + (j + 1) for i = 4k + j, lies in the next
        stream (stream 0 one place further on, for stream 3) at 99 places on;
        once it has wrapped round, at 57 places back.
    */
    constexpr int oldDistance = (m - 1) / numStreams;
    constexpr int newDistance = (m - 1 - n) / numStreams;

    /** The first place in a stream whose partner has wrapped round (stream 3's
        partners lie one place further on, so its first is at 56).
    */
    constexpr int firstWrapped = (n - m) / numStreams + 1;

    /** The regeneration at the build's baseline, four words to a register,
        written with vector types: every operation applies lane by lane.
    */
    struct SseRegeneration
    {
        using Words = uint32_t __attribute__ ((vector_size (16)));
        static constexpr int width = 4;

        static Words load (const uint32_t* at) noexcept
        {
            Words words;
            std::memcpy (&words, at, sizeof words);
            return words;
        }

        /** Regenerates the words at `word` (`old`, as they are) from the words
            that follow them and their distant partners, and returns them.
        */
        static Words twist (uint32_t* word, const Words& old, const Words& next, const Words& far) noexcept
        {
            const Words y = (old & upperBit) | (next & lowerBits);
            const Words twisted = far ^ (y >> 1) ^ ((Words {} - (y & 1u)) & twistMatrix);
            std::memcpy (word, &twisted, sizeof (Words));
            return twisted;
        }

        /** MT19937's published tempering; the low byte of each word goes to `out`. */
        static void temper (Words y, uint8_t* out) noexcept
        {
            y ^= y >> 11;
            y ^= (y << 7) & temperingMaskB;
            y ^= (y << 15) & temperingMaskC;
            y ^= y >> 18;

            const auto lowBytes = _mm_shuffle_epi8 ((__m128i) y, _mm_setr_epi8 (0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1));
            const auto packed = _mm_cvtsi128_si32 (lowBytes);
            std::memcpy (out, &packed, sizeof packed);
        }

        static void temper (const Words& t0, const Words& t1, const Words& t2, const Words& t3, uint8_t* const* out, int k) noexcept
        {
            temper (t0, out[0] + k);
            temper (t1, out[1] + k);
            temper (t2, out[2] + k);
            temper (t3, out[3] + k);
        }

        /** The distant partners of places [first, first + width) of `row` where
            they straddle the wrap, gathered lane by lane.
        */
        static Words straddling (const uint32_t* row, int first) noexcept
        {
            Words gathered;

            for (int lane = 0; lane < width; ++lane)
            {
                const auto place = first + lane;
                gathered[lane] = *(row + place + (place < firstWrapped ? oldDistance : newDistance));
            }

            return gathered;
        }
    };

    /** The same in AVX2, eight words to a register, in intrinsics: written with
        vector types, GCC copies the set-aside words through memory in halves
        and stalls on reading them back whole.
    */
    struct Avx2Regeneration
    {
        static constexpr int width = 8;

        [[gnu::target ("avx2")]] static __m256i load (const uint32_t* at) noexcept
        {
            return _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (at));
        }

        [[gnu::target ("avx2")]] static __m256i twist (uint32_t* word, __m256i old, __m256i next, __m256i far) noexcept
        {
            const auto y = _mm256_or_si256 (_mm256_and_si256 (old, _mm256_set1_epi32 ((int) upperBit)),
                                            _mm256_and_si256 (next, _mm256_set1_epi32 ((int) lowerBits)));
            const auto odd = _mm256_sub_epi32 (_mm256_setzero_si256(), _mm256_and_si256 (y, _mm256_set1_epi32 (1)));
            const auto twisted = _mm256_xor_si256 (_mm256_xor_si256 (far, _mm256_srli_epi32 (y, 1)),
                                                   _mm256_and_si256 (odd, _mm256_set1_epi32 ((int) twistMatrix)));
            _mm256_storeu_si256 (reinterpret_cast<__m256i*> (word), twisted);
            return twisted;
        }

        [[gnu::target ("avx2")]] static void temper (__m256i t, uint8_t* out) noexcept
        {
            t = _mm256_xor_si256 (t, _mm256_srli_epi32 (t, 11));
            t = _mm256_xor_si256 (t, _mm256_and_si256 (_mm256_slli_epi32 (t, 7), _mm256_set1_epi32 ((int) temperingMaskB)));
            t = _mm256_xor_si256 (t, _mm256_and_si256 (_mm256_slli_epi32 (t, 15), _mm256_set1_epi32 ((int) temperingMaskC)));
            t = _mm256_xor_si256 (t, _mm256_srli_epi32 (t, 18));

            // Each half's four low bytes into its first word, then both words together.
            const auto lowBytes = _mm256_shuffle_epi8 (t, _mm256_setr_epi8 (0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                                                            0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1));
            const auto packed = _mm256_permutevar8x32_epi32 (lowBytes, _mm256_setr_epi32 (0, 4, 1, 2, 3, 5, 6, 7));
            _mm_storel_epi64 (reinterpret_cast<__m128i*> (out), _mm256_castsi256_si128 (packed));
        }

        [[gnu::target ("avx2")]] static void temper (__m256i t0, __m256i t1, __m256i t2, __m256i t3, uint8_t* const* out, int k) noexcept
        {
            temper (t0, out[0] + k);
            temper (t1, out[1] + k);
            temper (t2, out[2] + k);
            temper (t3, out[3] + k);
        }

        [[gnu::target ("avx2")]] static __m256i straddling (const uint32_t* row, int first) noexcept
        {
            const auto oldLanes = firstWrapped - first;
            const auto lanes = _mm256_setr_epi32 (0, 1, 2, 3, 4, 5, 6, 7);
            const auto wrapped = _mm256_permutevar8x32_epi32 (load (row), _mm256_sub_epi32 (lanes, _mm256_set1_epi32 (oldLanes)));
            const auto isNew = _mm256_cmpgt_epi32 (lanes, _mm256_set1_epi32 (oldLanes - 1));
            return _mm256_blendv_epi8 (load (row + first + oldDistance), wrapped, isNew);
        }
    };

    /** The same in AVX-512, sixteen words to a register, with three-input
        logic: a select and a three-way exclusive or are one instruction each,
        and the twist matrix is looked up by y's low bit (a permutation reads
        only the low four bits of each index) instead of being masked in. The
        register that straddles the wrap moves the row's first words up into
        its wrapped lanes.

        The tempering is linear over GF(2), so the low byte of a tempered word
        is the sum of four 8x8 bit matrices applied to its four bytes. GFNI
        applies one matrix to every byte of a 64-bit lane: two streams' words
        at a time are rearranged so that each 128-bit lane holds one byte
        position of one stream's sixteen words, each lane gets its position's
        matrix, and the four products of each word are added (exclusive or)
        into one byte.
    */
    struct Avx512Regeneration
    {
        static constexpr int width = 16;

        /** All lanes of words, and the four 64-bit words of a half. The
            zero-masking forms of the shifts, permutations and extractions are
            used with them because the plain ones start from an undefined
            register, which GCC takes for an uninitialised variable.
        */
        static constexpr __mmask16 allLanes = 0xffff;
        static constexpr __mmask8 allQwordsOfAHalf = 0xf;

        // Truth tables of the three operands, for naming three-input functions.
        static constexpr int a = 0xf0, b = 0xcc, c = 0xaa;
        static constexpr int aSelectsBOrC = (a & b) | (~a & c);
        static constexpr int aXorBXorC = a ^ b ^ c;

        /** Row i of the matrix for byte position k of a word is byte 7 - i of
            entry k: the low-byte bits that each of that position's bits flips
            in the tempered word.
        */
        static constexpr uint64_t temperingMatrices[4] = { 0x0902040891204489ull, 0x400020008801224cull,
                                                           0x4488102044891024ull, 0x2040800200001102ull };

        [[gnu::target ("avx512f")]] static __m512i load (const uint32_t* at) noexcept
        {
            return _mm512_loadu_si512 (at);
        }

        [[gnu::target ("avx512f")]] static __m512i twist (uint32_t* word, __m512i old, __m512i next, __m512i far) noexcept
        {
            const auto y = _mm512_ternarylogic_epi32 (_mm512_set1_epi32 ((int) upperBit), old, next, aSelectsBOrC);
            const auto oddRows = _mm512_set_epi32 ((int) twistMatrix, 0, (int) twistMatrix, 0, (int) twistMatrix, 0, (int) twistMatrix, 0,
                                                   (int) twistMatrix, 0, (int) twistMatrix, 0, (int) twistMatrix, 0, (int) twistMatrix, 0);
            const auto twisted = _mm512_ternarylogic_epi32 (far, _mm512_maskz_srli_epi32 (allLanes, y, 1),
                                                            _mm512_maskz_permutexvar_epi32 (allLanes, y, oddRows), aXorBXorC);
            _mm512_storeu_si512 (word, twisted);
            return twisted;
        }

        /** Byte positions `first` and `first + 1` of two registers of words,
            multiplied by their positions' matrices: 128-bit lanes 0 and 1 hold
            position `first` of a's and of b's sixteen words, lanes 2 and 3 the
            next position of each.
        */
        template <int first>
        [[gnu::target ("avx512f,avx512bw,avx512vbmi,gfni")]] static __m512i bytePairProducts (__m512i a, __m512i b) noexcept
        {
            // Byte p of word w of a is index 4w + p; of b, 64 + 4w + p.
            alignas (64) static constexpr auto indices = []
            {
                struct { uint8_t bytes[64]; } table {};

                for (int lane = 0; lane < 4; ++lane)
                    for (int w = 0; w < 16; ++w)
                        table.bytes[16 * lane + w] = static_cast<uint8_t> (64 * (lane % 2) + 4 * w + first + lane / 2);

                return table;
            }();

            const auto low = (int64_t) temperingMatrices[first], high = (int64_t) temperingMatrices[first + 1];
            const auto matrices = _mm512_set_epi64 (high, high, high, high, low, low, low, low);
            const auto bytes = _mm512_permutex2var_epi8 (a, _mm512_load_si512 (indices.bytes), b);
            return _mm512_gf2p8affine_epi64_epi8 (bytes, matrices, 0);
        }

        /** Lane j: the sums of positions 0 and 2 (j < 2) or 1 and 3 (j >= 2) of
            word register j % 2 of the pair.
        */
        [[gnu::target ("avx512f,avx512bw,avx512vbmi,gfni")]] static __m512i pairSums (__m512i a, __m512i b) noexcept
        {
            return _mm512_xor_si512 (bytePairProducts<0> (a, b), bytePairProducts<2> (a, b));
        }

        [[gnu::target ("avx512f,avx512bw,avx512vbmi,gfni")]] static void temper (__m512i t0, __m512i t1, __m512i t2, __m512i t3,
                                                                                uint8_t* const* out, int k) noexcept
        {
            // Each stream's two half sums lie in the lower and the upper half of
            // its pair's register: adding the halves leaves the four streams'
            // bytes in two 256-bit registers, where moving them out is cheaper.
            const auto addHalves = [] (__m512i pair) __attribute__ ((target ("avx512f")))
            {
                return _mm256_xor_si256 (_mm512_maskz_extracti64x4_epi64 (allQwordsOfAHalf, pair, 0),
                                         _mm512_maskz_extracti64x4_epi64 (allQwordsOfAHalf, pair, 1));
            };

            const auto streams01 = addHalves (pairSums (t0, t1)), streams23 = addHalves (pairSums (t2, t3));
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (out[0] + k), _mm256_castsi256_si128 (streams01));
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (out[1] + k), _mm256_extracti128_si256 (streams01, 1));
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (out[2] + k), _mm256_castsi256_si128 (streams23));
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (out[3] + k), _mm256_extracti128_si256 (streams23, 1));
        }

        [[gnu::target ("avx512f")]] static __m512i straddling (const uint32_t* row, int first) noexcept
        {
            const auto oldLanes = firstWrapped - first;
            const auto laneNumbers = _mm512_set_epi32 (15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
            const auto wrapped = _mm512_maskz_permutexvar_epi32 (allLanes, _mm512_sub_epi32 (laneNumbers, _mm512_set1_epi32 (oldLanes)),
                                                                 load (row));
            return _mm512_mask_blend_epi32 (static_cast<__mmask16> (allLanes << oldLanes), load (row + first + oldDistance), wrapped);
        }
    };

    /** The distant partners of places [k, k + width) of the stream before `row`,
        `offset` being 1 for stream 3 and 0 otherwise.
    */
    template <typename Kernel>
    [[gnu::always_inline]] inline auto partners (const uint32_t* row, int k, int offset) noexcept
    {
        const auto first = k + offset;

        if (first + Kernel::width <= firstWrapped)
            return Kernel::load (row + first + oldDistance);

        if (first >= firstWrapped)
            return Kernel::load (row + first + newDistance);

        return Kernel::straddling (row, first);
    }

    /** Regenerates places [k, k + width) of every stream (see regenerateState). */
    template <typename Kernel>
    [[gnu::always_inline]] inline void regenerateGroups (Streams& state, uint8_t* const* out, int k) noexcept
    {
        // Each stream's words of these places are read once, before any is
        // regenerated: they are their own stream's old words and the stream
        // before's following ones.
        const auto old0 = Kernel::load (state[0] + k), old1 = Kernel::load (state[1] + k);
        const auto old2 = Kernel::load (state[2] + k), old3 = Kernel::load (state[3] + k);
        const auto followingOfLast = Kernel::load (state[0] + k + 1);
        static_assert (numStreams == 4, "one line per stream");

        const auto new0 = Kernel::twist (state[0] + k, old0, old1, partners<Kernel> (state[1], k, 0));
        const auto new1 = Kernel::twist (state[1] + k, old1, old2, partners<Kernel> (state[2], k, 0));
        const auto new2 = Kernel::twist (state[2] + k, old2, old3, partners<Kernel> (state[3], k, 0));
        const auto new3 = Kernel::twist (state[3] + k, old3, followingOfLast, partners<Kernel> (state[0], k, 1));
        Kernel::temper (new0, new1, new2, new3, out, k);
    }

    /** Regenerates the state a register of places at a time, in every stream.

        Each word's following word is the same place's in the next stream, and
        stream 3's is stream 0's one place on; those are read first, because
        stream 0 of the same places is regenerated before stream 3. Every word
        read is either not yet regenerated (the following one, or a partner 99
        places on) or regenerated at least 56 places earlier (a partner that has
        wrapped round), so a register's lanes never depend on each other.

        The last register reaches past the 156 places into the streams' padding:
        the last word's following word is the new word 0, put there for it, and
        what the lanes beyond compute lands in padding that nothing reads.
    */
    template <typename Kernel>
    [[gnu::always_inline]] inline void regenerateState (Streams& state, OutputStreams& outputs) noexcept
    {
        // Fewer than maxRun outputs are left, all of them in the last leftoverWords
        // places of each stream; every stream moves back by a whole block.
        for (auto& stream : outputs)
            std::memcpy (stream, stream + streamWords, leftoverWords);

        uint8_t* const out[] = { outputs[0] + leftoverWords, outputs[1] + leftoverWords, outputs[2] + leftoverWords, outputs[3] + leftoverWords };

        for (int k = 0; k < streamWords; k += Kernel::width)
        {
            if (k + Kernel::width >= streamWords)
                state[0][streamWords] = state[0][0];

            regenerateGroups<Kernel> (state, out, k);
        }
    }

    void regenerateSse (Streams& state, OutputStreams& outputs) noexcept
    {
        regenerateState<SseRegeneration> (state, outputs);
    }

    [[gnu::target ("avx2"), gnu::flatten]] void regenerateAvx2 (Streams& state, OutputStreams& outputs) noexcept
    {
        regenerateState<Avx2Regeneration> (state, outputs);
    }

    // The wider kernels are flattened, because code for an instruction set can
    // only be inlined into a function built for it.
    [[gnu::target ("avx512f,avx512bw,avx512vbmi,gfni"), gnu::flatten]] void regenerateAvx512 (Streams& state, OutputStreams& outputs) noexcept
    {
        regenerateState<Avx512Regeneration> (state, outputs);
    }
}

//==============================================================================
MersenneTwisterBlock::MersenneTwisterBlock (uint32_t seedValue, Kernel kernel) noexcept
    : refill (kernel == Kernel::avx512 ? regenerateAvx512 : kernel == Kernel::avx2 ? regenerateAvx2 : regenerateSse)
{
    seed (seedValue);
}

void MersenneTwisterBlock::seed (uint32_t seedValue) noexcept
{
    auto previous = seedValue;
    state[0][0] = previous;

    for (uint32_t i = 1; i < (uint32_t) n; ++i)
    {
        previous = seedMultiplier * (previous ^ (previous >> 30)) + i;
        state[i % numStreams][i / numStreams] = previous;
    }

    position = endOfBlock;
}

bool MersenneTwisterBlock::isAvailable (Kernel kernel) noexcept
{
    switch (kernel)
    {
        case Kernel::sse:     return true;
        case Kernel::avx2:    return cpuCanRunAvx2();
        case Kernel::avx512:  return cpuCanRunAvx512();
    }

    return false;
}

MersenneTwisterBlock::Kernel MersenneTwisterBlock::fastestKernel() noexcept
{
    static const auto fastest = isAvailable (Kernel::avx512) ? Kernel::avx512
                              : isAvailable (Kernel::avx2) ? Kernel::avx2
                                                           : Kernel::sse;
    return fastest;
}
