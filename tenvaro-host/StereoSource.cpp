#include "StereoSource.h"

#include "TestSignal.h"

std::unique_ptr<StereoSource> StereoSource::open (const std::optional<juce::File>& file, std::string& error)
{
    auto source = std::make_unique<StereoSource>();

    if (! file)
    {
        source->signal = TestSignal::create();
        source->sampleRate = TestSignal::sampleRate;
        source->length = TestSignal::numFrames;
        return source;
    }

    const auto name = file->getFullPathName().toStdString();

    if (! file->existsAsFile())
        return fail ("no such file: " + name, error);

    auto stream = file->createInputStream();

    if (stream == nullptr)
        return fail ("cannot read " + name, error);

    source->reader.reset (juce::WavAudioFormat().createReaderFor (stream.release(), true));

    if (source->reader == nullptr)
        return fail (name + " is not a WAV file", error);

    if (source->reader->numChannels != 2)
        return fail (name + " has " + std::to_string (source->reader->numChannels) + " channel(s); the plug-in takes stereo", error);

    source->sampleRate = source->reader->sampleRate;
    source->length = source->reader->lengthInSamples;
    return source;
}

bool StereoSource::read (juce::AudioBuffer<float>& destination, juce::int64 position, int count)
{
    if (reader != nullptr)
        return reader->read (&destination, 0, count, position, true, true);

    for (int channel = 0; channel < 2; ++channel)
        destination.copyFrom (channel, 0, signal, channel, (int) position, count);

    return true;
}

std::unique_ptr<StereoSource> StereoSource::fail (const std::string& message, std::string& error)
{
    error = message;
    return nullptr;
}
