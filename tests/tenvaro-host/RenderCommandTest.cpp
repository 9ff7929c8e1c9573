/*
 * Checks the render command both inside the test process, with its messages and summary caught as
 * strings, and as the built executable where signals, standard streams, concurrent runs or a
 * file-size limit matter. A typical test makes a scratch folder, writes an input with writeWav, or
 * with WavBytes where header fields must be exact, renders it and reads the file back. Expected
 * samples come from the input, a reference engine or a second render with the same seed, which
 * makes results comparable bit for bit. Tests of failing renders also check that an earlier output
 * survives.
 */
#include "CommandTestSupport.h"
#include "RenderCommand.h"
#include "ReferenceDither.h"
#include "TemporaryHome.h"
#include "TestSignal.h"
#include "WavDestination.h"
#include "WaitUntil.h"
#include "WavBytes.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
    // Status 2 means that parsing failed and nothing was rendered; other statuses come from the
    // command's own run.
    CommandResult render (const std::vector<std::string>& args)
    {
        return runCommand<RenderCommand> (args);
    }

    // Returns the samples as floats and puts the file's word length into `bits`. A file that is no
    // WAV gives an empty buffer and leaves `bits` as it was, so callers start it at 0 or compare
    // the sample count.
    juce::AudioBuffer<float> readWav (const juce::File& file, int& bits)
    {
        // The reader takes over the stream released to it; the flag makes the format delete the
        // stream when it cannot make a reader.
        std::unique_ptr<juce::AudioFormatReader> reader (juce::WavAudioFormat().createReaderFor (file.createInputStream().release(), true));

        if (reader == nullptr)
            return {};

        bits = (int) reader->bitsPerSample;
        juce::AudioBuffer<float> audio ((int) reader->numChannels, (int) reader->lengthInSamples);
        // Start positions are 0 on both sides, and the two flags ask for the left and the right
        // channel.
        reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
        return audio;
    }

    // Writes 32-bit words. The file is complete only on return, when the writer's destructor has
    // finished the header and closed the stream.
    void writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate = 48000.0)
    {
        // A JUCE output stream opens an existing file at its end, so without this a second call
        // would append to the old file.
        file.deleteFile();
        std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
            file.createOutputStream().release(), sampleRate, (unsigned) audio.getNumChannels(), 32, {}, 0));
        // A failed ASSERT leaves this helper but not the test that called it, which goes on
        // without the input file.
        ASSERT_NE (writer, nullptr);
        writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    }

    //==============================================================================
    TEST (RenderCommand, RejectsBadCommandLinesWithAClearMessage)
    {
        // `message` is the full text, since it is compared for equality.
        struct Case { std::vector<std::string> args; const char* message; };
        // The numbers sit just outside their ranges: 0 and 65537 for a block of 1 to 65536, and
        // 4294967296, which is 2^32, for a seed that ends at 2^32 - 1. "12x" catches a parser that
        // stops at the first character that is no digit. "-" and "/dev/stdin" count as the same
        // source, so a pair of them is refused as well.
        const Case cases[] =
        {
            { {},                                        "render needs --out FILE" },
            { { "--out" },                               "option --out needs a value" },
            { { "--out", "a.wav", "--frob" },            "unknown option --frob" },
            { { "--out", "a.wav", "stray" },             "unexpected argument stray" },
            { { "--out", "a.wav", "--dither", "rect" },  "--dither takes off|tpdf|hp-tpdf, not rect" },
            { { "--out", "a.wav", "--shaping", "4" },    "--shaping takes off|1|2|3, not 4" },
            { { "--out", "a.wav", "--bits", "24" },      "--bits takes off|16|20, not 24" },
            { { "--out", "a.wav", "--block", "0" },      "--block takes a whole number from 1 to 65536, not 0" },
            { { "--out", "a.wav", "--block", "65537" },  "--block takes a whole number from 1 to 65536, not 65537" },
            { { "--out", "a.wav", "--block", "12x" },    "--block takes a whole number from 1 to 65536, not 12x" },
            { { "--out", "a.wav", "--seed", "4294967296" }, "--seed takes a whole number from 0 to 4294967295, not 4294967296" },
            { { "--out", "a.wav", "--format", "mp3" },   "--format takes float|pcm16|pcm24, not mp3" },
            { { "--out", "a.wav", "--dither", "tpdf", "--dither", "off" }, "option --dither is given more than once" },
            { { "--out", "a.wav", "--bypass", "--bypass" }, "option --bypass is given more than once" },
            { { "--out", "a.wav", "--in", "-", "--state-in", "-" },
              "--in and --state-in both name standard input, which can be read only once" },
            { { "--out", "a.wav", "--state-in", "/dev/stdin", "--load", "-" },
              "--state-in and --load both name standard input, which can be read only once" },
        };

        for (const auto& c : cases)
        {
            std::string error;
            // Calls the parser alone, so no case gets as far as opening a.wav.
            EXPECT_FALSE (RenderCommand::parse (c.args, error).has_value()) << c.message;
            EXPECT_EQ (error, c.message);
        }
    }

    // A file that cannot be read gives an empty block, and two such blocks are equal. Check that
    // the renders succeeded before comparing their files this way.
    juce::MemoryBlock contentsOf (const juce::File& file)
    {
        juce::MemoryBlock data;
        file.loadFileAsData (data);
        return data;
    }

    // Replaces the file with exactly the bytes that WavBytes builds, including headers that JUCE's
    // own writer would not produce.
    void writeBytes (const juce::File& file, const WavBytes& wav)
    {
        const auto bytes = wav.build();
        file.replaceWithData (bytes.data(), bytes.size());
    }

    // Renders a series of unusable inputs to one output path that already holds a file. Each must
    // end with status 1 and one exact line of error text, and after all of them the earlier file
    // must still be there.
    TEST (RenderCommand, BadInputFilesFailWithAMessageAndLeaveAnEarlierOutputAlone)
    {
        Folder folder;
        const auto output = folder["out.wav"];
        output.replaceWithText ("an earlier render");

        folder["text.wav"].replaceWithText ("not audio at all");
        folder["folder.wav"].createDirectory();
        juce::AudioBuffer<float> mono (1, 100);
        mono.clear();
        writeWav (folder["mono.wav"], mono);

        // Encodings the reader does not decode, each named rather than read as noise.
        struct Encoding { const char* name; WavBytes wav; const char* says; };
        // The numbers after the name are the format tag, channels, sample rate, bytes per frame
        // and bits per sample. Word sizes follow from bytes per frame and channels: 6 bytes over 2
        // channels are 3-byte words, too wide for 12-bit samples, and 10 bytes over 2 channels are
        // 5-byte words.
        const Encoding encodings[] =
        {
            { "alaw.wav",      { 6, 2, 8000, 2, 8 },      "A-law" },
            { "adpcm.wav",     { 2, 2, 44100, 2048, 4 },  "Microsoft ADPCM" },
            { "mp3.wav",       { 0x55, 2, 44100, 1, 0 },  "MPEG Layer 3" },
            { "unknown.wav",   { 0x1234, 2, 44100, 4, 16 }, "format 0x1234" },
            { "pcm12in3.wav",  { 1, 2, 44100, 6, 12 },    "12-bit PCM in 3-byte" },
            { "pcm40.wav",     { 1, 2, 44100, 10, 40 },   "40-bit PCM in 5-byte" },
            { "half.wav",      { 3, 2, 44100, 4, 16 },    "16-bit float in 2-byte" },
            { "ambisonic.wav", { 0xfffe, 2, 44100, 8, 32, { 22, 0, 32, 0, 3, 0, 0, 0, 3, 0, 0, 0, 0x21, 0x07, 0xd3, 0x11, 0x86, 0x44, 0xc8, 0xc1, 0xca, 0x00, 0x00, 0x00 } },
                                                          "an unknown kind of" },
        };

        const auto path = [&] (const char* name) { return folder[name].getFullPathName().toStdString(); };

        struct Case { std::string input, message; };
        // Holds paths and messages only. The files for fast.wav and still.wav are written after it
        // and the encodings are appended later, all before the loop that renders them.
        std::vector<Case> cases
        {
            { path ("missing.wav"), "no such file: " + path ("missing.wav") },
            { path ("folder.wav"),  "cannot read " + path ("folder.wav") + ": it is a folder" },
            { path ("text.wav"),    path ("text.wav") + " is not a WAV file" },
            { path ("mono.wav"),    path ("mono.wav") + " has 1 channel(s); the plug-in takes stereo" },
            { path ("fast.wav"),    path ("fast.wav") + " has a sample rate of 4294967295 Hz; render takes rates up to 536870911 Hz" },
            { path ("still.wav"),   path ("still.wav") + " has a sample rate of 0 Hz" },
        };

        // The rate limit in the expected message fits this frame size: 536870911 Hz at 8 bytes a
        // frame is 4294967288 bytes per second, the last such product that fits a 32-bit header
        // field.
        writeBytes (folder["fast.wav"], { 3, 2, 0xffffffffu, 8, 32, {}, WavBytes::of<float> ({ 0.5f, -0.5f }) });
        writeBytes (folder["still.wav"], { 3, 2, 0, 8, 32, {}, WavBytes::of<float> ({ 0.5f, -0.5f }) });

        for (const auto& encoding : encodings)
        {
            writeBytes (folder[encoding.name], encoding.wav);
            // The encodings share one sentence and differ in the words for what the file holds, so
            // the message is put together here.
            cases.push_back ({ path (encoding.name), path (encoding.name) + " holds " + encoding.says
                                                        + " samples; render reads integer PCM of 8 to 32 bits and 32- or 64-bit float" });
        }

        for (const auto& c : cases)
        {
            const auto result = render ({ "--in", c.input, "--out", output.getFullPathName().toStdString() });
            EXPECT_EQ (result.status, 1);
            EXPECT_EQ (result.err, "tenvaro-host: " + c.message + "\n");
        }

        // Read after the whole loop, so a single case that touched the output is enough to fail.
        EXPECT_EQ (output.loadFileAsString(), "an earlier render");

        // An output in a folder that does not exist, with the built-in signal as input, so the
        // output path is the only thing that can fail.
        const auto unwritable = render ({ "--out", folder["no/such/folder/out.wav"].getFullPathName().toStdString() });
        EXPECT_EQ (unwritable.status, 1);
    }

    TEST (RenderCommand, EveryEncodingItAcceptsDecodesToTheSameSamples)
    {
        // Two frames of each: the extremes of the word, and the smallest steps.
        constexpr auto two = [] (int power) { return std::ldexp (1.0f, power); };

        // `expected` is interleaved like the file: left and right of the first frame, then left
        // and right of the second.
        struct Case { const char* name; WavBytes wav; std::vector<float> expected; };
        // Samples narrower than their word sit at its top end, so 12 bits in 2 bytes have a
        // smallest step of 2^-11 and not 2^-15. 8-bit WAV is unsigned with 128 as its zero, unlike
        // the wider words. The RF64 case gives its data size as 16 bytes, which is 2 frames of 8.
        const Case cases[] =
        {
            { "8-bit, offset binary", { 1, 2, 44100, 2, 8, {}, { 0x00, 0xff, 0x80, 0x81 } },
              { -1.0f, 127 * two (-7), 0.0f, two (-7) } },
            { "12 bits in 2 bytes",   { 1, 2, 44100, 4, 12, {}, { 0x10, 0x00, 0xf0, 0xff, 0x00, 0x80, 0xf0, 0x7f } },
              { two (-11), -two (-11), -1.0f, 1.0f - two (-11) } },
            { "16-bit",               { 1, 2, 44100, 4, 16, {}, { 0x01, 0x00, 0xff, 0xff, 0x00, 0x80, 0xff, 0x7f } },
              { two (-15), -two (-15), -1.0f, 1.0f - two (-15) } },
            { "20 bits in 3 bytes",   { 1, 2, 44100, 6, 20, {}, { 0x10, 0x00, 0x00, 0xf0, 0xff, 0xff, 0x00, 0x00, 0x80, 0xf0, 0xff, 0x7f } },
              { two (-19), -two (-19), -1.0f, 1.0f - two (-19) } },
            { "24-bit",               { 1, 2, 44100, 6, 24, {}, { 0x01, 0x00, 0x00, 0xff, 0xff, 0xff, 0x00, 0x00, 0x80, 0xff, 0xff, 0x7f } },
              { two (-23), -two (-23), -1.0f, 1.0f - two (-23) } },
            { "24-bit, extensible",   { 0xfffe, 2, 44100, 6, 24, WavBytes::extensible (24, 1), { 0x01, 0x00, 0x00, 0xff, 0xff, 0xff, 0x00, 0x00, 0x80, 0xff, 0xff, 0x7f } },
              { two (-23), -two (-23), -1.0f, 1.0f - two (-23) } },
            { "32-bit",               { 1, 2, 44100, 8, 32, {}, { 0x00, 0x01, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0x00, 0x00, 0x00, 0x80, 0xff, 0xff, 0xff, 0x7f } },
              { two (-23), -two (-23), -1.0f, 1.0f } },   // 2^31 - 1 rounds to 2^31 as a float
            { "32-bit float",         { 3, 2, 44100, 8, 32, {}, WavBytes::of<float> ({ 0.5f, -0.25f, 1.5f, 1e-30f }) },
              { 0.5f, -0.25f, 1.5f, 1e-30f } },
            { "64-bit float",         { 3, 2, 44100, 16, 64, {}, WavBytes::of<double> ({ 0.5, -0.25, 0.1, 3.0 }) },
              { 0.5f, -0.25f, 0.1f, 3.0f } },
            { "32-bit float, RF64",   { 3, 2, 44100, 8, 32, {}, WavBytes::of<float> ({ 0.5f, -0.25f, 0.125f, -1.0f }), {}, 16 },
              { 0.5f, -0.25f, 0.125f, -1.0f } },
        };

        Folder folder;

        for (const auto& c : cases)
        {
            writeBytes (folder["in.wav"], c.wav);
            // Bypassed, the plug-in passes the samples through untouched.
            const auto result = render ({ "--in", folder["in.wav"].getFullPathName().toStdString(), "--out", folder["out.wav"].getFullPathName().toStdString(), "--bypass" });
            ASSERT_EQ (result.status, 0) << c.name << ": " << result.err;
            EXPECT_EQ (result.err, "") << c.name;
            // Two frames for each case, so this also catches a wrong division of the data by the
            // frame size.
            EXPECT_NE (result.out.find ("frames: 2 at 44100 Hz"), std::string::npos) << c.name << ": " << result.out;

            int bits = 0;
            const auto audio = readWav (folder["out.wav"], bits);
            // Ends the test before the loop below could read past a shorter buffer.
            ASSERT_EQ (audio.getNumSamples(), 2) << c.name;

            for (int frame = 0; frame < 2; ++frame)
                for (int channel = 0; channel < 2; ++channel)
                    EXPECT_EQ (audio.getSample (channel, frame), c.expected[(size_t) (2 * frame + channel)]) << c.name << " frame " << frame << " channel " << channel;
        }
    }

    // Reads a 32-bit header field as the machine stores it, which fits WAV's little-endian fields
    // on a little-endian machine. memcpy is used because the offset need not be aligned. The
    // caller makes sure that 4 bytes follow the offset.
    uint32_t fieldAt (const juce::MemoryBlock& bytes, size_t offset)
    {
        uint32_t value = 0;
        std::memcpy (&value, static_cast<const char*> (bytes.getData()) + offset, 4);
        return value;
    }

    // Headers that promise more than the file holds. The render succeeds with the whole frames
    // that are there, says so in one line, and writes an output whose own header is right.
    TEST (RenderCommand, InputsShorterThanTheirHeaderRenderWhatTheyHoldAndSaySo)
    {
        Folder folder;
        // Builds `count` stereo float frames of 8 bytes, filled with one repeated byte; the sample
        // values do not matter to this test.
        const auto frames = [] (int count) { return std::vector<uint8_t> ((size_t) count * 8, 0x3e); };
        auto withStrayBytes = frames (10);
        // Three bytes of an eleventh frame. They make 83 bytes in all, of which 10 frames or 80
        // bytes can be used.
        withStrayBytes.insert (withStrayBytes.end(), { 1, 2, 3 });

        struct Case { const char* name; WavBytes wav; int held; juce::int64 promised; };
        // `promised` is the claimed data size divided by 8 bytes a frame: 800 gives 100,
        // 0xfffffff8 gives 536870911 and 2^40 gives 137438953472.
        const Case cases[] =
        {
            { "cut off mid-frame", { 3, 2, 44100, 8, 32, {}, withStrayBytes, 800 },          10, 100 },
            { "claims 4 GB",       { 3, 2, 44100, 8, 32, {}, frames (3), 0xfffffff8u },      3, 536870911 },
            { "RF64 claims 1 TB",  { 3, 2, 44100, 8, 32, {}, frames (2), {}, 1ull << 40 },   2, 137438953472 },
        };

        for (const auto& c : cases)
        {
            writeBytes (folder["in.wav"], c.wav);
            const auto input = folder["in.wav"].getFullPathName().toStdString();
            // The plug-in's 16 bits match the file's 16, so no message about rounding without
            // dither joins the one that is compared below.
            const auto result = render ({ "--in", input, "--out", folder["out.wav"].getFullPathName().toStdString(), "--format", "pcm16", "--bits", "16" });
            ASSERT_EQ (result.status, 0) << c.name << ": " << result.err;
            EXPECT_EQ (result.err, "tenvaro-host: " + input + " ends after " + std::to_string (c.held) + " of the "
                                     + std::to_string (c.promised) + " frames its header gives; those were rendered\n") << c.name;

            // The output's header states exactly what follows it.
            const auto written = contentsOf (folder["out.wav"]);
            // A 16-bit output has 80 header bytes and 4 bytes a frame, so 10 frames make 120
            // bytes. The field at 4 leaves out the 8 bytes up to its own end and must then read
            // 112; the one at 76 is the data size, 40.
            EXPECT_EQ (written.getSize(), 80u + 4u * (size_t) c.held) << c.name;
            EXPECT_EQ (fieldAt (written, 4), written.getSize() - 8) << c.name;
            EXPECT_EQ (fieldAt (written, 76), 4u * (uint32_t) c.held) << c.name;

            int bits = 0;
            EXPECT_EQ (readWav (folder["out.wav"], bits).getNumSamples(), c.held) << c.name;
        }
    }

    TEST (RenderCommand, AHeaderTooLargeForRiffBecomesRf64)
    {
        // Sizes of a 16-bit stereo file: 4 bytes a frame, and 72 header bytes after
        // the RIFF size field.
        constexpr uint64_t largestRiffFrames = (0xffffffffull - 72) / 4;

        // `riffField` is expected at offset 4 and `dataField` at offset 76 of the 80-byte header.
        struct Case { uint64_t frames; const char* form; uint32_t riffField, dataField; };
        // The largest count is (4294967295 - 72) / 4 = 1073741805 frames. Its RIFF size is
        // 4294967292; one frame more would make 4294967296, which no longer fits 32 bits, so the
        // form changes. With 2^62 frames, 4 bytes each come to 2^64, which would wrap to 0 in 64
        // bits.
        const Case cases[] =
        {
            { 0,                     "RIFF", 72,                                  0 },
            { largestRiffFrames,     "RIFF", (uint32_t) (72 + 4 * largestRiffFrames), (uint32_t) (4 * largestRiffFrames) },
            { largestRiffFrames + 1, "RF64", 0xffffffffu,                         0xffffffffu },
            // More bytes than 64 bits count (a pipe's ds64 may say anything): a
            // streamed file's sizes, never a wrapped count.
            { 1ull << 62,            "RIFF", 0xffffffffu,                         0xffffffffu },
        };

        for (const auto& c : cases)
        {
            const auto header = WavDestination::header (44100, 16, c.frames);
            juce::MemoryBlock bytes (header.data(), header.size());
            ASSERT_EQ (header.size(), 80u);
            EXPECT_EQ (std::string (header.begin(), header.begin() + 4), c.form);
            EXPECT_EQ (fieldAt (bytes, 4), c.riffField) << c.frames;
            EXPECT_EQ (fieldAt (bytes, 76), c.dataField) << c.frames;

            // The 64-bit sizes in ds64: RIFF size, data size, frames.
            const auto isRf64 = std::string (c.form) == "RF64";

            // A header with unknown sizes is checked no further: the ds64 expectations below are
            // for known sizes.
            if (! isRf64 && c.riffField == 0xffffffffu)
                continue;

            // Three 64-bit values follow the chunk's name at 12 and its length at 16, so they
            // start at offset 20.
            uint64_t sizes[3];
            std::memcpy (sizes, header.data() + 20, sizeof (sizes));
            // A plain RIFF file keeps the same space as a JUNK chunk with zeros in these fields,
            // so both forms have a header of 80 bytes and the sample data starts at the same
            // place.
            EXPECT_EQ (std::string (header.begin() + 12, header.begin() + 16), isRf64 ? "ds64" : "JUNK");
            EXPECT_EQ (sizes[0], isRf64 ? 72 + 4 * c.frames : 0);
            EXPECT_EQ (sizes[1], isRf64 ? 4 * c.frames : 0);
            EXPECT_EQ (sizes[2], isRf64 ? c.frames : 0);
        }
    }

    // Computes the expected output with the reference engine, one frame at a time, and demands the
    // same floats from the command for blocks of 64, 4096 and 1. State that was lost or restarted
    // at a block's edge would show up as a difference.
    TEST (RenderCommand, BuiltInSignalRendersExactlyAsTheEngineComputesWhateverTheBlockSize)
    {
        Folder folder;
        auto expected = TestSignal::create();
        // Stands for the options used below: seed 77, tpdf, shaping 2 and 16 bits. Choices are
        // given by their place in the option's list, where off is 0.
        ReferenceDither reference (77, 1, 2, 1);

        // Works in place: `expected` starts as the input signal and ends as the wanted output.
        for (int i = 0; i < expected.getNumSamples(); ++i)
            reference.processFrame (expected.getWritePointer (0)[i], expected.getWritePointer (1)[i]);

        for (const char* block : { "64", "4096", "1" })
        {
            const auto output = folder["out.wav"];
            // No --in, so the command renders its built-in signal. Format float is named because
            // 16 bits would otherwise choose a pcm16 file.
            const auto result = render ({ "--out", output.getFullPathName().toStdString(), "--dither", "tpdf",
                                          "--shaping", "2", "--bits", "16", "--seed", "77", "--block", block, "--format", "float" });
            ASSERT_EQ (result.status, 0) << result.err;

            int bits = 0;
            const auto actual = readWav (output, bits);
            EXPECT_EQ (bits, 32);
            // Guards the sample loops, which run over the length of `actual`: a file cut short
            // would otherwise pass with fewer comparisons.
            ASSERT_EQ (actual.getNumSamples(), TestSignal::numFrames);

            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < actual.getNumSamples(); ++i)
                    ASSERT_EQ (actual.getSample (channel, i), expected.getSample (channel, i)) << "block " << block << " frame " << i;
        }
    }

    /** A short stereo input: a loud and a quiet sine, off the 24-bit grid. */
    juce::AudioBuffer<float> shortInput (int frames)
    {
        // The quiet channel peaks at 0.0007, about 23 steps of a 16-bit word, where dither and
        // shaping matter most. The loud one stays at 0.9, so requantising it does not reach full
        // scale.
        juce::AudioBuffer<float> input (2, frames);

        for (int i = 0; i < frames; ++i)
        {
            input.setSample (0, i, (float) (0.9 * std::sin (i * 0.013)));
            input.setSample (1, i, (float) (0.0007 * std::sin (i * 0.0041 + 1.0)));
        }

        return input;
    }

    /** Through the module, a host's block of any size ends as the processor in
        this process would have it: every setting, to the bit.
    */
    TEST (RenderCommand, ThroughTheModuleEveryRenderMatchesTheProcessorInThisProcess)
    {
        // Runs 3 dithers, 4 shapings, 3 word lengths and 3 block sizes: 108 combinations, each
        // rendered once through the module and once with --direct. 2500 frames divide evenly by
        // neither 37 nor 512, so those renders also end in a partial block.
        Folder folder;
        writeWav (folder["in.wav"], shortInput (2500));
        const auto path = [&] (const char* name) { return folder[name].getFullPathName().toStdString(); };

        for (const char* dither : { "off", "tpdf", "hp-tpdf" })
            for (const char* shaping : { "off", "1", "2", "3" })
                for (const char* bits : { "off", "16", "20" })
                    for (const char* block : { "1", "37", "512" })
                    {
                        const std::vector<std::string> options { "--in", path ("in.wav"), "--dither", dither, "--shaping", shaping,
                                                                 "--bits", bits, "--block", block, "--seed", "4242" };
                        // Both command lines start as copies of the same options, so they differ
                        // only in the output file and --direct.
                        auto throughModule = options, direct = options;
                        throughModule.insert (throughModule.end(), { "--out", path ("module.wav") });
                        direct.insert (direct.end(), { "--out", path ("direct.wav"), "--direct" });

                        const auto moduleResult = render (throughModule), directResult = render (direct);
                        // Both statuses are required first: a failed render would leave the file
                        // of the previous combination to be compared.
                        ASSERT_EQ (moduleResult.status, 0) << moduleResult.err;
                        ASSERT_EQ (directResult.status, 0) << directResult.err;
                        // Compares whole files, so the header and the chosen word length must
                        // agree as well as the samples.
                        EXPECT_EQ (contentsOf (folder["module.wav"]), contentsOf (folder["direct.wav"]))
                            << dither << " " << shaping << " " << bits << " block " << block;
                    }
    }

    // Two renders of one input through the module: with everything off the samples must come back
    // unchanged, and with 16 bits they must be whole steps of 1/32768.
    TEST (RenderCommand, ThroughTheModuleAllOffPassesTheInputAndSixteenBitsLandOnTheirGrid)
    {
        Folder folder;
        auto input = shortInput (4000);

        // Samples on the 24-bit grid, which the engine keeps as they are while every
        // parameter is off.
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < input.getNumSamples(); ++i)
                input.setSample (channel, i, std::round (input.getSample (channel, i) * 8388608.0f) / 8388608.0f);

        // Written after the rounding above. Samples off the grid would be cut by the plug-in and
        // then differ from `input` in the comparison below.
        writeWav (folder["in.wav"], input);
        const auto path = [&] (const char* name) { return folder[name].getFullPathName().toStdString(); };

        // Without --direct or --module the command plays through its default module.
        auto result = render ({ "--in", path ("in.wav"), "--out", path ("off.wav") });
        ASSERT_EQ (result.status, 0) << result.err;
        int bits = 0;
        const auto passed = readWav (folder["off.wav"], bits);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < input.getNumSamples(); ++i)
                ASSERT_EQ (passed.getSample (channel, i), input.getSample (channel, i)) << "frame " << i;

        result = render ({ "--in", path ("in.wav"), "--out", path ("16.wav"), "--bits", "16", "--shaping", "2" });
        ASSERT_EQ (result.status, 0) << result.err;
        const auto requantised = readWav (folder["16.wav"], bits);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < input.getNumSamples(); ++i)
            {
                // Scaling by 32768, a power of two, is exact in floating point, so a sample on the
                // 16-bit grid gives a whole number with no rounding error to allow for.
                const auto steps = requantised.getSample (channel, i) * 32768.0f;
                ASSERT_EQ (steps, std::round (steps)) << "frame " << i;
            }
    }

    // The module is missing, cut short, without the needed export, or loadable but without a
    // routine to play. These are found while running and give status 1; naming both --module and
    // --direct is found by the parser and gives status 2.
    TEST (RenderCommand, AModuleThatCannotPlayIsAnError)
    {
        Folder folder;
        const auto out = folder["out.wav"].getFullPathName().toStdString();
        const auto truncated = folder["truncated.dpm"];
        writeTruncatedModule (RenderCommand::defaultModulePath(), truncated);

        struct Case { std::string module; std::string message; };
        const Case cases[] =
        {
            { "/nonexistent/Module.dpm", "/nonexistent/Module.dpm: No such file or directory" },
            { truncated.getFullPathName().toStdString(), ": the file is truncated" },
            { TENVARO_STANDINS_LIBRARY,  "not a plug-in module: it has no export NewPlugIn" },
            { TENVARO_TEST_MODULE,       "publishes no stereo render routine" },
        };

        for (const auto& c : cases)
        {
            const auto result = render ({ "--out", out, "--module", c.module });
            EXPECT_EQ (result.status, 1) << c.module;
            // Searches for a part of the text, as some cases leave out the path in front of it.
            EXPECT_NE (result.err.find (c.message), std::string::npos) << result.err;
        }

        const auto both = render ({ "--out", out, "--module", TENVARO_TEST_MODULE, "--direct" });
        EXPECT_EQ (both.status, 2);
        EXPECT_NE (both.err.find ("--module and --direct exclude each other"), std::string::npos) << both.err;
    }

    // Renders the same settings and seed once as float and once as integer, then expects the
    // integer file to hold the float samples, limited to the range of its words.
    TEST (RenderCommand, IntegerFormatsHoldTheRequantisedSamplesExactly)
    {
        Folder folder;
        juce::AudioBuffer<float> input (2, 20000);

        for (int i = 0; i < input.getNumSamples(); ++i)
        {
            input.setSample (0, i, (float) std::sin (i * 0.01));       // reaches +-1: the clipping ends
            input.setSample (1, i, (float) (0.001 * std::sin (i * 0.003)));
        }

        writeWav (folder["in.wav"], input);

        // Returns the file's word length with its samples. The file is named after both arguments,
        // such as pcm1616.wav, so the float reference and the integer render do not overwrite each
        // other.
        const auto renderAs = [&] (const char* bitsOption, const char* format)
        {
            const auto output = folder[(std::string (format) + bitsOption + ".wav").c_str()];
            // The fixed seed gives the renders being compared the same dither; otherwise they
            // would differ at almost every sample.
            const auto result = render ({ "--in", folder["in.wav"].getFullPathName().toStdString(), "--out", output.getFullPathName().toStdString(),
                                          "--dither", "hp-tpdf", "--shaping", "1", "--bits", bitsOption, "--seed", "5", "--format", format });
            EXPECT_EQ (result.status, 0) << result.err;
            int bits = 0;
            auto audio = readWav (output, bits);
            return std::make_pair (bits, audio);
        };

        // 20 bits go into 24-bit words, which hold them exactly, since a 20-bit step of 2^-19 is
        // 16 steps of 2^-23.
        for (const auto& [bitsOption, format, fileBits] : { std::tuple { "16", "pcm16", 16 }, std::tuple { "20", "pcm24", 24 }, std::tuple { "16", "pcm24", 24 } })
        {
            const auto [floatBits, reference] = renderAs (bitsOption, "float");
            const auto [intBits, integer] = renderAs (bitsOption, format);
            EXPECT_EQ (intBits, fileBits);

            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < reference.getNumSamples(); ++i)
                {
                    // Dither can take a full-scale sine a step past +-1.0; an integer
                    // format clips there, one step below +1.0 and at -1.0.
                    const auto top = 1.0f - std::ldexp (1.0f, 1 - fileBits);
                    // For 16-bit words `top` is 1 - 2^-15, or 32767/32768, and for 24-bit words it
                    // is 1 - 2^-23. Inside these ends the comparison is exact, with no tolerance.
                    ASSERT_EQ (integer.getSample (channel, i), std::clamp (reference.getSample (channel, i), -1.0f, top)) << format << " frame " << i;
                }
        }
    }

    // Checks the summary's lines for the built-in signal, 441000 frames or ten seconds at 44100
    // Hz, with the default block of 512.
    TEST (RenderCommand, SummaryReportsFramesSettingsPeakAndErrorLevel)
    {
        Folder folder;
        const auto result = render ({ "--out", folder["out.wav"].getFullPathName().toStdString(), "--bits", "16", "--bypass", "--seed", "1" });
        ASSERT_EQ (result.status, 0) << result.err;

        EXPECT_NE (result.out.find ("frames: 441000 at 44100 Hz, blocks of 512\n"), std::string::npos) << result.out;
        EXPECT_NE (result.out.find ("settings: dither off, shaping off, bits 16, bypass on, seed 1\n"), std::string::npos);
        // Matches the start of the number only, leaving the second decimal open.
        EXPECT_NE (result.out.find ("peak: -6.0"), std::string::npos);
        // Bypassed: the output is the input, so there is no error at all.
        EXPECT_NE (result.out.find ("error RMS (file - input): -inf dBFS\n"), std::string::npos);
    }

    //==============================================================================
    TEST (RenderCommand, StateSavedAfterARenderRestoresTheSameRender)
    {
        Folder folder;
        const auto path = [&] (const char* name) { return folder[name].getFullPathName().toStdString(); };

        // The reference render, which also stores its settings. Later renders get the settings
        // from the stored file and repeat only the seed.
        auto result = render ({ "--out", path ("first.wav"), "--dither", "hp-tpdf", "--shaping", "3", "--bits", "20",
                                "--seed", "9", "--state-out", path ("session.state") });
        ASSERT_EQ (result.status, 0) << result.err;

        const auto state = contentsOf (folder["session.state"]);
        // Built with an explicit length, because the bytes after the four-letter tag are binary
        // and a zero among them would end a C string early.
        const std::string text (static_cast<const char*> (state.getData()), state.getSize());
        EXPECT_EQ (text.substr (0, 4), "VC2!");
        // Settings are stored as their place in the option's list: hp-tpdf is 2 in off, tpdf,
        // hp-tpdf, and 20 bits is 2 in off, 16, 20.
        EXPECT_NE (text.find ("fxDitherType=\"2\" fxNoiseShaping=\"3\" fxBitDepth=\"2\""), std::string::npos) << text;

        // The same state through the session road and through a settings file.
        folder["settings.tdt"].replaceWithData (state.getData(), state.getSize());

        for (const auto* option : { "--state-in", "--load" })
        {
            const auto stored = std::string (option) == "--load" ? path ("settings.tdt") : path ("session.state");
            result = render ({ "--out", path ("again.wav"), option, stored, "--seed", "9" });
            ASSERT_EQ (result.status, 0) << result.err;
            EXPECT_TRUE (result.err.empty()) << result.err;
            EXPECT_NE (result.out.find ("settings: dither hp-tpdf, shaping 3, bits 20, bypass off"), std::string::npos) << result.out;
            // Equal files show more than equal settings do: the restored values must also have
            // reached the engine before the first sample.
            EXPECT_EQ (contentsOf (folder["again.wav"]), contentsOf (folder["first.wav"])) << option;
        }

        // An option on the command line wins over the stored state.
        result = render ({ "--out", path ("other.wav"), "--state-in", path ("session.state"), "--bits", "16" });
        ASSERT_EQ (result.status, 0) << result.err;
        // Dither and shaping still come from the state, while the word length is the one from the
        // command line.
        EXPECT_NE (result.out.find ("settings: dither hp-tpdf, shaping 3, bits 16"), std::string::npos) << result.out;
    }

    // Separates two outcomes. A path that cannot be read as a stored state ends the render with
    // status 1; a file that can be read but does not fit is reported and ignored, and the render
    // goes on with the other options.
    TEST (RenderCommand, StoredStatesThatCannotBeReadFailAndThoseThatDoNotFitAreIgnored)
    {
        Folder folder;
        const auto path = [&] (const char* name) { return folder[name].getFullPathName().toStdString(); };
        // Starts with the right tag, so it gets past a check of the first four bytes and must be
        // refused for what follows them.
        folder["garbage"].replaceWithText ("VC2! but nothing after it that fits");

        folder["folder"].createDirectory();
        // 1048577 bytes, one more than the 1 MB that is allowed.
        const std::string large ((1 << 20) + 1, 'x');
        folder["large"].replaceWithData (large.data(), large.size());

        // A socket: a kind of file that is neither read as a file nor as a stream.
        const auto socket = ::socket (AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::snprintf (address.sun_path, sizeof (address.sun_path), "%s", path ("socket").c_str());
        // Binding makes the socket's file in the folder. The descriptor stays open until the end
        // of the test, and the file goes with the folder.
        ASSERT_EQ (::bind (socket, reinterpret_cast<const sockaddr*> (&address), sizeof (address)), 0) << path ("socket");

        for (const auto* option : { "--state-in", "--load" })
        {
            // Each says why, as --in does; a device that never ends is not read past the bound.
            struct Unreadable { std::string path, message; };
            // /dev/zero is the device without an end: a read without a bound would never come back
            // from it.
            const Unreadable cases[] =
            {
                { path ("missing"),  "no such file: " + path ("missing") },
                { path ("folder"),   "cannot read " + path ("folder") + ": it is a folder" },
                { path ("large"),    "cannot read " + path ("large") + ": it holds more than 1 MB, which no state or settings file does" },
                { "/dev/zero",       "cannot read /dev/zero: it holds more than 1 MB, which no state or settings file does" },
                { path ("socket"),   "cannot read " + path ("socket") + ": it is not a regular file, a character device or a pipe" },
            };

            for (const auto& c : cases)
            {
                const auto result = render ({ "--out", path ("out.wav"), option, c.path });
                EXPECT_EQ (result.status, 1);
                // Compared for equality, so no second message, such as one that the state was
                // ignored, may follow the error.
                EXPECT_EQ (result.err, "tenvaro-host: " + c.message + "\n");
            }

            // The --dither option is there to show that the command line still counts when the
            // stored state is dropped.
            auto result = render ({ "--out", path ("out.wav"), option, path ("garbage"), "--dither", "tpdf" });

            EXPECT_EQ (result.status, 0) << result.err;
            EXPECT_NE (result.err.find (path ("garbage")), std::string::npos);
            EXPECT_NE (result.err.find ("it was ignored"), std::string::npos) << result.err;
            EXPECT_NE (result.out.find ("settings: dither tpdf, shaping off, bits off, bypass off"), std::string::npos) << result.out;
        }

        const auto unwritable = render ({ "--out", path ("out.wav"), "--state-out", path ("no/such/folder/state") });
        EXPECT_EQ (unwritable.status, 1);
        ::close (socket);
    }

    //==============================================================================
    mode_t statusOf (const juce::File& file, bool followLink = true)
    {
        // The word struct is needed because a function of the same name hides the type.
        struct stat status {};
        const auto path = file.getFullPathName().toRawUTF8();
        // Gives 0 when the file cannot be examined, and then none of the S_IS... tests hold.
        // Without `followLink` the mode is that of a link itself and not of the file it names.
        return (followLink ? ::stat (path, &status) : ::lstat (path, &status)) == 0 ? status.st_mode : 0;
    }

    // Every path is checked before any is replaced: several cases pair a good --out with a bad
    // --state-out, and the earlier render must survive those too. A temporary left in the folder
    // would also fail the test.
    TEST (RenderCommand, OutputsThatAreNotFilesAreRefusedBeforeAnythingIsReplaced)
    {
        Folder folder;
        const auto path = [&] (const char* name) { return folder[name].getFullPathName().toStdString(); };
        folder["folder"].createDirectory();
        folder["earlier.wav"].replaceWithText ("an earlier render");
        folder["earlier.state"].replaceWithText ("an earlier state");
        folder["protected.wav"].replaceWithText ("kept");
        ::chmod (path ("protected.wav").c_str(), 0444);
        // The link's target is a relative name and so is found from the link's own folder. Both
        // names lead to one file, which the command has to notice although the texts differ.
        ASSERT_EQ (::symlink ("earlier.wav", path ("link.wav").c_str()), 0);

        struct Case { std::vector<std::string> args; std::string message; };
        const Case cases[] =
        {
            { { "--out", path ("folder") },                                     "cannot write " + path ("folder") + ": it is a folder" },
            { { "--out", path ("earlier.wav"), "--state-out", path ("folder") }, "cannot write " + path ("folder") + ": it is a folder" },
            { { "--out", path ("earlier.wav"), "--state-out", path ("no/such/folder/state") },
              "cannot write " + path ("no/such/folder/state") + ": No such file or directory" },
            { { "--out", path ("earlier.wav"), "--state-out", path ("earlier.wav") }, "--out and --state-out name the same file" },
            { { "--out", path ("earlier.wav"), "--state-out", path ("link.wav") },    "--out and --state-out name the same file" },
            { { "--out", path ("protected.wav") },                                "cannot write " + path ("protected.wav") + ": it is write-protected" },
        };

        for (const auto& c : cases)
        {
            const auto result = render (c.args);
            EXPECT_EQ (result.status, 1);
            EXPECT_EQ (result.err, "tenvaro-host: " + c.message + "\n");
        }

        EXPECT_TRUE (S_ISDIR (statusOf (folder["folder"])));
        EXPECT_EQ (folder["earlier.wav"].loadFileAsString(), "an earlier render");
        EXPECT_EQ (folder["earlier.state"].loadFileAsString(), "an earlier state");
        EXPECT_EQ (folder["protected.wav"].loadFileAsString(), "kept");
        // Looks at the folder itself, without going into folders below it.
        EXPECT_EQ (folder.root.findChildFiles (juce::File::findFiles, false, "*.tmp", juce::File::FollowSymlinks::no).size(), 0);
    }

    // Goes through the kinds of output in turn: a device and a pipe must still be what they were
    // after the render, a replaced file keeps its mode, and a link stays a link while the file
    // behind it changes.
    TEST (RenderCommand, DevicesAndPipesAreWrittenDirectlyAndReplacedFilesKeepTheirPermissions)
    {
        Folder folder;
        const auto path = [&] (const char* name) { return folder[name].getFullPathName().toStdString(); };
        writeBytes (folder["in.wav"], { 3, 2, 44100, 8, 32, {}, WavBytes::of<float> ({ 0.5f, -0.5f, 0.25f, -0.25f, 0.125f, 0.0f }) });
        const auto input = path ("in.wav");

        // A device stays a device.
        auto result = render ({ "--in", input, "--out", "/dev/null", "--state-out", "/dev/null" });
        // The same device given for both outputs is refused like the same file would be.
        EXPECT_EQ (result.status, 1) << "one device named twice";
        result = render ({ "--in", input, "--out", "/dev/null" });
        EXPECT_EQ (result.status, 0) << result.err;
        EXPECT_TRUE (S_ISCHR (statusOf (juce::File ("/dev/null"))));

        // A pipe gets the whole file, header first.
        ASSERT_EQ (::mkfifo (path ("pipe").c_str(), 0600), 0);
        juce::MemoryBlock piped;
        // Opening one end of a FIFO waits for the other, so the reader needs a thread of its own,
        // started before the render. It reads until the render closes its end.
        std::thread reader ([&] { juce::FileInputStream (folder["pipe"]).readIntoMemoryBlock (piped); });
        result = render ({ "--in", input, "--out", path ("pipe"), "--bypass" });
        // Joined before `piped` is looked at, since the thread writes into it.
        reader.join();
        EXPECT_EQ (result.status, 0) << result.err;
        EXPECT_TRUE (S_ISFIFO (statusOf (folder["pipe"])));
        folder["piped.wav"].replaceWithData (piped.getData(), piped.getSize());
        // A float file has 94 header bytes: 48 up to the fmt chunk, 26 for that chunk, 12 for fact
        // and 8 in front of the samples. Three frames of 8 bytes bring it to 118.
        EXPECT_EQ (contentsOf (folder["piped.wav"]).getSize(), 94u + 3 * 8);
        int bits = 0;
        // The third frame's left sample, which also shows that the data was not shifted by the
        // header.
        EXPECT_EQ (readWav (folder["piped.wav"], bits).getSample (0, 2), 0.125f);

        // Replaced files keep their permissions; a link keeps pointing at the file it named.
        folder["old.wav"].replaceWithText ("old");
        folder["old.state"].replaceWithText ("old");
        ::chmod (path ("old.wav").c_str(), 0604);
        ::chmod (path ("old.state").c_str(), 0600);
        ASSERT_TRUE (folder["real.wav"].replaceWithText ("old"));
        ASSERT_TRUE (folder["real.wav"].createSymbolicLink (folder["link.wav"], true));

        result = render ({ "--in", input, "--out", path ("old.wav"), "--state-out", path ("old.state") });
        EXPECT_EQ (result.status, 0) << result.err;
        // The mask keeps the permission bits and drops those for the kind of file. 0604 is an
        // unusual mode, so a freshly made file is unlikely to have it by chance.
        EXPECT_EQ (statusOf (folder["old.wav"]) & 07777, 0604u);
        EXPECT_EQ (statusOf (folder["old.state"]) & 07777, 0600u);
        // A right mode alone would also be found on a file that was never written, so the new
        // content is checked too.
        EXPECT_EQ (readWav (folder["old.wav"], bits).getNumSamples(), 3);

        result = render ({ "--in", input, "--out", path ("link.wav") });
        EXPECT_EQ (result.status, 0) << result.err;
        EXPECT_TRUE (S_ISLNK (statusOf (folder["link.wav"], false)));
        // Read through the real name: the three frames must have gone to the link's target.
        EXPECT_EQ (readWav (folder["real.wav"], bits).getNumSamples(), 3);

        // A link to a file not made yet gets the file made where it points, through a
        // second link and a relative path too; one into a missing folder is refused.
        ASSERT_TRUE (folder["sub"].createDirectory());
        // first.wav points to second.wav, which points to sub/new.wav, and that does not exist
        // yet. lost.wav points into a folder that does not exist.
        ASSERT_EQ (::symlink ("sub/new.wav", path ("second.wav").c_str()), 0);
        ASSERT_EQ (::symlink ("second.wav", path ("first.wav").c_str()), 0);
        ASSERT_EQ (::symlink ("nowhere/new.wav", path ("lost.wav").c_str()), 0);

        result = render ({ "--in", input, "--out", path ("first.wav") });
        EXPECT_EQ (result.status, 0) << result.err;
        // Both links of the chain must remain; replacing either with a plain file would leave
        // sub/new.wav unmade.
        EXPECT_TRUE (S_ISLNK (statusOf (folder["first.wav"], false)));
        EXPECT_TRUE (S_ISLNK (statusOf (folder["second.wav"], false)));
        EXPECT_EQ (readWav (folder["sub/new.wav"], bits).getNumSamples(), 3);

        result = render ({ "--in", input, "--out", path ("lost.wav") });
        EXPECT_EQ (result.status, 1);
        // The message names the place where the link leads, which is where the folder is missing,
        // and not the link given on the command line.
        EXPECT_EQ (result.err, "tenvaro-host: cannot write " + path ("nowhere/new.wav") + ": No such file or directory\n");
        EXPECT_TRUE (S_ISLNK (statusOf (folder["lost.wav"], false)));
    }

    // Runs the executable with its standard output as the WAV file. A summary or any other text
    // there would change the size checked below.
    TEST (RenderCommand, AWavOnStandardOutputIsAllThatGoesThere)
    {
        Folder folder;
        writeBytes (folder["in.wav"], { 3, 2, 44100, 8, 32, {}, WavBytes::of<float> ({ 0.5f, -0.5f, 0.25f, -0.25f, 0.125f, 0.0f }) });

        juce::ChildProcess host;
        ASSERT_TRUE (host.start (juce::StringArray { TENVARO_HOST_EXECUTABLE, "render", "--in", folder["in.wav"].getFullPathName(),
                                                     "--out", "/dev/stdout", "--format", "pcm16", "--bypass" },
                                 juce::ChildProcess::wantStdOut));

        // Collects the bytes in memory, since the output may arrive in several pieces.
        juce::MemoryOutputStream written;
        char buffer[4096];

        // Reads to the end before waiting for the process: a host whose output pipe was full would
        // otherwise never finish.
        for (int got; (got = host.readProcessOutput (buffer, sizeof (buffer))) > 0;)
            written.write (buffer, (size_t) got);

        ASSERT_TRUE (host.waitForProcessToFinish (60000));
        EXPECT_EQ (host.getExitCode(), 0u);
        folder["out.wav"].replaceWithData (written.getData(), written.getDataSize());
        // 80 header bytes and 3 frames of 4 bytes, 92 in all; one stray character more would fail.
        EXPECT_EQ (written.getDataSize(), 80u + 3 * 4);

        int bits = 0;
        const auto audio = readWav (folder["out.wav"], bits);
        ASSERT_EQ (audio.getNumSamples(), 3);
        // -0.5 is exactly -16384 steps of 1/32768, so the 16-bit file returns it without rounding.
        EXPECT_EQ (audio.getSample (1, 0), -0.5f);
    }

    TEST (RenderCommand, SummaryShowsASaturatedStepAsItIs)
    {
        Folder folder;
        const auto path = [&] (const char* name) { return folder[name].getFullPathName().toStdString(); };
        // Saves a valid state first, which the cases below change in one attribute, so that
        // everything else in it still fits.
        ASSERT_EQ (render ({ "--out", path ("out.wav"), "--dither", "tpdf", "--state-out", path ("saved.state") }).status, 0);
        const auto saved = contentsOf (folder["saved.state"]);
        // A stored state is the 4-byte tag, a 4-byte length, the XML and a closing zero byte.
        // Skipping 8 bytes in front and dropping 9 in all leaves the XML alone.
        const std::string xml (static_cast<const char*> (saved.getData()) + 8, saved.getSize() - 9);

        // Stored steps far beyond the choices saturate at the int32 range.
        for (const auto* stored : { "2147483647", "99999999999", "1e300" })
        {
            auto edited = xml;
            // The replaced text, fxDitherType="1" with its quotes, is 16 characters long.
            edited.replace (edited.find ("fxDitherType=\"1\""), 16, std::string ("fxDitherType=\"") + stored + "\"");
            juce::MemoryOutputStream blob;
            blob.write ("VC2!", 4);
            // The length is that of the changed XML, without the zero byte that is written after
            // it. It has to be taken anew for each value, as their lengths differ.
            blob.writeInt ((int) edited.size());
            blob.write (edited.c_str(), edited.size() + 1);
            folder["edited.state"].replaceWithData (blob.getData(), blob.getDataSize());

            const auto result = render ({ "--out", path ("out.wav"), "--state-in", path ("edited.state") });
            ASSERT_EQ (result.status, 0) << result.err;
            // All three stored values must be shown as 2147483647, the largest int32, rather than
            // as a wrapped number or as the last choice in the list.
            EXPECT_NE (result.out.find ("settings: dither 2147483647, shaping off"), std::string::npos) << stored << ": " << result.out;
        }
    }

    //==============================================================================
    /** The summary's error figure for a file against its input, to the printed digit. */
    std::string errorRmsLine (const juce::AudioBuffer<float>& file, const juce::AudioBuffer<float>& input)
    {
        // Sums in double, because the error of one sample is tiny beside a full-scale value and is
        // squared here.
        double squares = 0.0;

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < input.getNumSamples(); ++i)
            {
                const auto error = (double) file.getSample (channel, i) - (double) input.getSample (channel, i);
                squares += error * error;
            }

        char text[64];
        // Divides by both channels' samples, 2 times the frames, and takes the level against 1.0.
        // An RMS error of 0.001 prints as -60.00 dBFS, and one of exactly 0 as -inf.
        std::snprintf (text, sizeof (text), "error RMS (file - input): %.2f dBFS\n",
                       20.0 * std::log10 (std::sqrt (squares / (2.0 * input.getNumSamples()))));
        return text;
    }

    // Recomputes from the written file what the summary says about it: the error level, the number
    // of clipped samples, and whether the file's words rounded the samples without dither.
    TEST (RenderCommand, SummaryDescribesTheFileAsWrittenAndSaysWhatItsWordLengthDid)
    {
        Folder folder;
        const auto path = [&] (const char* name) { return folder[name].getFullPathName().toStdString(); };
        // The loud channel peaks at 0.9 times 1.5, or 1.35; the quiet one stays far below full
        // scale, so the clipped samples all come from the first channel.
        auto loud = shortInput (3000);
        loud.applyGain (1.5f);   // +3.5 dBFS: a third of each peak lies beyond full scale
        writeWav (folder["quiet.wav"], shortInput (3000));
        writeWav (folder["loud.wav"], loud);

        // `clips` expects the clipping count and its warning, `rounds` the warning that the file's
        // word length rounded without dither.
        struct Case { const char* input; std::vector<std::string> options; bool clips, rounds; };
        // Dither for 20 bits does not help a 16-bit file, so the second case still warns; the
        // third dithers to the file's own 16 bits and is quiet. Of the two loud cases only the
        // 16-bit one clips, since float words hold values beyond 1.0.
        const Case cases[] =
        {
            { "quiet.wav", { "--dither", "tpdf", "--shaping", "2", "--format", "pcm16" },               false, true },
            { "quiet.wav", { "--dither", "tpdf", "--bits", "20", "--format", "pcm16" },                 false, true },
            { "quiet.wav", { "--dither", "tpdf", "--shaping", "2", "--bits", "16", "--format", "pcm16" }, false, false },
            { "loud.wav",  { "--bypass", "--format", "pcm16" },                                          true,  true },
            { "loud.wav",  { "--bypass" },                                                               false, false },
        };

        for (const auto& c : cases)
        {
            auto args = c.options;
            args.insert (args.end(), { "--in", path (c.input), "--out", path ("out.wav"), "--seed", "3" });
            const auto result = render (args);
            ASSERT_EQ (result.status, 0) << result.err;

            int bits = 0;
            const auto written = readWav (folder["out.wav"], bits);
            // The input is read back from its file too, so both sides of the comparison have gone
            // through the same reader.
            const auto input = readWav (folder[c.input], bits);
            EXPECT_NE (result.out.find (errorRmsLine (written, input)), std::string::npos) << c.options[1] << "\n" << result.out;

            EXPECT_EQ (result.out.find ("clipped: ") != std::string::npos, c.clips) << result.out;

            if (c.clips)
            {
                // Clipped are the samples that the file holds further from their input
                // than rounding to its 16-bit words takes them.
                int clipped = 0;

                for (int channel = 0; channel < 2; ++channel)
                    for (int i = 0; i < input.getNumSamples(); ++i)
                        clipped += std::abs ((double) written.getSample (channel, i) - (double) input.getSample (channel, i)) > 0.5 / 32768.0 ? 1 : 0;

                // Makes sure that the comparison below is not about a count of zero.
                EXPECT_GT (clipped, 0);
                EXPECT_NE (result.out.find ("clipped: " + std::to_string (clipped) + " samples\n"), std::string::npos) << result.out;
            }
            EXPECT_EQ (result.err.find ("were clipped") != std::string::npos, c.clips) << result.err;
            EXPECT_EQ (result.err.find ("without dither") != std::string::npos, c.rounds) << result.err;

            if (c.rounds && ! c.clips)
            {
                // Left out when samples were clipped, as those inputs need more than another word
                // length.
                EXPECT_NE (result.err.find ("--bits 16 dithers to them"), std::string::npos) << result.err;
            }
        }
    }

    // Without --format the file's word length follows the bits setting: 16 gives pcm16, 20 gives
    // pcm24, and off or a bypassed plug-in gives float. The same table checks the messages for
    // settings that have no effect or are used outside their range.
    TEST (RenderCommand, TheFileFollowsTheBitsAndSettingsThatCannotDoWhatTheySaySaySo)
    {
        Folder folder;
        const auto path = [&] (const char* name) { return folder[name].getFullPathName().toStdString(); };
        writeWav (folder["48k.wav"], shortInput (2000), 48000.0);
        writeWav (folder["96k.wav"], shortInput (2000), 96000.0);
        // NaN among the first four samples of a channel and among the rest, which are summed apart.
        writeBytes (folder["nan.wav"], { 3, 2, 44100, 8, 32, {}, WavBytes::of<float> ({ NAN, 0.5f, 0.5f, NAN, 0.25f, 0.25f,
                                                                                       0.125f, 0.25f, 0.0625f, 0.25f, NAN, 0.25f }) });
        // Makes the state file that one of the cases reads, so it has to come before them.
        ASSERT_EQ (render ({ "--out", path ("first.wav"), "--bits", "20", "--state-out", path ("20.state") }).status, 0);

        // The shared end of two messages. They differ before it in naming dither, shaping or both,
        // and in "change" or "changes".
        const std::string why = "nothing: the plug-in then only cuts each sample to its 24-bit grid, toward zero, "
                                "and leaves no error to dither or shape; --bits 16 or --bits 20 reduces the word length\n";

        struct Case { const char* label; std::vector<std::string> options; const char* format; std::string err; };
        // An empty `err` demands silence, which makes needless warnings fail as well. The
        // frequencies for 96 kHz are those for 44.1 kHz times 96 / 44.1: 3.3 kHz becomes 7.2 and
        // 14.4 becomes about 31.4, because the same filter runs at a faster rate.
        const Case cases[] =
        {
            { "16 bits",                  { "--bits", "16", "--dither", "tpdf" },              "pcm16", "" },
            { "20 bits in 24-bit words",  { "--bits", "20", "--shaping", "1" },                "pcm24", "" },
            { "20 bits from a state",     { "--state-in", path ("20.state") },                 "pcm24", "" },
            { "--format wins",            { "--bits", "16", "--format", "float" },             "float", "" },
            { "bypassed",                 { "--bits", "16", "--bypass" },                      "float", "" },
            { "dither without bits",      { "--dither", "tpdf", "--shaping", "2" },            "float",
              "tenvaro-host: with bits off, dither tpdf and shaping 2 change " + why },
            { "shaping without bits",     { "--shaping", "3" },                                "float",
              "tenvaro-host: with bits off, shaping 3 changes " + why },
            { "a curve at 48 kHz",        { "--in", path ("48k.wav"), "--bits", "16", "--shaping", "2" }, "pcm16", "" },
            { "a curve at 96 kHz",        { "--in", path ("96k.wav"), "--bits", "16", "--shaping", "2" }, "pcm16",
              "tenvaro-host: curve 2 was made for 44.1 and 48 kHz; at 96000 Hz it is applied as it is, lowering the noise "
              "most near 7.2 kHz and raising it above 31.4 kHz (at 44.1 kHz: near 3.3 and above 14.4 kHz)\n" },
        };

        for (const auto& c : cases)
        {
            auto args = c.options;
            args.insert (args.end(), { "--out", path ("out.wav") });
            const auto result = render (args);
            ASSERT_EQ (result.status, 0) << c.label << ": " << result.err;
            EXPECT_EQ (result.err, c.err) << c.label;
            EXPECT_NE (result.out.find ("wrote " + path ("out.wav") + " (" + c.format + ")\n"), std::string::npos) << c.label << "\n" << result.out;

            int bits = 0;
            // Called for the word length alone; the samples are not used.
            readWav (folder["out.wav"], bits);
            // The std::string makes this a comparison of text, where two plain literals would be
            // compared by address.
            EXPECT_EQ (bits, c.format == std::string ("pcm16") ? 16 : c.format == std::string ("pcm24") ? 24 : 32) << c.label;
        }

        // NaN is counted, and the error is measured on the samples that are numbers.
        const auto result = render ({ "--in", path ("nan.wav"), "--out", path ("out.wav"), "--bypass" });
        ASSERT_EQ (result.status, 0) << result.err;
        EXPECT_NE (result.out.find ("error RMS (file - input): -inf dBFS\n"), std::string::npos) << result.out;
        // The bypassed file repeats the input's three NaN samples, so both counts are 3.
        EXPECT_NE (result.out.find ("NaN: 3 samples in the input, 3 in the file; the peak leaves out the file's, the error RMS "
                                    "every sample where either is NaN\n"), std::string::npos) << result.out;
        // The largest remaining sample is 0.5, which is -6.02 dBFS. A NaN that got into the peak
        // would spoil this figure.
        EXPECT_NE (result.out.find ("peak: -6.02 dBFS\n"), std::string::npos) << result.out;
    }

    // Renders once without --seed, takes the drawn seed out of the summary and renders again with
    // it. Equal files show that the printed seed is the one that was used.
    TEST (RenderCommand, ARenderWithoutASeedGivesTheOneItDrewAndCanBeRepeated)
    {
        Folder folder;
        const auto path = [&] (const char* name) { return folder[name].getFullPathName().toStdString(); };
        const std::vector<std::string> options { "--dither", "hp-tpdf", "--shaping", "3", "--bits", "16" };

        auto first = options;
        first.insert (first.end(), { "--out", path ("clock.wav") });
        const auto result = render (first);
        ASSERT_EQ (result.status, 0) << result.err;

        const std::string marker = "(drawn at random; --seed ";
        const auto said = result.out.find (marker);
        // Ends the test if the text is missing, since the position is used to find the number.
        ASSERT_NE (said, std::string::npos) << result.out;
        const auto start = said + marker.size();
        // The number runs from the end of the marker to the next space and is passed on as text,
        // without a conversion that could change it.
        const auto seed = result.out.substr (start, result.out.find (' ', start) - start);

        auto again = options;
        again.insert (again.end(), { "--out", path ("again.wav"), "--seed", seed });
        ASSERT_EQ (render (again).status, 0);
        EXPECT_EQ (contentsOf (folder["again.wav"]), contentsOf (folder["clock.wav"])) << seed;
    }

    // Feeds the render through a FIFO, where the length cannot be looked up, so the end of the
    // data is known only when the writer closes. Both cases hold the same 3 frames and differ in
    // what their headers claim.
    TEST (RenderCommand, AStreamedInputWithoutSizesIsReadToItsEnd)
    {
        Folder folder;
        const auto path = [&] (const char* name) { return folder[name].getFullPathName().toStdString(); };
        const auto samples = WavBytes::of<float> ({ 0.5f, -0.5f, 0.25f, -0.25f, 0.125f, 0.0f });

        // As ffmpeg writes to a pipe, all ones in its sizes, which promise nothing;
        // and an RF64 file whose ds64 claims more bytes than any file holds.
        struct Case { const char* name; WavBytes wav; std::string says; };
        // A 32-bit size of all ones counts as unknown and brings no message. A ds64 size of 2^63
        // is taken as a real claim: divided by 8 bytes a frame it promises 2^60, or
        // 1152921504606846976, frames.
        const Case cases[] =
        {
            { "streamed",  { 3, 2, 44100, 8, 32, {}, samples, 0xffffffffu }, "" },
            { "RF64 2^63", { 3, 2, 44100, 8, 32, {}, samples, {}, 1ull << 63 },
              "tenvaro-host: " + path ("pipe") + " ends after 3 of the 1152921504606846976 frames its header gives; those were rendered\n" },
        };

        // Made once and used by both cases in turn; each opens it anew from both sides.
        ASSERT_EQ (::mkfifo (path ("pipe").c_str(), 0600), 0);

        for (const auto& c : cases)
        {
            const auto bytes = c.wav.build();
            // Opened for writing only, which waits for the render to open it for reading.
            std::thread writer ([&]
            {
                const auto pipe = ::open (path ("pipe").c_str(), O_WRONLY);
                // The few bytes go in with a single write, and closing afterwards is what tells
                // the render that the input has ended.
                EXPECT_EQ (::write (pipe, bytes.data(), bytes.size()), (ssize_t) bytes.size());
                ::close (pipe);
            });
            const auto result = render ({ "--in", path ("pipe"), "--out", path ("out.wav"), "--bypass" });
            // Joined before the checks, because an ASSERT that returned with the thread still
            // running would end the process.
            writer.join();

            ASSERT_EQ (result.status, 0) << c.name << ": " << result.err;
            EXPECT_EQ (result.err, c.says) << c.name;
            // The count printed is of frames read, not of those that the header claimed.
            EXPECT_NE (result.out.find ("frames: 3 at 44100 Hz"), std::string::npos) << c.name << ": " << result.out;

            int bits = 0;
            EXPECT_EQ (readWav (folder["out.wav"], bits).getSample (0, 2), 0.125f) << c.name;
        }
    }

    // Builds headers for 5 frames at 48000 Hz directly, without a render, and walks through their
    // chunks at the offsets where other programs look for them.
    TEST (RenderCommand, HeadersTakeTheFormOtherToolsExpect)
    {
        // 24-bit words in the extensible fmt chunk; float with its extension's
        // size and a fact chunk.
        struct Case { int bits; uint32_t fmtSize; uint16_t tag, subFormat; bool fact; };
        // Besides the word length each row gives the fmt chunk's size, its format tag, the tag
        // inside the extension, and whether a fact chunk follows. Only the 40-byte form has an
        // extension with a tag to compare.
        const Case cases[] =
        {
            { 16, 16, 1,      0, false },
            { 24, 40, 0xfffe, 1, false },
            { 32, 18, 3,      0, true },
        };

        for (const auto& c : cases)
        {
            const auto header = WavDestination::header (48000, c.bits, 5);
            const juce::MemoryBlock bytes (header.data(), header.size());
            const auto tagAt = [&] (size_t offset) { return std::string (header.begin() + (long) offset, header.begin() + (long) offset + 4); };
            // Puts the low byte first, as WAV stores it, whatever the machine's own order.
            const auto u16At = [&] (size_t offset) { return (uint16_t) (header[offset] | header[offset + 1] << 8); };

            // The fmt chunk starts at 48: its size is at 52 and its content at 56. The offsets
            // below count from there, such as 56 + 8 = 64 for the bytes per second.
            ASSERT_EQ (tagAt (48), "fmt ") << c.bits;
            EXPECT_EQ (fieldAt (bytes, 52), c.fmtSize) << c.bits;
            EXPECT_EQ (u16At (56), c.tag) << c.bits;
            // Rate times 2 channels times bits / 8, shortened to rate times bits / 4: for 24 bits,
            // 48000 * 24 / 4 = 288000.
            EXPECT_EQ (fieldAt (bytes, 64), 48000u * (uint32_t) c.bits / 4) << c.bits;

            // The next chunk begins after the fmt content, at 72, 96 or 74 for sizes of 16, 40 and
            // 18.
            auto next = 56 + (size_t) c.fmtSize;

            if (c.fmtSize == 18)
            {
                EXPECT_EQ (u16At (72), 0) << c.bits;              // no extension
            }

            if (c.fmtSize == 40)
            {
                EXPECT_EQ (u16At (72), 22) << c.bits;            // the extension's size
                EXPECT_EQ (u16At (74), c.bits) << c.bits;        // valid bits
                EXPECT_EQ (fieldAt (bytes, 76), 3u) << c.bits;   // front left, front right
                EXPECT_EQ (u16At (80), c.subFormat) << c.bits;
            }

            if (c.fact)
            {
                EXPECT_EQ (tagAt (next), "fact") << c.bits;
                // Behind the chunk's name and length, 4 bytes each, stands the number of frames.
                // The whole chunk takes 12 bytes, by which `next` moves on.
                EXPECT_EQ (fieldAt (bytes, next + 8), 5u) << c.bits;
                next += 12;
            }

            EXPECT_EQ (tagAt (next), "data") << c.bits;
            // Five stereo frames, so 20, 30 or 40 bytes for 16, 24 or 32 bits.
            EXPECT_EQ (fieldAt (bytes, next + 4), 5u * (uint32_t) c.bits / 4) << c.bits;
            // The whole file except the first 8 bytes, with samples counted that were never
            // written here.
            EXPECT_EQ (fieldAt (bytes, 4), header.size() - 8 + 5u * (uint32_t) c.bits / 4) << c.bits;
        }
    }

    /** Runs a shell command line; its exit status. */
    int shell (const std::string& command)
    {
        const auto status = std::system (command.c_str());
        // A shell that did not exit normally, for example because a signal ended it, gives -1,
        // which no exit status equals.
        return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
    }

    // Runs the executable under a shell, so that the lowered file-size limit holds for that
    // process and not for the tests. The render must end with its own error status, one message
    // and the earlier file untouched.
    TEST (RenderCommand, AWriteThatFailsPartWayEndsTheRenderAndKeepsTheEarlierFile)
    {
        Folder folder;
        const auto path = [&] (const char* name) { return folder[name].getFullPathName().toStdString(); };
        // As a float file these frames need more than 800000 bytes, while the limit below, 600
        // blocks of 512, stops at 307200. The write therefore fails after a good part has been
        // written.
        writeBytes (folder["in.wav"], { 3, 2, 44100, 8, 32, {}, std::vector<uint8_t> (8 * 100000) });   // silence, 100000 frames
        folder["out.wav"].replaceWithText ("an earlier render");

        // The file-size limit (in blocks of 512 bytes) lets the first chunks through,
        // so the write fails while later ones are being read and played.
        const auto status = shell ("ulimit -f 600 && '" TENVARO_HOST_EXECUTABLE "' render --in '" + path ("in.wav") + "' --out '"
                                   + path ("out.wav") + "' --format float 2> '" + path ("error.txt") + "'");

        // Status 1 is the program's own report of an error; a process ended by the signal for this
        // limit would not give it.
        EXPECT_EQ (status, 1);
        // The last line: a debug build's JUCE announces itself first.
        const auto lines = juce::StringArray::fromLines (folder["error.txt"].loadFileAsString().trimEnd());
        // The message names the output that was asked for, not the temporary that was being
        // written.
        EXPECT_EQ (lines[lines.size() - 1].toStdString(), "tenvaro-host: cannot write " + path ("out.wav") + ": File too large");
        EXPECT_EQ (folder["out.wav"].loadFileAsString(), "an earlier render");
        EXPECT_EQ (folder.root.findChildFiles (juce::File::findFiles, false, "*.tmp", juce::File::FollowSymlinks::no).size(), 0);
    }

    // Uses a real shell with redirections, since help, version, "-" and the split between standard
    // output and standard error belong to the executable and cannot be seen through run alone.
    TEST (RenderCommand, TheExecutableKeepsTheConventionsOfCommandLineTools)
    {
        Folder folder;
        // Adds single quotes around the path for the shell, so this result is for command lines
        // and not for opening files.
        const auto path = [&] (const char* name) { return "'" + folder[name].getFullPathName().toStdString() + "'"; };
        const std::string host = "'" TENVARO_HOST_EXECUTABLE "'";
        writeBytes (folder["in.wav"], { 3, 2, 44100, 8, 32, {}, WavBytes::of<float> ({ 0.5f, -0.5f, 0.25f, -0.25f, 0.125f, 0.0f }) });

        // Each command's help, on standard output, as a success.
        for (const auto* command : { "render", "info", "screenshot" })
        {
            EXPECT_EQ (shell (host + " " + command + " --help > " + path ("help.txt")), 0) << command;
            // The usage line has to be the very first text, which a search from position 0 with
            // rfind checks.
            EXPECT_EQ (folder["help.txt"].loadFileAsString().toStdString().rfind (std::string ("usage: tenvaro-host ") + command, 0), 0u)
                << folder["help.txt"].loadFileAsString();
        }

        // The program's help holds every command's, render's with a line for each
        // of its options; the version names the plug-in's.
        EXPECT_EQ (shell (host + " --help > " + path ("help.txt")), 0);
        const auto help = folder["help.txt"].loadFileAsString();

        // A new option needs an entry here. Each is looked for at the start of an indented line,
        // so a mention in running text does not count.
        for (const auto* option : { "--out FILE", "--in FILE", "--dither WORD", "--shaping WORD", "--bits WORD", "--bypass", "--block N",
                                    "--seed N", "--format WORD", "--load FILE", "--state-in FILE", "--state-out FILE", "--module FILE",
                                    "--direct", "--menu WORD", "--hosted" })
            EXPECT_TRUE (help.contains (juce::String ("\n  ") + option + " ")) << option;

        EXPECT_TRUE (help.contains ("\nusage: tenvaro-host info"));
        EXPECT_TRUE (help.contains ("its 24-bit grid, toward zero")) << help;
        EXPECT_EQ (shell (host + " --version > " + path ("version.txt")), 0);
        EXPECT_EQ (folder["version.txt"].loadFileAsString(), "tenvaro-host (Tenvaro Dither 1.0.1)\n");

        // "-" is standard input and standard output; the summary then goes to standard error.
        EXPECT_EQ (shell (host + " render --in - --out - --format pcm16 --bypass < " + path ("in.wav") + " > " + path ("out.wav")
                          + " 2> " + path ("summary.txt")), 0) << folder["summary.txt"].loadFileAsString();
        int bits = 0;
        const auto audio = readWav (folder["out.wav"], bits);
        // With the WAV on standard output, text from the summary mixed into it would break this
        // file.
        ASSERT_EQ (audio.getNumSamples(), 3);
        EXPECT_EQ (audio.getSample (1, 0), -0.5f);
        EXPECT_TRUE (folder["summary.txt"].loadFileAsString().contains ("frames: 3 at 44100 Hz"));
    }

    //==============================================================================
    /** The host executable started with `args`, as a shell would start it, with
        `ignored` signals ignored (as nohup and a shell's background jobs start a
        program), no core file and its output discarded.
    */
    struct HostProcess
    {
        HostProcess (const std::vector<std::string>& args, std::initializer_list<int> ignored = {})
        {
            // `argv` points into these strings, so they must neither change nor go out of scope
            // before execv. Both are filled before the fork, because allocating memory in the
            // child is not safe if another thread held a lock.
            std::vector<std::string> words { TENVARO_HOST_EXECUTABLE };
            words.insert (words.end(), args.begin(), args.end());
            std::vector<char*> argv;

            for (auto& word : words)
                argv.push_back (word.data());

            // execv finds the end of the arguments by this null pointer.
            argv.push_back (nullptr);
            const std::vector<int> toIgnore (ignored);
            std::fflush (nullptr);
            pid = ::fork();

            if (pid == 0)
            {
                // Only calls that are safe between fork and exec.
                for (const auto signalNumber : toIgnore)
                    ::signal (signalNumber, SIG_IGN);

                // Some tests end the host with signals that would otherwise write a core file.
                const rlimit noCore { 0, 0 };
                ::setrlimit (RLIMIT_CORE, &noCore);
                const auto discard = ::open ("/dev/null", O_WRONLY);
                ::dup2 (discard, STDOUT_FILENO);
                ::dup2 (discard, STDERR_FILENO);
                ::execv (argv[0], argv.data());
                ::_exit (127);
            }
        }

        /** How it ended ("exit N" or "signal N"), or "running" when it has not
            ended by the deadline, after which it is killed.
        */
        std::string end()
        {
            // Call this once for each process: it collects the child, after which `pid` no longer
            // belongs to it.
            int status = 0;

            // With WNOHANG waitpid gives 0 while the child still runs and its pid once it has
            // ended, so the wait is checked again and again up to the default deadline of 20
            // seconds.
            if (! waitUntil ([&] { return ::waitpid (pid, &status, WNOHANG) == pid; }))
            {
                ::kill (pid, SIGKILL);
                ::waitpid (pid, &status, 0);
                // The child has been killed and collected by now, so a host that hangs fails its
                // test without outliving it.
                return "running";
            }

            return WIFEXITED (status) ? "exit " + std::to_string (WEXITSTATUS (status))
                                      : "signal " + std::to_string (WTERMSIG (status));
        }

        pid_t pid;
    };

    /** A FIFO for a render's input, fed by the test as far as it likes. */
    struct FedPipe
    {
        explicit FedPipe (const juce::File& file) : path (file.getFullPathName().toStdString())
        {
            // EXPECT and not ASSERT, which returns from the function and cannot be used in a
            // constructor.
            EXPECT_EQ (::mkfifo (path.c_str(), 0600), 0);
        }

        /** Waits until the reader has opened the FIFO: by then the host is running. */
        void open()                                { fd = ::open (path.c_str(), O_WRONLY | O_CLOEXEC); }
        bool write (const std::vector<uint8_t>& bytes) const
        {
            // Waits while the pipe is full, and is true only if all the bytes were taken.
            return ::write (fd, bytes.data(), bytes.size()) == (ssize_t) bytes.size();
        }

        // Sets `fd` to -1 as it closes, so that the destructor after an explicit close does not
        // close the number a second time.
        void close()                               { ::close (std::exchange (fd, -1)); }
        ~FedPipe()                                 { if (fd >= 0) close(); }

        std::string path;
        int fd = -1;
    };

    /** A stereo float WAV of `frames` quiet frames, header first. */
    std::vector<uint8_t> quietWav (int frames)
    {
        // 8 bytes a frame, 4 for each channel, all with the same value.
        return WavBytes { 3, 2, 44100, 8, 32, {}, std::vector<uint8_t> ((size_t) frames * 8, 0x30) }.build();
    }

    // Counts names that begin with a dot and end in .tmp, the form of the file a render writes
    // before it replaces its output.
    int temporariesIn (const Folder& folder)
    {
        return folder.root.findChildFiles (juce::File::findFiles, false, ".*.tmp", juce::File::FollowSymlinks::no).size();
    }

    // Starts the host with one of three signals ignored, sends it that signal while it waits for
    // input, and then feeds it as usual. A host that installed its own handler regardless would
    // stop here.
    TEST (RenderCommand, ARenderStartedWithASignalIgnoredSurvivesItAndWritesItsFile)
    {
        for (const auto signalNumber : { SIGHUP, SIGINT, SIGQUIT })
        {
            Folder folder;
            // Made before the host is started, so the input path exists when the render looks at
            // it.
            FedPipe input (folder["in.fifo"]);
            HostProcess host ({ "render", "--in", input.path, "--out", folder["out.wav"].getFullPathName().toStdString(), "--bypass" },
                              { signalNumber });

            // Returns once the host has the FIFO open, so the signal reaches a render under way
            // and not a process that is still starting.
            input.open();
            ::kill (host.pid, signalNumber);
            EXPECT_TRUE (input.write (quietWav (1000))) << strsignal (signalNumber);
            // Ends the input; without it the render would go on waiting for more frames.
            input.close();

            EXPECT_EQ (host.end(), "exit 0") << strsignal (signalNumber);
            int bits = 0;
            EXPECT_EQ (readWav (folder["out.wav"], bits).getNumSamples(), 1000) << strsignal (signalNumber);
        }
    }

    // Stops a render in the middle of its input with different signals. The earlier output must
    // survive them all, and the temporary must be gone except after SIGKILL, which a process
    // cannot handle.
    TEST (RenderCommand, ARenderStoppedPartWayLeavesTheEarlierFileAndNoTemporaryBehind)
    {
        struct Case { int signalNumber; int leftBehind; };
        // `leftBehind` is the number of temporaries expected right after the host has ended.
        const Case cases[] =
        {
            { SIGQUIT, 0 },
            { SIGABRT, 0 },
            { SIGTERM, 0 },
            // Nothing can clean up after a kill: the next render to the file does.
            { SIGKILL, 1 },
        };

        for (const auto& c : cases)
        {
            Folder folder;
            const auto out = folder["out.wav"].getFullPathName().toStdString();
            folder["out.wav"].replaceWithText ("an earlier render");
            FedPipe input (folder["in.fifo"]);
            HostProcess host ({ "render", "--in", input.path, "--out", out, "--bypass" });

            // Part of the input: the render has its output open once its temporary is there.
            input.open();
            const auto bytes = quietWav (100000);
            // 80000 bytes are more than the 65536 that a Linux pipe holds by default, so this
            // returns only when the host has begun to read. The rest is held back, which keeps the
            // render from finishing.
            EXPECT_TRUE (input.write ({ bytes.begin(), bytes.begin() + 80000 }));
            // Sending the signal before the temporary exists would test nothing, so its appearance
            // is waited for.
            ASSERT_TRUE (waitUntil ([&] { return temporariesIn (folder) == 1; })) << strsignal (c.signalNumber);
            ::kill (host.pid, c.signalNumber);
            // The host has to end by the signal itself even though it cleans up first, so that
            // whoever started it can see what stopped it.
            EXPECT_EQ (host.end(), "signal " + std::to_string (c.signalNumber));
            // After the host's end, so it cannot have taken a closed pipe for the end of its
            // input.
            input.close();

            EXPECT_EQ (temporariesIn (folder), c.leftBehind) << strsignal (c.signalNumber);
            EXPECT_EQ (folder["out.wav"].loadFileAsString(), "an earlier render") << strsignal (c.signalNumber);

            // A full render to the same path, which must also clear away what the killed one left.
            ASSERT_EQ (render ({ "--out", out, "--bypass" }).status, 0);
            EXPECT_EQ (temporariesIn (folder), 0) << strsignal (c.signalNumber);
        }
    }

    // Runs six renders at the same time as separate processes. The two without a seed must differ,
    // although they start almost together, and the four with seed 777 must be equal whatever their
    // block size and whether they use the module.
    TEST (RenderCommand, RendersStartedTogetherDitherDifferentlyUnlessGivenOneSeed)
    {
        Folder folder;
        const auto path = [&] (const std::string& name) { return folder[name.c_str()].getFullPathName().toStdString(); };
        writeWav (folder["in.wav"], shortInput (5000), 44100.0);

        struct Run { std::string name; std::vector<std::string> options; };
        // The names become file names and say which way and block size were used; direct-512
        // relies on the default block.
        const std::vector<Run> runs
        {
            { "drawn-1",      {} },
            { "drawn-2",      {} },
            { "module-64",    { "--seed", "777", "--block", "64" } },
            { "module-4096",  { "--seed", "777", "--block", "4096" } },
            { "direct-1",     { "--seed", "777", "--block", "1", "--direct" } },
            { "direct-512",   { "--seed", "777", "--direct" } },
        };

        // Held by pointer because a ChildProcess can be neither copied nor moved. The order is
        // that of `runs`, so one index serves both.
        std::vector<std::unique_ptr<juce::ChildProcess>> processes;

        for (const auto& run : runs)
        {
            juce::StringArray args { TENVARO_HOST_EXECUTABLE, "render", "--in", path ("in.wav"), "--out", path (run.name + ".wav"),
                                     "--dither", "tpdf", "--shaping", "2", "--bits", "16" };

            for (const auto& option : run.options)
                args.add (option);

            processes.push_back (std::make_unique<juce::ChildProcess>());
            // The 0 asks for none of the host's output, so there is no pipe that could fill up and
            // stall it.
            ASSERT_TRUE (processes.back()->start (args, 0)) << run.name;
        }

        // A loop of its own: waiting inside the first one would run the renders one after another.
        for (size_t i = 0; i < processes.size(); ++i)
        {
            ASSERT_TRUE (processes[i]->waitForProcessToFinish (60000)) << runs[i].name;
            EXPECT_EQ (processes[i]->getExitCode(), 0u) << runs[i].name;
        }

        EXPECT_NE (contentsOf (folder["drawn-1.wav"]), contentsOf (folder["drawn-2.wav"]));

        // Compared with one of the four, which makes them all equal to each other.
        for (const auto* name : { "module-4096.wav", "direct-1.wav", "direct-512.wav" })
            EXPECT_EQ (contentsOf (folder[name]), contentsOf (folder["module-64.wav"])) << name;
    }

    // An empty file is readable but holds nothing, so it counts as a stored state that does not
    // fit: reported, ignored and no reason to fail. This is checked through the module and
    // directly, as the two take the state along different ways.
    TEST (RenderCommand, AnEmptyStateOrSettingsFileIsIgnoredAndSaidToBe)
    {
        Folder folder;
        const auto path = [&] (const char* name) { return folder[name].getFullPathName().toStdString(); };
        folder["empty"].create();

        struct Case { const char* option; std::string file; const char* says; };
        const Case cases[] =
        {
            { "--state-in", "/dev/null",      " holds no state of this plug-in; it was ignored\n" },
            { "--state-in", path ("empty"),   " holds no state of this plug-in; it was ignored\n" },
            { "--load",     path ("empty"),   " is not a settings file of this plug-in; it was ignored\n" },
        };

        for (const auto& c : cases)
            for (const auto way : { "--module", "--direct" })
            {
                std::vector<std::string> args { "--out", path ("out.wav"), c.option, c.file, "--bits", "16" };

                // --module takes a value and --direct does not, so the arguments are added
                // separately.
                if (way == std::string ("--module"))
                    args.insert (args.end(), { way, RenderCommand::defaultModulePath() });
                else
                    args.push_back (way);

                const auto result = render (args);
                EXPECT_EQ (result.status, 0) << c.option << " " << c.file << " " << way;
                // An exact comparison: one message per render, naming the file as it was given.
                EXPECT_EQ (result.err, "tenvaro-host: " + c.file + c.says) << way;
                EXPECT_NE (result.out.find ("settings: dither off, shaping off, bits 16"), std::string::npos) << result.out;
            }

        // Empty standard input, through the executable.
        EXPECT_EQ (shell ("'" TENVARO_HOST_EXECUTABLE "' render --out '" + path ("out.wav") + "' --state-in - < /dev/null 2> '"
                          + path ("said.txt") + "' > /dev/null"), 0);
        // Given "-", the command names /dev/stdin in its message.
        EXPECT_TRUE (folder["said.txt"].loadFileAsString().contains ("/dev/stdin holds no state of this plug-in; it was ignored"))
            << folder["said.txt"].loadFileAsString();
        // Neither the ignored states nor the renders themselves may leave a temporary in the
        // folder.
        EXPECT_EQ (temporariesIn (folder), 0);
    }

    TEST (RenderCommand, WritesAFileWhoseNameIsAsLongAsTheSystemAllows)
    {
        Folder folder;
        // 255 characters are the usual limit for one name on Linux. A temporary named by adding to
        // the output's own name would be too long to create.
        const auto name = std::string (255, 'x');
        const auto out = folder[name.c_str()];
        const auto result = render ({ "--out", out.getFullPathName().toStdString(), "--bits", "16", "--dither", "tpdf" });

        EXPECT_EQ (result.status, 0) << result.err;
        int bits = 0;
        // The full length of the built-in signal shows that the file was really written under that
        // name.
        EXPECT_EQ (readWav (out, bits).getNumSamples(), TestSignal::numFrames);
        EXPECT_EQ (temporariesIn (folder), 0);
    }
}
