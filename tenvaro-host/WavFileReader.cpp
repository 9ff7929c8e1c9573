#include "WavFileReader.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined (_WIN32)
 #include <filesystem>
 #include <io.h>
#endif

namespace
{
   #if defined (_WIN32)
    /** Windows opens a file as text unless told otherwise, which would change the
        samples' bytes; its file names are UTF-16.
    */
    int openForReading (const std::string& path)
    {
        return ::_wopen (std::filesystem::u8path (path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    }

    using ReadSize = unsigned int;
   #else
    int openForReading (const std::string& path)
    {
        return ::open (path.c_str(), O_RDONLY | O_CLOEXEC);
    }

    using ReadSize = size_t;
   #endif

    constexpr size_t readChunkBytes = 1 << 20;

    /** The size field of a file written where its length was not known yet. */
    constexpr uint32_t streamedSize = 0xffffffffu;

    uint32_t littleEndian32 (const uint8_t* p) noexcept
    {
        return (uint32_t) p[0] | (uint32_t) p[1] << 8 | (uint32_t) p[2] << 16 | (uint32_t) p[3] << 24;
    }

    uint16_t littleEndian16 (const uint8_t* p) noexcept
    {
        return (uint16_t) (p[0] | p[1] << 8);
    }

    uint64_t littleEndian64 (const uint8_t* p) noexcept
    {
        return (uint64_t) littleEndian32 (p) | (uint64_t) littleEndian32 (p + 4) << 32;
    }

    bool isTag (const uint8_t* p, const char* tag) noexcept
    {
        return std::memcmp (p, tag, 4) == 0;
    }

    /** Whether four bytes can be a chunk's name: printable characters. */
    bool isChunkName (const uint8_t* p) noexcept
    {
        return std::all_of (p, p + 4, [] (uint8_t c) { return c >= 0x20 && c <= 0x7e; });
    }

    constexpr uint16_t formatPcm = 1, formatFloat = 3, formatExtensible = 0xfffe;

    /** The names of the encodings people meet in WAV files that this reader
        does not decode, by format tag.
    */
    std::string encodingName (uint16_t tag)
    {
        switch (tag)
        {
            case 0x0002: return "Microsoft ADPCM";
            case 0x0006: return "A-law";
            case 0x0007: return "mu-law";
            case 0x0011: return "IMA ADPCM";
            case 0x0031: return "GSM 6.10";
            case 0x0050: return "MPEG";
            case 0x0055: return "MPEG Layer 3";
            case 0x00ff: return "AAC";
            case 0xf1ac: return "FLAC";
            default: break;
        }

        char text[32];
        std::snprintf (text, sizeof (text), "format 0x%04x", tag);
        return text;
    }

    std::string refusal (const std::string& what)
    {
        return "holds " + what + " samples; render reads integer PCM of 8 to 32 bits and 32- or 64-bit float";
    }

    /** The format tag hidden in a WAVE_FORMAT_EXTENSIBLE sub-format: its first
        two bytes, when the rest is the standard suffix every such GUID shares.
    */
    std::optional<uint16_t> subFormatTag (const uint8_t* guid)
    {
        static constexpr uint8_t suffix[] = { 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71 };

        if (std::memcmp (guid + 2, suffix, sizeof (suffix)) != 0)
            return std::nullopt;

        return littleEndian16 (guid);
    }

    /** Checks the fmt chunk and says what it holds, or why it cannot be read. */
    std::optional<WavFileReader::Format> formatOf (const uint8_t* fmt, uint32_t size, std::string& error)
    {
        auto tag = littleEndian16 (fmt);
        const auto channels = littleEndian16 (fmt + 2);
        const auto sampleRate = littleEndian32 (fmt + 4);
        const auto blockAlign = littleEndian16 (fmt + 12);
        const auto bits = littleEndian16 (fmt + 14);

        if (tag == formatExtensible)
        {
            const auto inner = size >= 40 ? subFormatTag (fmt + 24) : std::nullopt;

            if (! inner)
            {
                error = refusal ("an unknown kind of");
                return std::nullopt;
            }

            tag = *inner;
        }

        if (tag != formatPcm && tag != formatFloat)
        {
            error = refusal (encodingName (tag));
            return std::nullopt;
        }

        // Named, since a reader of the message would otherwise look for the fault elsewhere.
        if (sampleRate == 0)
        {
            error = "has a sample rate of 0 Hz";
            return std::nullopt;
        }

        if (channels == 0 || blockAlign == 0 || blockAlign % channels != 0)
        {
            error = "is not a WAV file";
            return std::nullopt;
        }

        WavFileReader::Format format;
        format.channels = channels;
        format.sampleRate = sampleRate;
        format.bytesPerSample = blockAlign / channels;
        const auto wordBits = 8 * format.bytesPerSample;

        if (tag == formatPcm)
        {
            // Valid bits fill the word down from its top, so a word that holds them
            // with less than a byte to spare decodes as a word of its own width.
            if (format.bytesPerSample <= 4 && bits <= wordBits && bits > wordBits - 8)
                return format;

            error = refusal (std::to_string (bits) + "-bit PCM in " + std::to_string (format.bytesPerSample) + "-byte");
            return std::nullopt;
        }

        format.encoding = WavFileReader::Encoding::floatingPoint;

        if ((bits == 32 || bits == 64) && bits == wordBits)
            return format;

        error = refusal (std::to_string (bits) + "-bit float in " + std::to_string (format.bytesPerSample) + "-byte");
        return std::nullopt;
    }

    //==============================================================================
    /** An integer word of `bytes` bytes as a float in -1..1. The word is placed in
        the top of an int32, so every width shares one scale, 2^-31, which leaves
        16- and 24-bit values exact.
    */
    template <int bytes>
    float integerSample (const uint8_t* p) noexcept
    {
        uint32_t word = 0;

        for (int i = 0; i < bytes; ++i)
            word |= (uint32_t) p[i] << (32 - 8 * bytes + 8 * i);

        if constexpr (bytes == 1)
            word ^= 0x80000000u;   // 8-bit WAV is offset binary

        return (float) (int32_t) word * (1.0f / 2147483648.0f);
    }

    template <typename FloatType>
    float floatSample (const uint8_t* p) noexcept
    {
        FloatType value;
        std::memcpy (&value, p, sizeof (value));
        return (float) value;
    }

    template <float (*sample) (const uint8_t*) noexcept, int bytes>
    void deinterleave (const uint8_t* source, float* const* planes, int channels, int count) noexcept
    {
        // Stereo, the case that counts, in one pass that the compiler vectorises.
        if (channels == 2)
        {
            auto* left = planes[0];
            auto* right = planes[1];

            for (int i = 0; i < count; ++i)
            {
                left[i] = sample (source + (size_t) (2 * i) * bytes);
                right[i] = sample (source + (size_t) (2 * i + 1) * bytes);
            }

            return;
        }

        for (int channel = 0; channel < channels; ++channel)
        {
            auto* plane = planes[channel];
            const auto* p = source + channel * bytes;
            const auto stride = (size_t) (channels * bytes);

            for (int i = 0; i < count; ++i)
                plane[i] = sample (p + (size_t) i * stride);
        }
    }

    void decode (const WavFileReader::Format& format, const uint8_t* source, float* const* planes, int count) noexcept
    {
        const auto channels = format.channels;

        if (format.encoding == WavFileReader::Encoding::floatingPoint)
        {
            if (format.bytesPerSample == 4)
                deinterleave<floatSample<float>, 4> (source, planes, channels, count);
            else
                deinterleave<floatSample<double>, 8> (source, planes, channels, count);

            return;
        }

        switch (format.bytesPerSample)
        {
            case 1:  deinterleave<integerSample<1>, 1> (source, planes, channels, count); break;
            case 2:  deinterleave<integerSample<2>, 2> (source, planes, channels, count); break;
            case 3:  deinterleave<integerSample<3>, 3> (source, planes, channels, count); break;
            default: deinterleave<integerSample<4>, 4> (source, planes, channels, count); break;
        }
    }
}

//==============================================================================
std::unique_ptr<WavFileReader> WavFileReader::open (const std::string& path, std::string& error)
{
    const auto descriptor = openForReading (path);

    if (descriptor < 0)
    {
        error = std::string ("cannot be read: ") + std::strerror (errno);
        return nullptr;
    }

   #if defined (POSIX_FADV_SEQUENTIAL)
    // Read front to back: the kernel may read ahead as far as it likes.
    ::posix_fadvise (descriptor, 0, 0, POSIX_FADV_SEQUENTIAL);
   #endif
    std::unique_ptr<WavFileReader> reader (new WavFileReader (descriptor));

    if (! reader->readHeader (error))
        return nullptr;

    return reader;
}

WavFileReader::WavFileReader (int descriptor) : fd (descriptor) {}

WavFileReader::~WavFileReader()
{
    ::close (fd);
}

bool WavFileReader::readHeader (std::string& error)
{
    const auto notWav = [&error]
    {
        error = "is not a WAV file";
        return false;
    };

    uint8_t riff[12];

    if (! readExactly (riff, sizeof (riff)) || ! (isTag (riff, "RIFF") || isTag (riff, "RF64")) || ! isTag (riff + 8, "WAVE"))
        return notWav();

    const auto isRf64 = isTag (riff, "RF64");
    std::optional<Format> format;
    std::optional<uint64_t> dataSize64;

    // A chunk of odd size is followed by a pad byte. Some writers leave it out:
    // where the bytes after the chunk read as a chunk's name only without the pad,
    // there is none. What is read ahead to tell is carried into the next header.
    uint8_t ahead[5];
    size_t carried = 0;

    const auto skipPadding = [this, &ahead, &carried] (uint32_t size)
    {
        if ((size & 1) == 0)
            return true;

        const auto got = readSome (ahead, sizeof (ahead));

        if (got == (size_t) -1)
            return false;

        const auto padLeftOut = got == sizeof (ahead) && ! isChunkName (ahead + 1) && isChunkName (ahead);

        if (! padLeftOut && got > 0)
            std::memmove (ahead, ahead + 1, got - 1);

        carried = padLeftOut ? got : (got > 0 ? got - 1 : 0);
        return true;
    };

    for (;;)
    {
        uint8_t header[8];
        const auto start = std::exchange (carried, 0);
        std::memcpy (header, ahead, start);

        if (! readExactly (header + start, sizeof (header) - start))
            return notWav();

        const auto size = littleEndian32 (header + 4);

        if (isTag (header, "fmt ") && size >= 16 && size <= 1024)
        {
            uint8_t fmt[1024];

            if (! readExactly (fmt, size) || ! skipPadding (size))
                return notWav();

            if (format = formatOf (fmt, size, error); ! format)
                return false;
        }
        else if (isTag (header, "ds64") && isRf64 && size >= 24 && size <= 1024)
        {
            uint8_t ds64[1024];

            if (! readExactly (ds64, size) || ! skipPadding (size))
                return notWav();

            dataSize64 = littleEndian64 (ds64 + 8);
        }
        else if (isTag (header, "data"))
        {
            if (! format)
                return notWav();

            // An RF64 file gives the real size in its ds64 chunk and all ones here;
            // a RIFF file written to a pipe gives all ones for a size not known.
            if (size != streamedSize)
                beginData (*format, size);
            else if (isRf64 && dataSize64)
                beginData (*format, *dataSize64);
            else
                beginData (*format, std::nullopt);

            return true;
        }
        else if (! skip (size) || ! skipPadding (size))
        {
            return notWav();
        }
    }
}

void WavFileReader::beginData (const Format& format, std::optional<uint64_t> dataSize)
{
    const auto frameBytes = (uint64_t) format.channels * (uint64_t) format.bytesPerSample;
    fileFormat = format;
    headerFrames = dataSize ? (int64_t) std::min (*dataSize / frameBytes, (uint64_t) INT64_MAX) : unknownLength;
    availableFrames = headerFrames;

    struct stat status {};

    if (::fstat (fd, &status) == 0 && S_ISREG (status.st_mode))
        if (const auto start = ::lseek (fd, 0, SEEK_CUR); start >= 0 && status.st_size >= start)
        {
            const auto held = (int64_t) ((uint64_t) (status.st_size - start) / frameBytes);
            availableFrames = headerFrames == unknownLength ? held : std::min (headerFrames, held);
        }

    framesLeft = availableFrames == unknownLength ? INT64_MAX : availableFrames;
}

int WavFileReader::read (float* const* planes, int count)
{
    const auto frameBytes = (size_t) (fileFormat.channels * fileFormat.bytesPerSample);
    const auto wanted = (int) std::min ((int64_t) std::max (count, 0), framesLeft);
    bytes.resize (std::max (bytes.size(), (size_t) wanted * frameBytes));

    const auto got = readSome (bytes.data(), (size_t) wanted * frameBytes);

    if (got == (size_t) -1)
        return -1;

    // A partial frame at the very end of a truncated file is dropped.
    const auto frames = (int) (got / frameBytes);
    decode (fileFormat, bytes.data(), planes, frames);
    framesLeft = frames < wanted ? 0 : framesLeft - frames;
    return frames;
}

//==============================================================================
/** Reads until `size` bytes are in or the file ends; -1 on an error. */
size_t WavFileReader::readSome (uint8_t* destination, size_t size)
{
    size_t done = 0;

    while (done < size)
    {
        const auto result = ::read (fd, destination + done, static_cast<ReadSize> (std::min (size - done, readChunkBytes)));

        if (result < 0 && errno == EINTR)
            continue;

        if (result < 0)
            return (size_t) -1;

        if (result == 0)
            break;

        done += (size_t) result;
    }

    return done;
}

bool WavFileReader::readExactly (void* destination, size_t size)
{
    return readSome (static_cast<uint8_t*> (destination), size) == size;
}

bool WavFileReader::skip (uint64_t size)
{
    if (size == 0)
        return true;

    if (::lseek (fd, (off_t) size, SEEK_CUR) >= 0)
        return true;

    // A pipe cannot seek: read past what is skipped.
    uint8_t discard[4096];

    for (; size > 0; size -= std::min (size, (uint64_t) sizeof (discard)))
        if (! readExactly (discard, (size_t) std::min (size, (uint64_t) sizeof (discard))))
            return false;

    return true;
}
