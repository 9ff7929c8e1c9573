#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <optional>
#include <string>

//==============================================================================
/** Where a render's samples come from: a stereo WAV file or, with no file, the
    built-in test signal.
*/
class StereoSource
{
public:
    /** Opens `file`, or the test signal when there is none; on failure returns
        nothing and says why in `error`.
    */
    static std::unique_ptr<StereoSource> open (const std::optional<juce::File>& file, std::string& error);

    /** Reads `count` frames from `position` into the start of `destination`. */
    bool read (juce::AudioBuffer<float>& destination, juce::int64 position, int count);

    double sampleRate = 0.0;
    juce::int64 length = 0;

private:
    static std::unique_ptr<StereoSource> fail (const std::string& message, std::string& error);

    std::unique_ptr<juce::AudioFormatReader> reader;
    juce::AudioBuffer<float> signal;
};
