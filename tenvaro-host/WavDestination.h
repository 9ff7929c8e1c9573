#pragma once

#include "OutputFile.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <vector>

//==============================================================================
/** A stereo WAV file being written: 32-bit float, or 16- or 24-bit integer.

    The header is written first, for the number of frames the render expects,
    so a device or a pipe receives a whole file; where the output can be
    rewritten, `finish` corrects it if fewer frames came. A file whose sizes do
    not fit the 32-bit fields of a RIFF header is written as RF64, whose ds64
    chunk holds them: the header has room for that chunk either way.

    Integer formats are rounded to the nearest step of the file's word length
    and clipped, which leaves the plug-in's requantised output exactly as it
    is (a converter that scales by 2^31 - 1 would move some exact 16-bit values
    by one step).
*/
class WavDestination
{
public:
    WavDestination (OutputFile& file, uint32_t sampleRate, int bitsPerSample, uint64_t expectedFrames);

    /** Writes the header. */
    bool begin();

    /** Appends the first `count` frames of `audio`. */
    bool write (const juce::AudioBuffer<float>& audio, int count);

    /** Makes the header match the frames written, where the file allows it. */
    bool finish();

    /** The header of a stereo file of `frames` frames. */
    static std::vector<uint8_t> header (uint32_t sampleRate, int bitsPerSample, uint64_t frames);

private:
    OutputFile& file;
    const uint32_t sampleRate;
    const int bits;
    const uint64_t expected;
    uint64_t written = 0;
    std::vector<int32_t> steps;
    std::vector<uint8_t> bytes;
};
