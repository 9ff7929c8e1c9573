#pragma once

#include "WavFileReader.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>
#include <optional>
#include <string>

//==============================================================================
/** Where a render's samples come from: a stereo WAV file or, with no file, the
    built-in test signal. Read front to back.
*/
class StereoSource
{
public:
    /** Opens `file`, or the test signal when there is none; on failure returns
        nothing and says why in `error`.
    */
    static std::unique_ptr<StereoSource> open (const std::optional<juce::File>& file, std::string& error);

    /** Reads the next `count` frames, or fewer where the samples end, into the
        start of `destination`. Returns the frames read, or -1 on a read error.
    */
    int read (juce::AudioBuffer<float>& destination, int count);

    double sampleRate = 0.0;

    /** The frames there are to read, as far as is known before reading: a file's
        header can promise more than the file holds, and a pipe only tells by
        running out. `promised` is what the header gives. Either is
        WavFileReader::unknownLength where the header does not say.
    */
    juce::int64 length = 0, promised = 0;

private:
    static std::unique_ptr<StereoSource> fail (const std::string& message, std::string& error);

    std::unique_ptr<WavFileReader> reader;
    juce::AudioBuffer<float> signal;
    int position = 0;
};
