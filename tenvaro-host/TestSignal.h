#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

//==============================================================================
/** The built-in stereo test signal, for renders on a machine with no audio files:
    ten seconds at 44.1 kHz of a 997 Hz tone on the left that fades from -6 to
    -120 dBFS, where dither matters most, a steady 440 Hz tone at -40 dBFS on the
    right, and a last second of digital silence on both.
*/
struct TestSignal
{
    static constexpr double sampleRate = 44100.0;
    static constexpr int numFrames = 441000;

    static juce::AudioBuffer<float> create();
};
