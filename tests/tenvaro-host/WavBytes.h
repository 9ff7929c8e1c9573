#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

//==============================================================================
/** The bytes of a small WAV file, built field by field, so a test can state a
    header that says anything, true or not.
*/
struct WavBytes
{
    WavBytes (uint16_t formatTag, uint16_t numChannels, uint32_t rate, uint16_t frameBytes, uint16_t bitsPerSample,
              std::vector<uint8_t> extension = {}, std::vector<uint8_t> sampleBytes = {},
              std::optional<uint32_t> dataSizeField = {}, std::optional<uint64_t> rf64Size = {})
        : tag (formatTag), channels (numChannels), sampleRate (rate), blockAlign (frameBytes), bits (bitsPerSample),
          fmtExtension (std::move (extension)), samples (std::move (sampleBytes)),
          dataSize (dataSizeField), rf64DataSize (rf64Size)
    {
    }

    uint16_t tag, channels;
    uint32_t sampleRate;
    uint16_t blockAlign, bits;

    /** What follows the 16 bytes of a plain fmt chunk (cbSize on). */
    std::vector<uint8_t> fmtExtension;

    std::vector<uint8_t> samples;

    /** The data chunk's size field; by default the size of `samples`. */
    std::optional<uint32_t> dataSize;

    /** Written as RF64, with this data size in its ds64 chunk. */
    std::optional<uint64_t> rf64DataSize;

    std::vector<uint8_t> build() const
    {
        std::vector<uint8_t> bytes;
        const auto tagOf = [&] (const char* name) { for (int i = 0; i < 4; ++i) bytes.push_back ((uint8_t) name[i]); };
        const auto u16 = [&] (uint32_t value) { for (int i = 0; i < 2; ++i) bytes.push_back ((uint8_t) (value >> (8 * i))); };
        const auto u32 = [&] (uint64_t value) { for (int i = 0; i < 4; ++i) bytes.push_back ((uint8_t) (value >> (8 * i))); };

        tagOf (rf64DataSize ? "RF64" : "RIFF");
        u32 (0);   // set below
        tagOf ("WAVE");

        if (rf64DataSize)
        {
            tagOf ("ds64");
            u32 (28);
            u32 (0xffffffffu); u32 (0);
            u32 (*rf64DataSize); u32 (*rf64DataSize >> 32);
            u32 (0); u32 (0); u32 (0);
        }

        tagOf ("fmt ");
        u32 (16 + fmtExtension.size());
        u16 (tag);
        u16 (channels);
        u32 (sampleRate);
        u32 (sampleRate * blockAlign);
        u16 (blockAlign);
        u16 (bits);
        bytes.insert (bytes.end(), fmtExtension.begin(), fmtExtension.end());

        tagOf ("data");
        u32 (rf64DataSize ? 0xffffffffu : dataSize.value_or ((uint32_t) samples.size()));
        bytes.insert (bytes.end(), samples.begin(), samples.end());

        const auto riffSize = rf64DataSize ? 0xffffffffu : (uint32_t) (bytes.size() - 8);
        std::memcpy (bytes.data() + 4, &riffSize, 4);
        return bytes;
    }

    /** A WAVE_FORMAT_EXTENSIBLE fmt: tag 0xfffe, and `innerTag` in the sub-format. */
    static std::vector<uint8_t> extensible (uint16_t validBits, uint16_t innerTag)
    {
        std::vector<uint8_t> bytes { 22, 0, (uint8_t) validBits, (uint8_t) (validBits >> 8), 3, 0, 0, 0,
                                     (uint8_t) innerTag, (uint8_t) (innerTag >> 8),
                                     0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71 };
        return bytes;
    }

    /** Float samples as the bytes a file holds. */
    template <typename FloatType>
    static std::vector<uint8_t> of (std::initializer_list<FloatType> values)
    {
        std::vector<uint8_t> bytes (values.size() * sizeof (FloatType));
        std::memcpy (bytes.data(), values.begin(), bytes.size());
        return bytes;
    }
};
