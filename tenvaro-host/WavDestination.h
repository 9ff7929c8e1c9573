#pragma once

#include "state/SafeFileWriter.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <optional>
#include <vector>

//==============================================================================
/** A stereo WAV file being written: 32-bit float, or 16- or 24-bit integer.

    The header is written first, for the number of frames the render expects,
    so a device or a pipe receives a whole file; where the output can be
    rewritten, `finish` corrects it if fewer frames came. A file whose sizes do
    not fit the 32-bit fields of a RIFF header is written as RF64, whose ds64
    chunk holds them: the header has room for that chunk either way. A length
    that is not known (a pipe whose header does not say) or that no header can
    hold gets the sizes of a streamed file, all ones.

    Each format has the header other tools expect of it: 16-bit the plain PCM
    fmt chunk, 24-bit the extensible one, float the float fmt chunk with the size
    of its (empty) extension and a fact chunk.

    Integer formats are rounded to the nearest step of the file's word length
    and clipped, which leaves the plug-in's requantised output exactly as it
    is (a converter that scales by 2^31 - 1 would move some exact 16-bit values
    by one step). `write` hands back the samples as the file holds them and
    counts those it clipped and those it rounded.
*/
class WavDestination
{
public:
    WavDestination (SafeFileWriter& file, uint32_t sampleRate, int bitsPerSample, std::optional<uint64_t> expectedFrames);

    /** Writes the header. */
    bool begin();

    /** Appends the first `count` frames of `audio`, and leaves in `audio` the
        values the file holds.
    */
    bool write (juce::AudioBuffer<float>& audio, int count);

    /** Makes the header match the frames written, where the file allows it. */
    bool finish();

    /** Samples that lay beyond the word's range and were clipped, and samples
        that were not on the word's grid and were rounded to it.
    */
    uint64_t clippedSamples() const noexcept     { return clipped; }
    uint64_t roundedSamples() const noexcept     { return rounded; }

    /** The header of a stereo file of `frames` frames, or of a streamed one. */
    static std::vector<uint8_t> header (uint32_t sampleRate, int bitsPerSample, std::optional<uint64_t> frames);

    /** The highest sample rate whose byte rate every format's header can hold. */
    static constexpr uint32_t maxSampleRate = 0xffffffffu / 8;

private:
    SafeFileWriter& file;
    const uint32_t sampleRate;
    const int bits;
    const std::optional<uint64_t> expected;
    uint64_t written = 0, clipped = 0, rounded = 0;
    std::vector<int32_t> steps;
    std::vector<uint8_t> bytes;
};
