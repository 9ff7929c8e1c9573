#include "WavDestination.h"

#include <cmath>

WavDestination::WavDestination (const juce::File& file, double sampleRate, int bitsPerSample)
    : temporary (file), bits (bitsPerSample)
{
    std::unique_ptr<juce::OutputStream> stream (temporary.getFile().createOutputStream());

    if (stream != nullptr)
        writer.reset (juce::WavAudioFormat().createWriterFor (stream.get(), sampleRate, 2u, bits, {}, 0));

    if (writer != nullptr)
        stream.release();   // the writer owns it now
}

bool WavDestination::write (const juce::AudioBuffer<float>& audio, int count)
{
    if (bits == 32)
        return writer->writeFromAudioSampleBuffer (audio, 0, count);

    integers.resize ((size_t) count * 2);
    const int* channels[] = { integers.data(), integers.data() + count, nullptr };

    for (int channel = 0; channel < 2; ++channel)
        toLeftJustified (audio.getReadPointer (channel), integers.data() + channel * count, count);

    return writer->write (channels, count);
}

bool WavDestination::commit()
{
    writer.reset();
    return temporary.overwriteTargetFileWithTemporary();
}

/** Rounds to the file's word length, clipping, and places the result in the top
    bits of an int, which is what the writer takes.
*/
void WavDestination::toLeftJustified (const float* samples, int* destination, int count) const
{
    const auto scale = (double) (1 << (bits - 1));

    for (int i = 0; i < count; ++i)
    {
        const auto value = juce::jlimit (-scale, scale - 1.0, std::nearbyint ((double) samples[i] * scale));
        const auto steps = value == value ? (int32_t) value : 0;
        destination[i] = (int) ((uint32_t) steps << (32 - bits));
    }
}
