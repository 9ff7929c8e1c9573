#include "CommandTestSupport.h"
#include "RenderCommand.h"
#include "ReferenceDither.h"
#include "TemporaryHome.h"
#include "TestSignal.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <memory>

namespace
{
    CommandResult render (const std::vector<std::string>& args)
    {
        return runCommand<RenderCommand> (args);
    }

    juce::AudioBuffer<float> readWav (const juce::File& file, int& bits)
    {
        std::unique_ptr<juce::AudioFormatReader> reader (juce::WavAudioFormat().createReaderFor (file.createInputStream().release(), true));

        if (reader == nullptr)
            return {};

        bits = (int) reader->bitsPerSample;
        juce::AudioBuffer<float> audio ((int) reader->numChannels, (int) reader->lengthInSamples);
        reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
        return audio;
    }

    void writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio)
    {
        file.deleteFile();
        std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
            file.createOutputStream().release(), 48000.0, (unsigned) audio.getNumChannels(), 32, {}, 0));
        ASSERT_NE (writer, nullptr);
        writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    }

    //==============================================================================
    TEST (RenderCommand, RejectsBadCommandLinesWithAClearMessage)
    {
        struct Case { std::vector<std::string> args; const char* message; };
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
        };

        for (const auto& c : cases)
        {
            std::string error;
            EXPECT_FALSE (RenderCommand::parse (c.args, error).has_value());
            EXPECT_EQ (error, c.message);
        }
    }

    TEST (RenderCommand, BadInputFilesFailWithAMessageAndLeaveAnEarlierOutputAlone)
    {
        Folder folder;
        const auto output = folder["out.wav"];
        output.replaceWithText ("an earlier render");

        folder["text.wav"].replaceWithText ("not audio at all");
        juce::AudioBuffer<float> mono (1, 100);
        mono.clear();
        writeWav (folder["mono.wav"], mono);

        struct Case { juce::File input; std::string message; };
        const Case cases[] =
        {
            { folder["missing.wav"], "no such file: " + folder["missing.wav"].getFullPathName().toStdString() },
            { folder["text.wav"],    folder["text.wav"].getFullPathName().toStdString() + " is not a WAV file" },
            { folder["mono.wav"],    folder["mono.wav"].getFullPathName().toStdString() + " has 1 channel(s); the plug-in takes stereo" },
        };

        for (const auto& c : cases)
        {
            const auto result = render ({ "--in", c.input.getFullPathName().toStdString(), "--out", output.getFullPathName().toStdString() });
            EXPECT_EQ (result.status, 1);
            EXPECT_EQ (result.err, "tenvaro-host: " + c.message + "\n");
        }

        EXPECT_EQ (output.loadFileAsString(), "an earlier render");

        const auto unwritable = render ({ "--out", folder["no/such/folder/out.wav"].getFullPathName().toStdString() });
        EXPECT_EQ (unwritable.status, 1);
    }

    TEST (RenderCommand, BuiltInSignalRendersExactlyAsTheEngineComputesWhateverTheBlockSize)
    {
        Folder folder;
        auto expected = TestSignal::create();
        ReferenceDither reference (77, 1, 2, 1);

        for (int i = 0; i < expected.getNumSamples(); ++i)
            reference.processFrame (expected.getWritePointer (0)[i], expected.getWritePointer (1)[i]);

        for (const char* block : { "64", "4096", "1" })
        {
            const auto output = folder["out.wav"];
            const auto result = render ({ "--out", output.getFullPathName().toStdString(), "--dither", "tpdf",
                                          "--shaping", "2", "--bits", "16", "--seed", "77", "--block", block });
            ASSERT_EQ (result.status, 0) << result.err;

            int bits = 0;
            const auto actual = readWav (output, bits);
            EXPECT_EQ (bits, 32);
            ASSERT_EQ (actual.getNumSamples(), TestSignal::numFrames);

            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < actual.getNumSamples(); ++i)
                    ASSERT_EQ (actual.getSample (channel, i), expected.getSample (channel, i)) << "block " << block << " frame " << i;
        }
    }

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

        const auto renderAs = [&] (const char* bitsOption, const char* format)
        {
            const auto output = folder[(std::string (format) + bitsOption + ".wav").c_str()];
            const auto result = render ({ "--in", folder["in.wav"].getFullPathName().toStdString(), "--out", output.getFullPathName().toStdString(),
                                          "--dither", "hp-tpdf", "--shaping", "1", "--bits", bitsOption, "--seed", "5", "--format", format });
            EXPECT_EQ (result.status, 0) << result.err;
            int bits = 0;
            auto audio = readWav (output, bits);
            return std::make_pair (bits, audio);
        };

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
                    ASSERT_EQ (integer.getSample (channel, i), std::clamp (reference.getSample (channel, i), -1.0f, top)) << format << " frame " << i;
                }
        }
    }

    TEST (RenderCommand, SummaryReportsFramesSettingsPeakAndErrorLevel)
    {
        Folder folder;
        const auto result = render ({ "--out", folder["out.wav"].getFullPathName().toStdString(), "--bits", "16", "--bypass", "--seed", "1" });
        ASSERT_EQ (result.status, 0) << result.err;

        EXPECT_NE (result.out.find ("frames: 441000 at 44100 Hz, blocks of 512\n"), std::string::npos) << result.out;
        EXPECT_NE (result.out.find ("settings: dither off, shaping off, bits 16, bypass on, seed 1\n"), std::string::npos);
        EXPECT_NE (result.out.find ("peak: -6.0"), std::string::npos);
        // Bypassed: the output is the input, so there is no error at all.
        EXPECT_NE (result.out.find ("error RMS (output - input): -inf dBFS\n"), std::string::npos);
    }

    //==============================================================================
    juce::MemoryBlock contentsOf (const juce::File& file)
    {
        juce::MemoryBlock data;
        file.loadFileAsData (data);
        return data;
    }

    TEST (RenderCommand, StateSavedAfterARenderRestoresTheSameRender)
    {
        Folder folder;
        const auto path = [&] (const char* name) { return folder[name].getFullPathName().toStdString(); };

        auto result = render ({ "--out", path ("first.wav"), "--dither", "hp-tpdf", "--shaping", "3", "--bits", "20",
                                "--seed", "9", "--state-out", path ("session.state") });
        ASSERT_EQ (result.status, 0) << result.err;

        const auto state = contentsOf (folder["session.state"]);
        const std::string text (static_cast<const char*> (state.getData()), state.getSize());
        EXPECT_EQ (text.substr (0, 4), "VC2!");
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
            EXPECT_EQ (contentsOf (folder["again.wav"]), contentsOf (folder["first.wav"])) << option;
        }

        // An option on the command line wins over the stored state.
        result = render ({ "--out", path ("other.wav"), "--state-in", path ("session.state"), "--bits", "16" });
        ASSERT_EQ (result.status, 0) << result.err;
        EXPECT_NE (result.out.find ("settings: dither hp-tpdf, shaping 3, bits 16"), std::string::npos) << result.out;
    }

    TEST (RenderCommand, StoredStatesThatCannotBeReadFailAndThoseThatDoNotFitAreIgnored)
    {
        Folder folder;
        const auto path = [&] (const char* name) { return folder[name].getFullPathName().toStdString(); };
        folder["garbage"].replaceWithText ("VC2! but nothing after it that fits");

        for (const auto* option : { "--state-in", "--load" })
        {
            auto result = render ({ "--out", path ("out.wav"), option, path ("missing") });
            EXPECT_EQ (result.status, 1);
            EXPECT_EQ (result.err, "tenvaro-host: cannot read " + path ("missing") + "\n");

            result = render ({ "--out", path ("out.wav"), option, path ("garbage"), "--dither", "tpdf" });
            EXPECT_EQ (result.status, 0) << result.err;
            EXPECT_NE (result.err.find (path ("garbage")), std::string::npos);
            EXPECT_NE (result.err.find ("it was ignored"), std::string::npos) << result.err;
            EXPECT_NE (result.out.find ("settings: dither tpdf, shaping off, bits off, bypass off"), std::string::npos) << result.out;
        }

        const auto unwritable = render ({ "--out", path ("out.wav"), "--state-out", path ("no/such/folder/state") });
        EXPECT_EQ (unwritable.status, 1);
    }
}
