#include "RenderCommand.h"

#include "CommandLine.h"
#include "DirectPlugIn.h"
#include "MessagePrefix.h"
#include "ModulePlugIn.h"
#include "RenderPipeline.h"
#include "StereoSource.h"
#include "StoredState.h"
#include "WavDestination.h"

#include "system_clock/SystemClock.h"

#include <cmath>
#include <cstring>
#include <iomanip>
#include <limits>
#include <memory>

#if defined (__SSE4_1__)
 #include <smmintrin.h>
#endif

namespace
{
    /** The words an option accepts, in step order of its parameter. */
    struct Choice
    {
        const char* option;
        ParameterIndex parameter;
        std::vector<std::string> words;
    };

    const Choice choices[] =
    {
        { "dither",  fxDitherType,   { "off", "tpdf", "hp-tpdf" } },
        { "shaping", fxNoiseShaping, { "off", "1", "2", "3" } },
        { "bits",    fxBitDepth,     { "off", "16", "20" } },
    };

    const std::vector<std::string> formatWords { "float", "pcm16", "pcm24" };
    constexpr int formatBits[] = { 32, 16, 24 };

    /** A whole decimal number from `min` to `max`, and nothing else. */
    std::optional<int64_t> parseNumber (const std::string& text, int64_t min, int64_t max)
    {
        if (text.empty() || text.size() > 18 || text.find_first_not_of ("0123456789") != std::string::npos)
            return std::nullopt;

        const auto value = std::stoll (text);
        return value >= min && value <= max ? std::optional<int64_t> (value) : std::nullopt;
    }

    std::optional<int> indexOf (const std::vector<std::string>& words, const std::string& word)
    {
        for (size_t i = 0; i < words.size(); ++i)
            if (words[i] == word)
                return (int) i;

        return std::nullopt;
    }

    std::string joined (const std::vector<std::string>& words)
    {
        std::string text;

        for (const auto& word : words)
            text += (text.empty() ? "" : "|") + word;

        return text;
    }

    /** The peak of the output and the energy of output minus input. */
    struct Statistics
    {
        double peak = 0.0, errorSquares = 0.0;
        juce::int64 frames = 0;

        void add (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output, int count)
        {
            for (int channel = 0; channel < 2; ++channel)
                addChannel (input.getReadPointer (channel), output.getReadPointer (channel), count);

            frames += count;
        }

        double errorRms() const    { return frames > 0 ? std::sqrt (errorSquares / (2.0 * (double) frames)) : 0.0; }

    private:
        static constexpr int lanes = 4;
        static constexpr uint32_t magnitudeBits = 0x7fffffff, infinityBits = 0x7f800000;

        /** Sums in four independent lanes, so that four samples go through the
            vector unit at once. The peak is taken over the magnitudes' bit
            patterns, which order as the magnitudes do; NaN, whose patterns lie
            above infinity's, counts as silence.
        */
        void addChannel (const float* in, const float* out, int count)
        {
            alignas (16) uint32_t peaks[lanes] = {};
            alignas (16) double squares[lanes] = {};
            int i = 0;

           #if defined (__SSE4_1__)
            auto peakLanes = _mm_setzero_si128();
            auto squaresLow = _mm_setzero_pd(), squaresHigh = _mm_setzero_pd();
            const auto magnitude = _mm_set1_epi32 ((int) magnitudeBits), infinity = _mm_set1_epi32 ((int) infinityBits);

            for (; i + lanes <= count; i += lanes)
            {
                const auto output = _mm_loadu_ps (out + i), input = _mm_loadu_ps (in + i);
                auto bits = _mm_and_si128 (_mm_castps_si128 (output), magnitude);
                bits = _mm_andnot_si128 (_mm_cmpgt_epi32 (bits, infinity), bits);
                peakLanes = _mm_max_epu32 (peakLanes, bits);

                const auto errorLow = _mm_sub_pd (_mm_cvtps_pd (output), _mm_cvtps_pd (input));
                const auto errorHigh = _mm_sub_pd (_mm_cvtps_pd (_mm_movehl_ps (output, output)), _mm_cvtps_pd (_mm_movehl_ps (input, input)));
                squaresLow = _mm_add_pd (squaresLow, _mm_mul_pd (errorLow, errorLow));
                squaresHigh = _mm_add_pd (squaresHigh, _mm_mul_pd (errorHigh, errorHigh));
            }

            _mm_store_si128 (reinterpret_cast<__m128i*> (peaks), peakLanes);
            _mm_store_pd (squares, squaresLow);
            _mm_store_pd (squares + 2, squaresHigh);
           #endif

            for (; i < count; ++i)
            {
                const auto lane = i % lanes;
                uint32_t bits;
                std::memcpy (&bits, out + i, sizeof (bits));
                bits &= magnitudeBits;
                peaks[lane] = std::max (peaks[lane], bits > infinityBits ? 0 : bits);

                const auto error = (double) out[i] - (double) in[i];
                squares[lane] += error * error;
            }

            for (int lane = 0; lane < lanes; ++lane)
            {
                float laneMagnitude;
                std::memcpy (&laneMagnitude, peaks + lane, sizeof (laneMagnitude));
                peak = std::max (peak, (double) laneMagnitude);
                errorSquares += squares[lane];
            }
        }
    };

    //==============================================================================
    void processInBlocks (RenderedPlugIn& plugin, juce::AudioBuffer<float>& audio, int count, int blockSize)
    {
        for (int start = 0; start < count; start += blockSize)
            plugin.process (audio.getWritePointer (0, start), audio.getWritePointer (1, start),
                            juce::jmin (blockSize, count - start));
    }

    std::string decibels (double gain)
    {
        if (gain <= 0.0)
            return "-inf dBFS";

        std::ostringstream text;
        text << std::fixed << std::setprecision (2) << 20.0 * std::log10 (gain) << " dBFS";
        return text.str();
    }

    /** A parameter's step as the plug-in has it, in the words of the options. */
    std::string stepWord (RenderedPlugIn& plugin, ParameterIndex index)
    {
        const auto step = plugin.getStep (index);

        if (index == fxBypass)
            return step != 0 ? "on" : "off";

        for (const auto& choice : choices)
            if (choice.parameter == index && step >= 0 && step < (int) choice.words.size())
                return choice.words[(size_t) step];

        return std::to_string (step);
    }

    /** The word length of the plug-in's output: the bits it reduces to, or the
        24 bits it works in.
    */
    int outputGridBits (RenderedPlugIn& plugin)
    {
        constexpr int gridOfStep[] = { 24, 16, 20 };
        const auto step = plugin.getStep (fxBitDepth);
        return plugin.getStep (fxBypass) == 0 && step >= 0 && step < 3 ? gridOfStep[step] : 0;
    }

    void printSummary (std::ostream& out, const RenderCommand::Settings& s, RenderedPlugIn& plugin, double sampleRate,
                       uint32_t seed, const Statistics& stats, const WavDestination& destination, const juce::String& outputName)
    {
        out << "frames: " << stats.frames << " at " << sampleRate << " Hz, blocks of " << s.blockSize << "\n"
            << "settings: dither " << stepWord (plugin, fxDitherType)
            << ", shaping " << stepWord (plugin, fxNoiseShaping)
            << ", bits " << stepWord (plugin, fxBitDepth)
            << ", bypass " << stepWord (plugin, fxBypass)
            << ", seed " << seed << (s.seed ? "" : " (from the clock; --seed " + std::to_string (seed) + " repeats it)") << "\n"
            << "peak: " << decibels (stats.peak) << "\n"
            << "error RMS (file - input): " << decibels (stats.errorRms()) << "\n";

        if (destination.clippedSamples() > 0)
            out << "clipped: " << destination.clippedSamples() << " samples\n";

        out << "wrote " << outputName << " (" << formatWords[(size_t) s.format] << ")\n";
    }

    /** What the file's word length did to the plug-in's output, where it did
        something: samples clipped, or rounded without dither.
    */
    void warnAboutTheFile (std::ostream& err, const RenderCommand::Settings& s, RenderedPlugIn& plugin, const WavDestination& destination)
    {
        const auto fileBits = formatBits[(size_t) s.format];

        if (destination.clippedSamples() > 0)
            err << messagePrefix << destination.clippedSamples() << " samples lay beyond the range of " << fileBits
                << "-bit words and were clipped\n";

        if (destination.roundedSamples() == 0)
            return;

        const auto grid = outputGridBits (plugin);
        err << messagePrefix << "the plug-in's output " << (grid > 0 ? "(" + std::to_string (grid) + "-bit) " : std::string())
            << "was rounded to the file's " << fileBits << "-bit words without dither in " << destination.roundedSamples()
            << " samples; " << (fileBits == 16 && grid > 0 ? "--bits 16 dithers to them" : "--format float keeps every value") << "\n";
    }

    std::unique_ptr<RenderedPlugIn> openPlugIn (const RenderCommand::Settings& settings, double sampleRate, uint32_t seed, std::string& error)
    {
        if (settings.direct)
            return std::make_unique<DirectPlugIn> (seed);

        const auto path = settings.module ? settings.module->getFullPathName().toStdString() : RenderCommand::defaultModulePath();
        return ModulePlugIn::open (path, sampleRate, settings.blockSize, seed, error);
    }

    /** Brings the plug-in to what the user asked for; false once a stored state
        or settings file fails, which has then said why on `err`.
    */
    bool applySettings (const RenderCommand::Settings& settings, RenderedPlugIn& plugin, std::ostream& err)
    {
        // A session's state is restored first, as a host does on loading; a settings
        // file is applied after it, as the user would.
        if (settings.stateIn && ! StoredState::restore (*settings.stateIn, plugin, err))
            return false;

        if (settings.load && ! StoredState::applySettingsFile (*settings.load, plugin, err))
            return false;

        // Without a stored state every parameter is set, so the user's defaults file
        // cannot change a render; with one, only what the command line names.
        const auto keepUnnamed = settings.load || settings.stateIn;

        for (int index = fxBypass; index <= fxBitDepth; ++index)
            if (const auto step = settings.steps[(size_t) index]; step || ! keepUnnamed)
                plugin.setStep ((ParameterIndex) index, step.value_or (0));

        return true;
    }

    /** The frames of a chunk of the render: whole blocks, so that memory stays small
        whatever the length, and no more than a short source needs.
    */
    int framesPerChunk (const StereoSource& source, int blockSize)
    {
        const auto blocks = juce::jmax (1, 16384 / blockSize);

        if (source.length == WavFileReader::unknownLength)
            return blocks * blockSize;

        const auto blocksOfSource = juce::jmax ((juce::int64) 1, (source.length + blockSize - 1) / blockSize);
        return (int) juce::jmin ((juce::int64) blocks, blocksOfSource) * blockSize;
    }

    /** Plays the whole source through the plug-in into `destination`, which writes
        to `wavFile`; false, with `error` saying why, when a read or a write fails.
        The statistics are taken of the samples as the file holds them.
    */
    bool renderAll (StereoSource& source, RenderedPlugIn& plugin, WavDestination& destination, const SafeFileWriter& wavFile,
                    const RenderCommand::Settings& settings, Statistics& stats, std::string& error)
    {
        // Three chunks, so that reading, playing and writing each have one.
        struct Chunk
        {
            explicit Chunk (int frames) : input (2, frames), output (2, frames) {}

            juce::AudioBuffer<float> input, output;
        };

        const auto chunkFrames = framesPerChunk (source, settings.blockSize);
        std::vector<Chunk> chunks;

        for (int i = 0; i < 3; ++i)
            chunks.emplace_back (chunkFrames);

        const auto end = RenderPipeline<Chunk>::run (
            chunks,
            [&] (Chunk& chunk) { return source.read (chunk.input, chunkFrames); },
            [&] (Chunk& chunk, int count)
            {
                for (int channel = 0; channel < 2; ++channel)
                    chunk.output.copyFrom (channel, 0, chunk.input, channel, 0, count);

                processInBlocks (plugin, chunk.output, count, settings.blockSize);
            },
            [&] (Chunk& chunk, int count)
            {
                if (! destination.write (chunk.output, count))
                    return false;

                stats.add (chunk.input, chunk.output, count);
                return true;
            });

        if (end == RenderPipeline<Chunk>::End::readFailed)
            error = "cannot read the samples of " + settings.input->getFullPathName().toStdString();
        else if (end == RenderPipeline<Chunk>::End::writeFailed)
            error = wavFile.writeError().toStdString();

        return end == RenderPipeline<Chunk>::End::finished;
    }

    std::unique_ptr<SafeFileWriter> openOutput (const juce::File& file, std::string& error)
    {
        juce::String message;
        auto writer = SafeFileWriter::open (file, message);
        error = message.toStdString();
        return writer;
    }
}

//==============================================================================
std::string RenderCommand::defaultModulePath()
{
    return TENVARO_PRODUCT_MODULE;
}

const char* RenderCommand::usage()
{
    return "tenvaro-host render --out OUT.wav [--in IN.wav] [--dither off|tpdf|hp-tpdf] [--shaping off|1|2|3]\n"
           "                    [--bits off|16|20] [--bypass] [--block N] [--seed N] [--format float|pcm16|pcm24]\n"
           "                    [--load FILE.tdt] [--state-in FILE] [--state-out FILE] [--module MODULE.dpm | --direct]\n";
}

std::optional<RenderCommand::Settings> RenderCommand::parse (const std::vector<std::string>& args, std::string& error)
{
    const auto line = CommandLine::parseWithOutput ("render", args,
                                                    { "in", "dither", "shaping", "bits", "block", "seed", "format",
                                                      "load", "state-in", "state-out", "module" },
                                                    { "bypass", "direct" }, error);

    if (! line)
        return std::nullopt;

    Settings settings;
    settings.output = *line->fileValue ("out", CommandLine::standardOutput);
    settings.input = line->fileValue ("in", CommandLine::standardInput);
    settings.load = line->fileValue ("load", CommandLine::standardInput);
    settings.stateIn = line->fileValue ("state-in", CommandLine::standardInput);
    settings.stateOut = line->fileValue ("state-out", CommandLine::standardOutput);
    settings.module = line->fileValue ("module");
    settings.direct = line->has ("direct");

    if (settings.module && settings.direct)
    {
        error = "--module and --direct exclude each other";
        return std::nullopt;
    }

    for (const auto& choice : choices)
    {
        if (const auto word = line->value (choice.option))
        {
            const auto step = indexOf (choice.words, *word);

            if (! step)
            {
                error = "--" + std::string (choice.option) + " takes " + joined (choice.words) + ", not " + *word;
                return std::nullopt;
            }

            settings.steps[(size_t) choice.parameter] = *step;
        }
    }

    if (line->has ("bypass"))
        settings.steps[fxBypass] = 1;

    if (const auto block = line->value ("block"))
    {
        const auto size = parseNumber (*block, 1, maxBlockSize);

        if (! size)
        {
            error = "--block takes a whole number from 1 to " + std::to_string (maxBlockSize) + ", not " + *block;
            return std::nullopt;
        }

        settings.blockSize = (int) *size;
    }

    if (const auto seed = line->value ("seed"))
    {
        const auto value = parseNumber (*seed, 0, std::numeric_limits<uint32_t>::max());

        if (! value)
        {
            error = "--seed takes a whole number from 0 to 4294967295, not " + *seed;
            return std::nullopt;
        }

        settings.seed = (uint32_t) *value;
    }

    if (const auto format = line->value ("format"))
    {
        const auto index = indexOf (formatWords, *format);

        if (! index)
        {
            error = "--format takes " + joined (formatWords) + ", not " + *format;
            return std::nullopt;
        }

        settings.format = (Format) *index;
    }

    return settings;
}

int RenderCommand::run (const Settings& settings, std::ostream& out, std::ostream& err)
{
    const auto fail = [&err] (const std::string& message)
    {
        err << messagePrefix << message << "\n";
        return 1;
    };

    std::string error;
    const auto source = StereoSource::open (settings.input, error);

    if (source == nullptr)
        return fail (error);

    // Every output is opened before the render starts, so a path that cannot be
    // written fails at once and no output is replaced unless all of them can be.
    const auto wavFile = openOutput (settings.output, error);
    const auto stateFile = wavFile != nullptr && settings.stateOut ? openOutput (*settings.stateOut, error) : nullptr;

    if (wavFile == nullptr || (settings.stateOut && stateFile == nullptr))
        return fail (error);

    // Compared as files, after links: one file cannot hold both.
    if (stateFile != nullptr && stateFile->writesSameFileAs (*wavFile))
        return fail ("--out and --state-out name the same file");

    const auto length = source->length == WavFileReader::unknownLength ? std::nullopt : std::optional<uint64_t> ((uint64_t) source->length);
    WavDestination destination (*wavFile, (uint32_t) source->sampleRate, formatBits[(size_t) settings.format], length);

    if (! destination.begin())
        return fail (wavFile->writeError().toStdString());

    // Without a seed the dither starts where the clock is, as in a host; the
    // summary gives that seed, so the render can be repeated.
    const auto seed = settings.seed.value_or (static_cast<uint32_t> (GetSystemClockSeconds()));
    auto plugin = openPlugIn (settings, source->sampleRate, seed, error);

    if (plugin == nullptr)
        return fail (error);

    if (! applySettings (settings, *plugin, err))
        return 1;

    if (! plugin->prepare (source->sampleRate, settings.blockSize, error))
        return fail (error);

    Statistics stats;

    if (! renderAll (*source, *plugin, destination, *wavFile, settings, stats, error))
        return fail (error);

    plugin->release();

    if (! destination.finish())
        return fail (wavFile->writeError().toStdString());

    if (stateFile != nullptr && ! StoredState::save (*plugin, *stateFile))
        return fail (stateFile->writeError().toStdString());

    // A WAV written to standard output leaves the summary no room there.
    auto& summary = wavFile->isStandardOutput() ? err : out;
    juce::String committed;

    if (! wavFile->commit (committed) || (stateFile != nullptr && ! stateFile->commit (committed)))
        return fail (committed.toStdString());

    if (source->promised != WavFileReader::unknownLength && stats.frames < source->promised)
        err << messagePrefix << settings.input->getFullPathName() << " ends after " << stats.frames << " of the "
            << source->promised << " frames its header gives; those were rendered\n";

    warnAboutTheFile (err, settings, *plugin, destination);
    printSummary (summary, settings, *plugin, source->sampleRate, seed, stats, destination, settings.output.getFullPathName());
    return 0;
}
