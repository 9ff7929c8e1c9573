#include "WavBytes.h"
#include "WavFileReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    /** A file path for one test, removed afterwards. */
    struct ScratchPath
    {
        std::string path;

        explicit ScratchPath (const char* name)
            : path ((std::getenv ("TMPDIR") != nullptr ? std::string (std::getenv ("TMPDIR")) : std::string ("/tmp"))
                    + "/wav-reader-" + std::to_string (::getpid()) + "-" + name) {}

        ~ScratchPath()    { ::unlink (path.c_str()); }

        void write (const std::vector<uint8_t>& bytes) const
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

        int64_t total = 0;

        for (;;)
        {
            const auto got = reader.read (pointers.data(), 1 + (int) (random() % 300));

            if (got <= 0)
                return got < 0 ? -1 : total;

            total += got;
        }
    }

    std::vector<WavBytes> corpus()
    {
        std::vector<uint8_t> ramp (96);

        for (size_t i = 0; i < ramp.size(); ++i)
            ramp[i] = (uint8_t) (i * 37);

        return {
            { 1, 2, 44100, 4, 16, {}, ramp },
            { 1, 2, 44100, 6, 20, {}, ramp },
            { 1, 1, 8000, 1, 8, {}, ramp },
            { 0xfffe, 2, 96000, 6, 24, WavBytes::extensible (24, 1), ramp },
            { 3, 2, 48000, 16, 64, {}, ramp },
            { 3, 2, 48000, 8, 32, {}, ramp, 4000 },
            { 3, 2, 48000, 8, 32, {}, ramp, {}, 1ull << 40 },
        };
    }

    //==============================================================================
    // Mutated headers, short and long, must be read or refused, never read past.
    TEST (WavFileReader, SurvivesMutatedFiles)
    {
        ScratchPath scratch ("fuzz.wav");
        std::mt19937 random (20261212);
        const auto seeds = corpus();
        int opened = 0;

        for (int iteration = 0; iteration < 4000; ++iteration)
        {
            auto bytes = seeds[random() % seeds.size()].build();

            for (auto mutations = random() % 6; mutations > 0; --mutations)
                bytes[random() % bytes.size()] = (uint8_t) random();

            if (random() % 4 == 0)
                bytes.resize (random() % bytes.size());

            scratch.write (bytes);
            std::string error;
            const auto reader = WavFileReader::open (scratch.path, error);

            if (reader == nullptr)
            {
                EXPECT_FALSE (error.empty());
                continue;
            }

            const auto& format = reader->format();
            ASSERT_GT (format.channels, 0);
            ASSERT_GE (format.bytesPerSample, 1);
            ASSERT_LE (format.bytesPerSample, 8);
            ASSERT_LE (reader->framesAvailable(), reader->framesInHeader());
            ASSERT_LE (reader->framesAvailable() * format.channels * format.bytesPerSample, (int64_t) bytes.size());

            // Reading needs a plane per channel: read those of a few channels.
            if (format.channels <= 8)
            {
                ++opened;
                EXPECT_EQ (readAll (*reader, random), reader->framesAvailable());
            }
        }

        // The mutations leave enough files whole that reading is exercised too.
        EXPECT_GT (opened, 1000);
    }

    // A pipe cannot seek: chunks before the samples are read past, and how many
    // frames there are shows only when it runs out.
    TEST (WavFileReader, ReadsFromAPipe)
    {
        ScratchPath pipe ("pipe");
        ASSERT_EQ (::mkfifo (pipe.path.c_str(), 0600), 0);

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
            const auto fd = ::open (pipe.path.c_str(), O_WRONLY);
            EXPECT_EQ (::write (fd, bytes.data(), bytes.size()), (ssize_t) bytes.size());
            ::close (fd);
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
}
