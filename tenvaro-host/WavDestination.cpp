#include "WavDestination.h"

#include <cmath>
#include <cstring>

#if defined (__SSE4_1__)
 #include <smmintrin.h>
#endif

static_assert (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "WAV samples are written as they lie in memory");

namespace
{
    constexpr uint32_t streamedSize = 0xffffffffu;

    struct HeaderWriter
    {
        std::vector<uint8_t>& bytes;

        void tag (const char* name)      { bytes.insert (bytes.end(), name, name + 4); }
        void u16 (uint32_t value)        { for (int i = 0; i < 2; ++i) bytes.push_back ((uint8_t) (value >> (8 * i))); }
        void u32 (uint32_t value)        { for (int i = 0; i < 4; ++i) bytes.push_back ((uint8_t) (value >> (8 * i))); }
        void u64 (uint64_t value)        { u32 ((uint32_t) value); u32 ((uint32_t) (value >> 32)); }
    };

    /** The chunks' sizes for a format, as SoX and other readers expect them:
        16-bit PCM keeps the plain fmt chunk, wider integer words take the
        extensible one, and float the fmt chunk with its (empty) extension's size
        and a fact chunk.
    */
    struct Layout
    {
        explicit Layout (int bitsPerSample)
            : isFloat (bitsPerSample == 32), extensible (bitsPerSample == 24),
              fmtSize (extensible ? 40u : isFloat ? 18u : 16u),
              size (12 + 36 + 8 + fmtSize + (isFloat ? 12u : 0u) + 8)
        {
        }

        const bool isFloat, extensible;
        const uint32_t fmtSize;
        const uint64_t size;
    };

    void writeFormat (HeaderWriter& out, const Layout& layout, uint32_t sampleRate, int bitsPerSample)
    {
        constexpr uint16_t formatPcm = 1, formatFloat = 3, formatExtensible = 0xfffe;
        const auto blockAlign = (uint32_t) (2 * bitsPerSample / 8);
        const auto formatTag = layout.isFloat ? formatFloat : formatPcm;

        out.tag ("fmt ");
        out.u32 (layout.fmtSize);
        out.u16 (layout.extensible ? formatExtensible : formatTag);
        out.u16 (2);
        out.u32 (sampleRate);
        out.u32 (sampleRate * blockAlign);
        out.u16 (blockAlign);
        out.u16 ((uint32_t) bitsPerSample);

        if (layout.isFloat)
            out.u16 (0);   // no extension

        if (! layout.extensible)
            return;

        out.u16 (22);                        // the extension's size
        out.u16 ((uint32_t) bitsPerSample);  // every bit of the word is valid
        out.u32 (3);                         // front left and front right
        // The sub-format GUID: the format tag, then the suffix all such GUIDs share.
        out.u16 (formatTag);
        const uint8_t suffix[] = { 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71 };
        out.bytes.insert (out.bytes.end(), std::begin (suffix), std::end (suffix));
    }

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

    /** What a word of the file tells of the samples it replaced. */
    struct Tally
    {
        uint64_t clipped = 0, rounded = 0;
    };

    /** Puts in place of each sample the value its step stands for, counting the
        samples that lay beyond the word's range (clipped) and the others that
        were not on its grid (rounded).
    */
    template <int bits>
    void takeSteps (float* samples, const int32_t* steps, int count, Tally& tally) noexcept
    {
        constexpr auto scale = (float) (1 << (bits - 1));
        constexpr auto stepSize = 1.0f / scale;
        int clipped = 0, rounded = 0;

        for (int i = 0; i < count; ++i)
        {
            const auto sample = samples[i], scaled = sample * scale;
            const auto value = (float) steps[i] * stepSize;
            // A tie half a step above the top rounds to the even step past it.
            const auto beyond = (scaled >= scale - 0.5f) | (scaled < -scale - 0.5f);
            clipped += beyond ? 1 : 0;
            rounded += (! beyond && value != sample) ? 1 : 0;
            samples[i] = value;
        }

        tally.clipped += (uint64_t) clipped;
        tally.rounded += (uint64_t) rounded;
    }

    /** Converts in two passes: the steps of each channel, then the steps
        interleaved into little-endian words; the samples become the words' values.
    */
    template <int bits>
    void interleaveSteps (float* left, float* right, std::vector<int32_t>& steps, uint8_t* destination, int count, Tally& tally) noexcept
    {
        constexpr int bytesPerSample = bits / 8;
        steps.resize ((size_t) count * 2);
        auto* leftSteps = steps.data();
        auto* rightSteps = steps.data() + count;
        toSteps<bits> (left, leftSteps, count);
        toSteps<bits> (right, rightSteps, count);
        takeSteps<bits> (left, leftSteps, count, tally);
        takeSteps<bits> (right, rightSteps, count, tally);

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
WavDestination::WavDestination (SafeFileWriter& output, uint32_t rate, int bitsPerSample, std::optional<uint64_t> expectedFrames)
    : file (output), sampleRate (rate), bits (bitsPerSample), expected (expectedFrames)
{
}

std::vector<uint8_t> WavDestination::header (uint32_t sampleRate, int bitsPerSample, std::optional<uint64_t> frames)
{
    const Layout layout (bitsPerSample);
    const auto blockAlign = (uint64_t) (2 * bitsPerSample / 8);

    // A length whose byte count no 64-bit size can hold is as good as unknown.
    if (frames && *frames > (UINT64_MAX - layout.size) / blockAlign)
        frames.reset();

    const auto frameCount = frames.value_or (0);
    const auto dataSize = frameCount * blockAlign;
    const auto riffSize = layout.size - 8 + dataSize;   // stereo frames have an even size: no pad byte
    const auto isRf64 = frames && riffSize > 0xffffffffu;
    const auto fits32 = frames && ! isRf64;

    std::vector<uint8_t> bytes;
    HeaderWriter out { bytes };

    out.tag (isRf64 ? "RF64" : "RIFF");
    out.u32 (fits32 ? (uint32_t) riffSize : streamedSize);
    out.tag ("WAVE");

    // Room for the 64-bit sizes, which readers skip as padding in a RIFF file.
    out.tag (isRf64 ? "ds64" : "JUNK");
    out.u32 (28);
    out.u64 (isRf64 ? riffSize : 0);
    out.u64 (isRf64 ? dataSize : 0);
    out.u64 (isRf64 ? frameCount : 0);
    out.u32 (0);

    writeFormat (out, layout, sampleRate, bitsPerSample);

    if (layout.isFloat)
    {
        out.tag ("fact");
        out.u32 (4);
        out.u32 (fits32 ? (uint32_t) frameCount : streamedSize);
    }

    out.tag ("data");
    out.u32 (fits32 ? (uint32_t) dataSize : streamedSize);
    return bytes;
}

bool WavDestination::begin()
{
    const auto start = header (sampleRate, bits, expected);
    return file.write (start.data(), start.size());
}

bool WavDestination::write (juce::AudioBuffer<float>& audio, int count)
{
    bytes.resize ((size_t) count * 2 * (size_t) bits / 8);
    auto* left = audio.getWritePointer (0);
    auto* right = audio.getWritePointer (1);
    Tally tally;

    switch (bits)
    {
        case 16: interleaveSteps<16> (left, right, steps, bytes.data(), count, tally); break;
        case 24: interleaveSteps<24> (left, right, steps, bytes.data(), count, tally); break;
        default: interleaveFloats (left, right, bytes.data(), count); break;
    }

    clipped += tally.clipped;
    rounded += tally.rounded;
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
