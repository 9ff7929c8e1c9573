#include "WavDestination.h"

#include <cmath>
#include <cstring>

#if defined (__SSE4_1__)
 #include <smmintrin.h>
#endif

static_assert (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "WAV samples are written as they lie in memory");

namespace
{
    constexpr size_t headerSize = 80;

    struct HeaderWriter
    {
        std::vector<uint8_t>& bytes;

        void tag (const char* name)      { bytes.insert (bytes.end(), name, name + 4); }
        void u16 (uint32_t value)        { for (int i = 0; i < 2; ++i) bytes.push_back ((uint8_t) (value >> (8 * i))); }
        void u32 (uint32_t value)        { for (int i = 0; i < 4; ++i) bytes.push_back ((uint8_t) (value >> (8 * i))); }
        void u64 (uint64_t value)        { u32 ((uint32_t) value); u32 ((uint32_t) (value >> 32)); }
    };

    /** The step of a `bits`-bit word nearest to a sample, clipped to the word's
        range; NaN gives 0.
    */
    template <int bits>
    int32_t toStep (float sample) noexcept
    {
        constexpr auto scale = (float) (1 << (bits - 1));
        constexpr auto roundingOffset = 8388608.0f;   // 2^23: from here on floats are whole numbers

        auto value = sample * scale;   // exact: a power-of-two scale
        value = value == value ? value : 0.0f;
        value = value > -scale ? value : -scale;
        value = value < scale - 1.0f ? value : scale - 1.0f;

        // Adding 2^23 to a magnitude of at most 2^23 rounds it to the nearest whole
        // number, ties to even, as the processor rounds every sum.
        const auto magnitude = (std::fabs (value) + roundingOffset) - roundingOffset;
        return (int32_t) (value < 0.0f ? -magnitude : magnitude);
    }

    /** The steps of `count` samples; four at a time where the processor's vector
        instructions do each step of `toStep` exactly as it is written.
    */
    template <int bits>
    void toSteps (const float* samples, int32_t* steps, int count) noexcept
    {
        int i = 0;

       #if defined (__SSE4_1__)
        constexpr auto scale = (float) (1 << (bits - 1));
        const auto scales = _mm_set1_ps (scale), lowest = _mm_set1_ps (-scale), highest = _mm_set1_ps (scale - 1.0f);

        for (; i + 4 <= count; i += 4)
        {
            auto value = _mm_mul_ps (_mm_loadu_ps (samples + i), scales);
            value = _mm_and_ps (value, _mm_cmpord_ps (value, value));
            value = _mm_min_ps (_mm_max_ps (value, lowest), highest);
            // Converted in the processor's rounding mode, to nearest with ties to even.
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (steps + i), _mm_cvtps_epi32 (value));
        }
       #endif

        for (; i < count; ++i)
            steps[i] = toStep<bits> (samples[i]);
    }

    /** Converts in two passes: the steps of each channel, then the steps
        interleaved into little-endian words.
    */
    template <int bits>
    void interleaveSteps (const float* left, const float* right, std::vector<int32_t>& steps, uint8_t* destination, int count) noexcept
    {
        constexpr int bytesPerSample = bits / 8;
        steps.resize ((size_t) count * 2);
        auto* leftSteps = steps.data();
        auto* rightSteps = steps.data() + count;
        toSteps<bits> (left, leftSteps, count);
        toSteps<bits> (right, rightSteps, count);

        for (int i = 0; i < count; ++i)
        {
            const auto l = (uint32_t) leftSteps[i], r = (uint32_t) rightSteps[i];
            auto* frame = destination + 2 * bytesPerSample * i;

            if constexpr (bytesPerSample == 2)
            {
                const auto pair = (l & 0xffffu) | r << 16;
                std::memcpy (frame, &pair, 4);
            }
            else
            {
                for (int b = 0; b < bytesPerSample; ++b)
                {
                    frame[b] = (uint8_t) (l >> (8 * b));
                    frame[bytesPerSample + b] = (uint8_t) (r >> (8 * b));
                }
            }
        }
    }

    void interleaveFloats (const float* left, const float* right, uint8_t* destination, int count) noexcept
    {
        for (int i = 0; i < count; ++i)
        {
            std::memcpy (destination + 8 * i, left + i, 4);
            std::memcpy (destination + 8 * i + 4, right + i, 4);
        }
    }
}

//==============================================================================
WavDestination::WavDestination (OutputFile& output, uint32_t rate, int bitsPerSample, uint64_t expectedFrames)
    : file (output), sampleRate (rate), bits (bitsPerSample), expected (expectedFrames)
{
}

std::vector<uint8_t> WavDestination::header (uint32_t sampleRate, int bitsPerSample, uint64_t frames)
{
    const auto blockAlign = (uint32_t) (2 * bitsPerSample / 8);
    const auto dataSize = frames * blockAlign;
    const auto riffSize = headerSize - 8 + dataSize;   // stereo frames have an even size: no pad byte
    const auto isRf64 = riffSize > 0xffffffffu;

    std::vector<uint8_t> bytes;
    HeaderWriter out { bytes };

    out.tag (isRf64 ? "RF64" : "RIFF");
    out.u32 (isRf64 ? 0xffffffffu : (uint32_t) riffSize);
    out.tag ("WAVE");

    // Room for the 64-bit sizes, which readers skip as padding in a RIFF file.
    out.tag (isRf64 ? "ds64" : "JUNK");
    out.u32 (28);
    out.u64 (isRf64 ? riffSize : 0);
    out.u64 (isRf64 ? dataSize : 0);
    out.u64 (isRf64 ? frames : 0);
    out.u32 (0);

    out.tag ("fmt ");
    out.u32 (16);
    out.u16 (bitsPerSample == 32 ? 3 : 1);   // IEEE float or integer PCM
    out.u16 (2);
    out.u32 (sampleRate);
    out.u32 (sampleRate * blockAlign);
    out.u16 (blockAlign);
    out.u16 ((uint32_t) bitsPerSample);

    out.tag ("data");
    out.u32 (isRf64 ? 0xffffffffu : (uint32_t) dataSize);
    return bytes;
}

bool WavDestination::begin()
{
    const auto start = header (sampleRate, bits, expected);
    return file.write (start.data(), start.size());
}

bool WavDestination::write (const juce::AudioBuffer<float>& audio, int count)
{
    bytes.resize ((size_t) count * 2 * (size_t) bits / 8);
    const auto* left = audio.getReadPointer (0);
    const auto* right = audio.getReadPointer (1);

    switch (bits)
    {
        case 16: interleaveSteps<16> (left, right, steps, bytes.data(), count); break;
        case 24: interleaveSteps<24> (left, right, steps, bytes.data(), count); break;
        default: interleaveFloats (left, right, bytes.data(), count); break;
    }

    written += (uint64_t) count;
    return file.write (bytes.data(), bytes.size());
}

bool WavDestination::finish()
{
    if (written == expected || ! file.canRewrite())
        return true;

    const auto corrected = header (sampleRate, bits, written);
    return file.rewrite (0, corrected.data(), corrected.size());
}
