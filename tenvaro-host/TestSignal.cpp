/*
 * Computes the same stereo buffer on each call, from constants alone.
 */
#include "TestSignal.h"

#include <cmath>

juce::AudioBuffer<float> TestSignal::create()
{
    constexpr int silentFrames = 44100;
    constexpr double startDb = -6.0, endDb = -120.0, rightDb = -40.0;
    const auto twoPi = 2.0 * juce::MathConstants<double>::pi;

    juce::AudioBuffer<float> buffer (2, numFrames);
    // The loop below never reaches the last 44100 frames, so their silence comes from here.
    buffer.clear();

    const auto toneFrames = numFrames - silentFrames;
    const auto rightGain = juce::Decibels::decibelsToGain (rightDb);

    for (int i = 0; i < toneFrames; ++i)
    {
        const auto t = i / sampleRate;
        const auto leftDb = startDb + (endDb - startDb) * i / toneFrames;
        // The -200 floor replaces JUCE's default of -100 dB, which would mute the fade's tail from
        // -100 dB down.
        buffer.setSample (0, i, (float) (juce::Decibels::decibelsToGain (leftDb, -200.0) * std::sin (twoPi * 997.0 * t)));
        buffer.setSample (1, i, (float) (rightGain * std::sin (twoPi * 440.0 * t)));
    }

    return buffer;
}
