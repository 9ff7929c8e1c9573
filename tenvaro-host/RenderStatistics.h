#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

//==============================================================================
/** What a render's summary says of the file against its input: the peak of the
    file, the RMS of file minus input, and how many samples are NaN.

    Only samples that are numbers are measured: NaN in the file is left out of
    the peak, and a sample where the input or the file is NaN out of the error.
*/
class RenderStatistics
{
public:
    /** Adds the first `count` frames of both channels. */
    void add (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& file, int count);

    double peak() const noexcept                  { return largest; }
    double errorRms() const noexcept;

    juce::int64 frames() const noexcept           { return framesAdded; }
    juce::int64 nanInInput() const noexcept       { return inputNan; }
    juce::int64 nanInFile() const noexcept        { return fileNan; }

private:
    void addChannel (const float* in, const float* out, int count);

    double largest = 0.0, errorSquares = 0.0;
    juce::int64 framesAdded = 0, inputNan = 0, fileNan = 0, unmeasured = 0;
};
