#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

//==============================================================================
/** Reads the samples of a WAV file (RIFF or RF64) as float, one plane per
    channel, in large sequential reads.

    It decodes integer PCM in 1- to 4-byte words (8-bit offset binary, wider
    words signed; fewer valid bits than the word holds, such as 12 bits in two
    bytes or 20 in three, sit at the top of the word as the format puts them)
    and 32- or 64-bit float. Any other encoding is refused by name rather than
    read as something it is not.

    It reads front to back and only skips forward, so a pipe serves as well as
    a file. It does no allocation per read beyond the buffer for its largest read.
*/
class WavFileReader
{
public:
    enum class Encoding { integer, floatingPoint };

    struct Format
    {
        Encoding encoding = Encoding::integer;
        int channels = 0;
        int bytesPerSample = 0;
        uint32_t sampleRate = 0;
    };

    /** Opens `path` and reads its header up to the samples. On failure returns
        nothing and sets `error` to the reason, worded to follow the file's name
        (for example "is not a WAV file").
    */
    static std::unique_ptr<WavFileReader> open (const std::string& path, std::string& error);

    ~WavFileReader();

    WavFileReader (const WavFileReader&) = delete;
    WavFileReader& operator= (const WavFileReader&) = delete;

    const Format& format() const noexcept          { return fileFormat; }

    /** The frames the header gives, and those the file really holds where that is
        known before reading (a file on disk); a pipe can only tell by running out.
        A header written where the length was not known yet (sizes of all ones, as
        a file streamed to a pipe has) gives `unknownLength`, and so does a pipe
        with such a header: its samples are read to its end.
    */
    static constexpr int64_t unknownLength = -1;

    int64_t framesInHeader() const noexcept        { return headerFrames; }
    int64_t framesAvailable() const noexcept       { return availableFrames; }

    /** Reads up to `count` frames into the first `count` samples of each of
        `planes` (one per channel). Returns the frames read: fewer than asked at
        the end of the samples, -1 on a read error.
    */
    int read (float* const* planes, int count);

private:
    explicit WavFileReader (int descriptor);

    bool readHeader (std::string& error);

    /** Takes the data chunk's `dataSize` bytes, or all that follows where the size
        is not known, as the samples to read; a file on disk that ends before them
        holds only the frames it has.
    */
    void beginData (const Format& format, std::optional<uint64_t> dataSize);

    bool readExactly (void* destination, size_t size);
    bool skip (uint64_t size);
    size_t readSome (uint8_t* destination, size_t size);

    int fd;
    Format fileFormat;
    int64_t headerFrames = 0, availableFrames = 0, framesLeft = 0;
    std::vector<uint8_t> bytes;
};
