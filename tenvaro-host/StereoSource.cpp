/*
 * Supplies stereo frames in sequence from a WAV reader or from a test signal held in memory.
 * open() chooses between them and fills in the rate and lengths; read() then tells them apart by
 * whether a reader is set.
 */
#include "StereoSource.h"

#include "TestSignal.h"
#include "WavDestination.h"

std::unique_ptr<StereoSource> StereoSource::open (const std::optional<juce::File>& file, std::string& error)
{
    auto source = std::make_unique<StereoSource>();

    if (! file)
    {
        source->signal = TestSignal::create();
        source->sampleRate = TestSignal::sampleRate;
        source->length = source->promised = TestSignal::numFrames;
        return source;
    }

    const auto name = file->getFullPathName().toStdString();

    // Tested before existsAsFile(), which is false for a folder too and would have it reported as
    // missing.
    if (file->isDirectory())
        return fail ("cannot read " + name + ": it is a folder", error);

    if (! file->existsAsFile())
        return fail ("no such file: " + name, error);

    std::string reason;
    source->reader = WavFileReader::open (name, reason);

    // The reason is worded to follow the file's name, so the two are joined into one sentence.
    if (source->reader == nullptr)
        return fail (name + " " + reason, error);

    const auto& format = source->reader->format();

    if (format.channels != 2)
        return fail (name + " has " + std::to_string (format.channels) + " channel(s); the plug-in takes stereo", error);

    // The host hands the rate on as a 32-bit number and the output's header holds
    // it times eight bytes a frame: a rate past that would be wrapped, not played.
    if (format.sampleRate > WavDestination::maxSampleRate)
        return fail (name + " has a sample rate of " + std::to_string (format.sampleRate) + " Hz; render takes rates up to "
                         + std::to_string (WavDestination::maxSampleRate) + " Hz", error);

    source->sampleRate = format.sampleRate;
    source->length = source->reader->framesAvailable();
    source->promised = source->reader->framesInHeader();
    return source;
}

int StereoSource::read (juce::AudioBuffer<float>& destination, int count)
{
    if (reader != nullptr)
        return reader->read (destination.getArrayOfWritePointers(), count);

    // The last read is cut to what is left: with 100 frames remaining, a request for 512 returns
    // 100 and the next returns 0.
    count = juce::jmin (count, signal.getNumSamples() - position);

    for (int channel = 0; channel < 2; ++channel)
        destination.copyFrom (channel, 0, signal, channel, position, count);

    position += count;
    return count;
}

// Returns null so that open() can report and leave in one statement; its half-filled source is
// freed on the way out.
std::unique_ptr<StereoSource> StereoSource::fail (const std::string& message, std::string& error)
{
    error = message;
    return nullptr;
}
