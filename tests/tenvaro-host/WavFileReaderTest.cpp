#include "MutationFuzzer.h"
#include "TestPlatform.h"
#include "WavBytes.h"
#include "WavFileReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>

#include <unistd.h>

namespace
{
    /** A file path for one test, removed afterwards. */
    struct ScratchPath
    {
        std::string path;

        explicit ScratchPath (const char* name)
            : path ((std::filesystem::temp_directory_path() / ("wav-reader-" + std::to_string (::getpid()) + "-" + name)).string()) {}

        ~ScratchPath()    { std::remove (path.c_str()); }

        void write (std::string_view bytes) const
        {
            auto* file = std::fopen (path.c_str(), "wb");
            ASSERT_NE (file, nullptr);
            std::fwrite (bytes.data(), 1, bytes.size(), file);
            std::fclose (file);
        }
    };

    /** Reads every frame there is, in reads of varying size; returns the count. */
    int64_t readAll (WavFileReader& reader, std::mt19937& random)
    {
        std::vector<std::vector<float>> planes ((size_t) reader.format().channels, std::vector<float> (300));
        std::vector<float*> pointers;

        for (auto& plane : planes)
            pointers.push_back (plane.data());

        for (int64_t total = 0;;)
        {
            const auto got = reader.read (pointers.data(), 1 + (int) (random() % 300));

            if (got <= 0)
                return got < 0 ? -1 : total;

            total += got;
        }
    }

    //==============================================================================
    // Mutated files, short and long, must be read or refused, never read past.
    TEST (WavFileReader, TakesAnyFile)
    {
        ScratchPath scratch ("fuzz.wav");
        std::mt19937 random (20261212);
        long opened = 0;

        MutationFuzzer::Options options;
        options.inputs = MutationFuzzer::inputsForThisBuild (3000);
        options.dictionary = { "RIFF", "RF64", "WAVE", "fmt ", "data", "ds64", "JUNK", "LIST", std::string ("\xfe\xff", 2),
                               std::string ("\x01\x00", 2), std::string ("\x03\x00", 2), std::string ("\x10\x00\x00\x00", 4) };

        const auto result = MutationFuzzer::run (MutationFuzzer::loadCorpus (std::filesystem::path (TENVARO_FUZZ_CORPUS) / "wav"), [&] (std::string_view bytes)
        {
            scratch.write (bytes);
            std::string error;
            const auto reader = WavFileReader::open (scratch.path, error);

            if (reader == nullptr)
            {
                EXPECT_FALSE (error.empty());
                return;
            }

            const auto& format = reader->format();
            ASSERT_GT (format.channels, 0);
            ASSERT_GE (format.bytesPerSample, 1);
            ASSERT_LE (format.bytesPerSample, 8);
            if (reader->framesInHeader() != WavFileReader::unknownLength)
            {
                ASSERT_LE (reader->framesAvailable(), reader->framesInHeader());
            }

            ASSERT_LE (reader->framesAvailable() * format.channels * format.bytesPerSample, (int64_t) bytes.size());

            // Reading needs a plane per channel: read those of a few channels.
            if (format.channels <= 8)
            {
                ++opened;
                EXPECT_EQ (readAll (*reader, random), reader->framesAvailable()) << "with " << bytes.size() << " bytes";
            }
        }, options);

        EXPECT_EQ (result.inputsRun, options.inputs);
        // Enough files stay whole that reading is exercised too.
        EXPECT_GT (opened, result.inputsRun / 10);
    }

    // The bytes that a file opened as text would change (a carriage return and
    // line feed taken as one, 0x1a taken for the end) are samples like any other.
    TEST (WavFileReader, ReadsEveryByteAsItIsInTheFile)
    {
        ScratchPath file ("text-bytes.wav");
        const std::vector<uint8_t> samples { 0x0d, 0x0a, 0x0a, 0x0d, 0x1a, 0x00, 0x0a, 0x00, 0x0d, 0x0a, 0x1a, 0x1a };
        const auto bytes = WavBytes { 1, 2, 44100, 4, 16, {}, samples }.build();
        file.write (std::string_view (reinterpret_cast<const char*> (bytes.data()), bytes.size()));

        std::string error;
        const auto reader = WavFileReader::open (file.path, error);
        ASSERT_NE (reader, nullptr) << error;
        ASSERT_EQ (reader->framesAvailable(), 3);

        std::vector<float> left (3), right (3);
        float* planes[] { left.data(), right.data() };
        ASSERT_EQ (reader->read (planes, 3), 3);

        const auto sample = [&] (size_t i) { return (float) (int16_t) (samples[2 * i] | samples[2 * i + 1] << 8) / 32768.0f; };
        EXPECT_EQ (left, (std::vector<float> { sample (0), sample (2), sample (4) }));
        EXPECT_EQ (right, (std::vector<float> { sample (1), sample (3), sample (5) }));
    }

    // A pipe cannot seek: chunks before the samples are read past, and how many
    // frames there are shows only when it runs out.
    TEST (WavFileReader, ReadsFromAPipe)
    {
        ScratchPath pipe ("pipe");
        ASSERT_TRUE (TestPlatform::makeFifo (pipe.path));

        WavBytes wav { 1, 2, 44100, 4, 16, std::vector<uint8_t> (2), { 0x00, 0x40, 0x00, 0xc0, 0x01, 0x00, 0xff, 0xff }, 400 };
        const auto whole = wav.build();
        const auto data = whole.end() - 16;

        // A chunk of 4999 bytes and its pad byte between fmt and data.
        std::vector<uint8_t> bytes (whole.begin(), data);
        const uint8_t list[] = { 'L', 'I', 'S', 'T', 0x87, 0x13, 0, 0 };
        bytes.insert (bytes.end(), std::begin (list), std::end (list));
        bytes.resize (bytes.size() + 5000, 0x55);
        bytes.insert (bytes.end(), data, whole.end());

        std::thread writer ([&]
        {
            auto* file = std::fopen (pipe.path.c_str(), "wb");
            ASSERT_NE (file, nullptr);
            EXPECT_EQ (std::fwrite (bytes.data(), 1, bytes.size(), file), bytes.size());
            std::fclose (file);
        });

        std::string error;
        const auto reader = WavFileReader::open (pipe.path, error);
        ASSERT_NE (reader, nullptr) << error;
        EXPECT_EQ (reader->framesInHeader(), 100);

        float left[8] {}, right[8] {};
        float* planes[] = { left, right };
        EXPECT_EQ (reader->read (planes, 8), 2);
        EXPECT_EQ (reader->read (planes, 8), 0);
        writer.join();

        EXPECT_EQ (left[0], 0.5f);
        EXPECT_EQ (right[0], -0.5f);
        EXPECT_EQ (left[1], 1.0f / 32768);
        EXPECT_EQ (right[1], -1.0f / 32768);
    }

    /** Chunks of odd size, with and without the pad byte that should follow them:
        where the bytes after a chunk read as a chunk's name only without the pad,
        it was left out, and the rest of the file is read as it stands.
    */
    TEST (WavFileReader, ReadsOddChunksWithOrWithoutTheirPadByte)
    {
        const std::vector<uint8_t> fmt { 'f', 'm', 't', ' ', 16, 0, 0, 0, 3, 0, 2, 0, 0x44, 0xac, 0, 0, 0x20, 0x62, 0x05, 0, 8, 0, 32, 0 };
        const auto samples = WavBytes::of<float> ({ 0.5f, -0.5f, 0.25f, -0.25f });
        std::vector<uint8_t> data { 'd', 'a', 't', 'a', 16, 0, 0, 0 };
        data.insert (data.end(), samples.begin(), samples.end());

        const auto chunk = [] (const char* name, std::vector<uint8_t> content, std::vector<uint8_t> pad)
        {
            std::vector<uint8_t> bytes (name, name + 4);
            const auto size = content.size();
            bytes.insert (bytes.end(), { (uint8_t) size, (uint8_t) (size >> 8), 0, 0 });
            bytes.insert (bytes.end(), content.begin(), content.end());
            bytes.insert (bytes.end(), pad.begin(), pad.end());
            return bytes;
        };

        auto oddFmt = fmt;
        oddFmt[4] = 17;
        oddFmt.push_back (0);

        // Two frames and three bytes of a frame that is not there.
        auto cutFrame = samples;
        cutFrame.insert (cutFrame.end(), { 1, 2, 3 });

        struct Case { const char* name; std::vector<std::vector<uint8_t>> chunks; int64_t frames; };
        const Case cases[] =
        {
            { "odd chunk, zero pad",           { fmt, chunk ("LIST", { 1, 2, 3 }, { 0 }), data },     2 },
            { "odd chunk, pad 'U'",            { fmt, chunk ("LIST", { 1, 2, 3 }, { 'U' }), data },   2 },
            { "odd chunk, no pad",             { fmt, chunk ("LIST", { 1, 2, 3 }, {}), data },        2 },
            { "odd fmt, no pad",               { oddFmt, data },                                      2 },
            { "odd data at the end, no pad",   { fmt, chunk ("data", cutFrame, {}) },                 2 },
        };

        for (const auto& c : cases)
        {
            std::vector<uint8_t> bytes { 'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E' };

            for (const auto& part : c.chunks)
                bytes.insert (bytes.end(), part.begin(), part.end());

            ScratchPath file ("odd");
            file.write (std::string_view (reinterpret_cast<const char*> (bytes.data()), bytes.size()));
            std::string error;
            const auto reader = WavFileReader::open (file.path, error);
            ASSERT_NE (reader, nullptr) << c.name << ": " << error;
            EXPECT_EQ (reader->framesAvailable(), c.frames) << c.name;

            float left[4] {}, right[4] {};
            float* planes[] = { left, right };
            EXPECT_EQ (reader->read (planes, 4), c.frames) << c.name;
            EXPECT_EQ (left[1], 0.25f) << c.name;
            EXPECT_EQ (right[1], -0.25f) << c.name;
        }
    }
}
