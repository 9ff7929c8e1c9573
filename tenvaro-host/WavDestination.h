#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <vector>

//==============================================================================
/** A stereo WAV file being written: 32-bit float, or 16- or 24-bit integer.

    It is written through a temporary file beside the target, which replaces the
    target only once everything was written: a failed render never leaves a
    half-written file in place of an older one.

    Integer formats are converted here rather than by JUCE's writer, whose float
    conversion scales by 2^31 - 1 and so moves some exact 16-bit values by one
    step. Each sample is rounded to the nearest step of the file's word length,
    which leaves the plug-in's requantised output exactly as it is.
*/
class WavDestination
{
public:
    WavDestination (const juce::File& file, double sampleRate, int bitsPerSample);

    bool isOpen() const noexcept    { return writer != nullptr; }

    /** Appends the first `count` frames of `audio`. */
    bool write (const juce::AudioBuffer<float>& audio, int count);

    /** Finishes the file and puts it in place of the target. */
    bool commit();

private:
    void toLeftJustified (const float* samples, int* destination, int count) const;

    juce::TemporaryFile temporary;
    const int bits;
    std::unique_ptr<juce::AudioFormatWriter> writer;
    std::vector<int> integers;
};
