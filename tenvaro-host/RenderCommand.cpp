/*
 * Renders a stereo WAV file, or a built-in test signal, through a plug-in and reports the outcome,
 * with the command's option parsing and help beside it. `parse` turns the arguments into a
 * `Settings` in which whatever was not named stays empty, and `run` acts on it in a fixed order:
 * open source and outputs, open the plug-in, bring it to its settings, choose the file format,
 * render, save the state, commit, report. The order matters because the format and the warnings
 * are read back from the plug-in once it is set, and because the commits come after all the
 * rendering and writing.
 */
#include "RenderCommand.h"

#include "CommandLine.h"
#include "DirectPlugIn.h"
#include "MessagePrefix.h"
#include "ModulePlugIn.h"
#include "RenderPipeline.h"
#include "RenderStatistics.h"
#include "ShapingCurveResponse.h"
#include "StereoSource.h"
#include "StoredState.h"
#include "WavDestination.h"

#include <cmath>
#include <iomanip>
#include <limits>
#include <memory>
#include <random>
#include <sstream>

namespace
{
    /** The words an option accepts, in step order of its parameter. */
    struct Choice
    {
        const char* option;
        ParameterIndex parameter;
        std::vector<std::string> words;
    };

    // A word's position is the step that `parse` stores and `stepWord` reads back: `--bits 20` is
    // found at index 2, goes to the plug-in as step 2 of `fxBitDepth`, and is printed as "20"
    // again. Reordering the words, or inserting one before the end, changes what an option sets.
    // The option names also stand in the list `parse` hands to `CommandLine::parseWithOutput`, and
    // the two have to agree.
    const Choice choices[] =
    {
        { "dither",  fxDitherType,   { "off", "tpdf", "hp-tpdf" } },
        { "shaping", fxNoiseShaping, { "off", "1", "2", "3" } },
        { "bits",    fxBitDepth,     { "off", "16", "20" } },
    };

    // Both tables follow the order of `RenderCommand::Format`, because `parse` casts an index into
    // the words to a `Format`, while `bitsOf` and `printSummary` index with the enum. So "pcm24"
    // is index 2, `Format::pcm24` and 24 bits. A new format needs the same place in all three.
    const std::vector<std::string> formatWords { "float", "pcm16", "pcm24" };
    constexpr int formatBits[] = { 32, 16, 24 };

    /** A whole decimal number from `min` to `max`, and nothing else. */
    std::optional<int64_t> parseNumber (const std::string& text, int64_t min, int64_t max)
    {
        // Digits alone are let through, so a sign, a space or a unit makes the text invalid rather
        // than being skipped. The limit of 18 characters keeps `std::stoll` from throwing: the
        // largest such number, 999999999999999999, is below the 64-bit limit of about 9.22e18.
        // Leading zeros count toward the 18, and "007" gives 7.
        if (text.empty() || text.size() > 18 || text.find_first_not_of ("0123456789") != std::string::npos)
            return std::nullopt;

        const auto value = std::stoll (text);
        return value >= min && value <= max ? std::optional<int64_t> (value) : std::nullopt;
    }

    // The match is exact and case-sensitive, so "TPDF" is not found among the dither words. The
    // index returned is itself the value the callers store, as a step or as a `Format`.
    std::optional<int> indexOf (const std::vector<std::string>& words, const std::string& word)
    {
        for (size_t i = 0; i < words.size(); ++i)
            if (words[i] == word)
                return (int) i;

        return std::nullopt;
    }

    // Builds the list of accepted words for an error message, as in "off|16|20"; the bar goes
    // before a word only once there is text in front of it.
    std::string joined (const std::vector<std::string>& words)
    {
        std::string text;

        for (const auto& word : words)
            text += (text.empty() ? "" : "|") + word;

        return text;
    }

    //==============================================================================
    void processInBlocks (RenderedPlugIn& plugin, juce::AudioBuffer<float>& audio, int count, int blockSize)
    {
        // The last block is cut to what remains: 1200 frames in blocks of 512 are played as 512,
        // 512 and 176. Both channels are overwritten in place. Because `framesPerChunk` gives a
        // whole number of blocks, a full chunk never ends in a short block.
        for (int start = 0; start < count; start += blockSize)
            plugin.process (audio.getWritePointer (0, start), audio.getWritePointer (1, start),
                            juce::jmin (blockSize, count - start));
    }

    std::string decibels (double gain)
    {
        // Silence, or a file equal to its input, gives a gain of 0, which has no finite logarithm.
        // Otherwise 1.0 is full scale: 0.5 prints as "-6.02 dBFS" and 2.0 as "6.02 dBFS".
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

        // Bypass is a flag on the command line and so has no row in `choices`.
        if (index == fxBypass)
            return step != 0 ? "on" : "off";

        for (const auto& choice : choices)
            if (choice.parameter == index && step >= 0 && step < (int) choice.words.size())
                return choice.words[(size_t) step];

        // A step that no option word stands for is printed as its number, instead of indexing past
        // the words.
        return std::to_string (step);
    }

    /** The word length of the plug-in's output: the bits it reduces to, or the
        24 bits it works in; 0 while it is bypassed.
    */
    int outputGridBits (RenderedPlugIn& plugin)
    {
        // Indexed by the step of `fxBitDepth`, in the order of the words of `--bits`: step 0 is
        // "off" and gives 24, step 1 gives 16, step 2 gives 20. A step outside these gives 0 just
        // as bypass does, which leads `fileFormat` to float.
        constexpr int gridOfStep[] = { 24, 16, 20 };
        const auto step = plugin.getStep (fxBitDepth);
        return plugin.getStep (fxBypass) == 0 && step >= 0 && step < 3 ? gridOfStep[step] : 0;
    }

    /** The file's format: the one asked for, or the narrowest that holds the
        plug-in's output exactly: 16-bit words for 16 bits, 24-bit words for 20,
        float for the 24-bit grid (whose values may pass full scale) or a bypass.
    */
    RenderCommand::Format fileFormat (const RenderCommand::Settings& settings, RenderedPlugIn& plugin)
    {
        using Format = RenderCommand::Format;

        // A format that was asked for wins even where it is narrower than the plug-in's output;
        // `warnAboutTheFile` then reports what that cost.
        if (settings.format)
            return *settings.format;

        const auto grid = outputGridBits (plugin);
        return grid == 16 ? Format::pcm16 : grid == 20 ? Format::pcm24 : Format::float32;
    }

    int bitsOf (RenderCommand::Format format)
    {
        return formatBits[(size_t) format];
    }

    // The settings are printed from the plug-in's own steps, not from `s`, so values that came
    // from a stored state or a settings file show as well. `seed` is the one the render used;
    // `s.seed` only tells whether the user gave it or it was drawn.
    void printSummary (std::ostream& out, const RenderCommand::Settings& s, RenderedPlugIn& plugin, double sampleRate, uint32_t seed,
                       const RenderStatistics& stats, const WavDestination& destination, RenderCommand::Format format, const juce::String& outputName)
    {
        out << "frames: " << stats.frames() << " at " << sampleRate << " Hz, blocks of " << s.blockSize << "\n"
            << "settings: dither " << stepWord (plugin, fxDitherType)
            << ", shaping " << stepWord (plugin, fxNoiseShaping)
            << ", bits " << stepWord (plugin, fxBitDepth)
            << ", bypass " << stepWord (plugin, fxBypass)
            << ", seed " << seed << (s.seed ? "" : " (drawn at random; --seed " + std::to_string (seed) + " repeats it)") << "\n"
            << "peak: " << decibels (stats.peak()) << "\n"
            << "error RMS (file - input): " << decibels (stats.errorRms()) << "\n";

        if (stats.nanInInput() > 0 || stats.nanInFile() > 0)
            out << "NaN: " << stats.nanInInput() << " samples in the input, " << stats.nanInFile() << " in the file; the peak "
                << "leaves out the file's, the error RMS every sample where either is NaN\n";

        if (destination.clippedSamples() > 0)
            out << "clipped: " << destination.clippedSamples() << " samples\n";

        out << "wrote " << outputName << " (" << formatWords[(size_t) format] << ")\n";
    }

    /** What the file's word length did to the plug-in's output, where it did
        something: samples clipped, or rounded without dither.
    */
    void warnAboutTheFile (std::ostream& err, RenderCommand::Format format, RenderedPlugIn& plugin, const WavDestination& destination)
    {
        const auto fileBits = bitsOf (format);

        if (destination.clippedSamples() > 0)
            err << messagePrefix << destination.clippedSamples() << " samples lay beyond the range of " << fileBits
                << "-bit words and were clipped\n";

        // Rounding is counted apart from clipping, so a file can call for either message, both or
        // neither.
        if (destination.roundedSamples() == 0)
            return;

        // With `--bits 20 --format pcm16` the grid is 20 and the file has 16 bits, so the message
        // names 20-bit output and points to `--bits 16`. With bypass the grid is 0: no word length
        // can be named, and since the plug-in then reduces nothing, `--format float` is suggested
        // instead.
        const auto grid = outputGridBits (plugin);
        err << messagePrefix << "the plug-in's output " << (grid > 0 ? "(" + std::to_string (grid) + "-bit) " : std::string())
            << "was rounded to the file's " << fileBits << "-bit words without dither in " << destination.roundedSamples()
            << " samples; " << (fileBits == 16 && grid > 0 ? "--bits 16 dithers to them" : "--format float keeps every value") << "\n";
    }

    std::string kilohertz (double hertz)
    {
        std::ostringstream text;
        text << std::fixed << std::setprecision (1) << hertz / 1000.0;
        return text.str();
    }

    /** Settings that will not do what they seem to: dither or shaping without a
        word length to reduce to, and a curve at a rate it was not made for.
    */
    void warnAboutTheSettings (std::ostream& err, RenderedPlugIn& plugin, double sampleRate)
    {
        // A bypassed plug-in applies neither dither nor a curve, so there is nothing to warn
        // about.
        if (plugin.getStep (fxBypass) != 0)
            return;

        const auto dither = plugin.getStep (fxDitherType), shaping = plugin.getStep (fxNoiseShaping);

        if (plugin.getStep (fxBitDepth) == 0 && (dither != 0 || shaping != 0))
        {
            // Decides both the wording and the verb: tpdf with curve 2 gives "dither tpdf and
            // shaping 2 change nothing", tpdf alone "dither tpdf changes nothing".
            const auto both = dither != 0 && shaping != 0;
            const auto asked = both        ? "dither " + stepWord (plugin, fxDitherType) + " and shaping " + stepWord (plugin, fxNoiseShaping)
                             : dither != 0 ? "dither " + stepWord (plugin, fxDitherType)
                                           : "shaping " + stepWord (plugin, fxNoiseShaping);
            err << messagePrefix << "with bits off, " << asked << (both ? " change" : " changes") << " nothing: the plug-in "
                << "then only cuts each sample to its 24-bit grid, toward zero, and leaves no error to dither or shape; "
                << "--bits 16 or --bits 20 reduces the word length\n";
            // With no word length to reduce to, the curve has no effect either, so a remark on its
            // sample rate would only mislead.
            return;
        }

        const auto* curve = NoiseShapingCurves::forType (shaping);

        if (curve == nullptr || ShapingCurveResponse::isDesignRate (sampleRate))
            return;

        // The taps stay the same whatever the rate, so the curve's landmarks move in proportion to
        // it: a cut near 4.0 kHz at 44.1 kHz would lie near 8.7 kHz at 96 kHz. The same curve is
        // therefore measured at both rates, to show the user how far it has moved.
        const auto here = ShapingCurveResponse::landmarks (*curve, sampleRate);
        const auto designed = ShapingCurveResponse::landmarks (*curve, 44100.0);
        err << messagePrefix << "curve " << shaping << " was made for 44.1 and 48 kHz; at " << sampleRate
            << " Hz it is applied as it is, lowering the noise most near " << kilohertz (here.deepestCutHz)
            << " kHz and raising it above " << kilohertz (here.raisedAboveHz) << " kHz (at 44.1 kHz: near "
            << kilohertz (designed.deepestCutHz) << " and above " << kilohertz (designed.raisedAboveHz) << " kHz)\n";
    }

    // A null result means failure, with the reason in `error`. The direct plug-in takes only the
    // seed here and learns the rate and block size from `prepare` in `run`; the module is given
    // them on opening as well.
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

        // This comes last so that the command line wins over whatever was loaded. With
        // `--state-in` and `--bits 16`, only `fxBitDepth` is set, to step 1; with `--bits 16`
        // alone, the other three parameters are set to step 0 too. The loop relies on the four
        // parameters being numbered consecutively from `fxBypass` to `fxBitDepth`, which is also
        // how `steps` is indexed.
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
        // Aims at up to 16384 frames: blocks of 512 give 32 blocks, blocks of 1000 give 16 blocks
        // or 16000 frames. A block larger than 16384 would divide to 0, so at least one block is
        // kept and the chunk is then as long as that block.
        const auto blocks = juce::jmax (1, 16384 / blockSize);

        if (source.length == WavFileReader::unknownLength)
            return blocks * blockSize;

        // Rounds the length up to whole blocks: 1000 frames in blocks of 512 need 2 blocks, so a
        // chunk of 1024 frames. An empty source still gets one block, so the chunk is never of
        // size zero. The minimum is taken in 64 bits, before the cast, because a source's length
        // may not fit an `int`.
        const auto blocksOfSource = juce::jmax ((juce::int64) 1, (source.length + blockSize - 1) / blockSize);
        return (int) juce::jmin ((juce::int64) blocks, blocksOfSource) * blockSize;
    }

    /** Plays the whole source through the plug-in into `destination`, which writes
        to `wavFile`; false, with `error` saying why, when a read or a write fails.
        The statistics are taken of the samples as the file holds them.
    */
    bool renderAll (StereoSource& source, RenderedPlugIn& plugin, WavDestination& destination, const SafeFileWriter& wavFile,
                    const RenderCommand::Settings& settings, RenderStatistics& stats, std::string& error)
    {
        // Three chunks, so that reading, playing and writing each have one.
        struct Chunk
        {
            explicit Chunk (int frames) : input (2, frames), output (2, frames) {}

            juce::AudioBuffer<float> input, output;
        };

        const auto chunkFrames = framesPerChunk (source, settings.blockSize);
        // The pipeline keeps pointers to these elements while it runs, so the vector is filled
        // beforehand and must not grow during `run`. At blocks of 512 and a long source, the three
        // chunks hold 3 x 2 buffers x 2 channels x 16384 floats, or 768 KiB of samples.
        std::vector<Chunk> chunks;

        for (int i = 0; i < 3; ++i)
            chunks.emplace_back (chunkFrames);

        // The three callbacks run on different threads: `source` is used only by the reader,
        // `plugin` only by the calling thread, `destination` and `stats` only by the writer. A
        // chunk belongs to one stage at a time, so its buffers need no lock. `run` joins both
        // threads before it returns, which is why the caller may read `stats` and `destination`
        // afterwards.
        const auto end = RenderPipeline<Chunk>::run (
            chunks,
            [&] (Chunk& chunk) { return source.read (chunk.input, chunkFrames); },
            [&] (Chunk& chunk, int count)
            {
                // The plug-in overwrites the buffer it is given, so it works on a copy;
                // `chunk.input` has to stay as it was read for the comparison in `stats.add`.
                for (int channel = 0; channel < 2; ++channel)
                    chunk.output.copyFrom (channel, 0, chunk.input, channel, 0, count);

                processInBlocks (plugin, chunk.output, count, settings.blockSize);
            },
            [&] (Chunk& chunk, int count)
            {
                if (! destination.write (chunk.output, count))
                    return false;

                // Added only after the write has succeeded, so the frames counted are frames that
                // were written. `run` later compares that count with the length the source
                // promised.
                stats.add (chunk.input, chunk.output, count);
                return true;
            });

        // The pipeline reports a failed write ahead of a failed read when both happen, so one
        // message is enough.
        if (end == RenderPipeline<Chunk>::End::readFailed)
            error = "cannot read the samples of " + settings.input->getFullPathName().toStdString();
        else if (end == RenderPipeline<Chunk>::End::writeFailed)
            error = wavFile.writeError().toStdString();

        return end == RenderPipeline<Chunk>::End::finished;
    }

    // Carries the writer's message over from `juce::String`. `error` is assigned on success too,
    // so callers test the pointer, not the text.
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
    // The path is fixed when the host is built, through this macro; `--module` replaces it for a
    // single run.
    return TENVARO_PRODUCT_MODULE;
}

// Also the opening of `help`, so an option added to `parse` has to be added here and described
// there.
const char* RenderCommand::usage()
{
    return "tenvaro-host render --out OUT.wav [--in IN.wav] [--dither off|tpdf|hp-tpdf] [--shaping off|1|2|3]\n"
           "                    [--bits off|16|20] [--bypass] [--block N] [--seed N] [--format float|pcm16|pcm24]\n"
           "                    [--load FILE.tdt] [--state-in FILE] [--state-out FILE] [--module MODULE.dpm | --direct]\n";
}

std::string RenderCommand::help()
{
    std::ostringstream text;
    text << "usage: " << usage() << "\n"
         << "Plays a stereo WAV file through Tenvaro Dither as an audio host plays the plug-in, writes the result\n"
         << "and sums it up: frames, settings, seed, peak and the error of the file against the input.\n\n"
         << "  --out FILE        the WAV file to write (\"-\": standard output); a file there is replaced only\n"
         << "                    once the new one is whole\n"
         << "  --in FILE         the stereo WAV file to read (\"-\": standard input); without it, a built-in\n"
         << "                    ten-second test signal at 44.1 kHz\n"
         << "  --dither WORD     off (default): none; tpdf: triangular dither of up to one step of the\n"
         << "                    target word length; hp-tpdf: the same with its noise rising toward high\n"
         << "                    frequencies (each draw minus the previous one)\n"
         << "  --shaping WORD    off (default), or a curve that moves the requantisation noise from where\n"
         << "                    hearing is most sensitive toward the top of the band (at 44.1 kHz):\n";

    // The figures are computed from the curves themselves, by the same `landmarks` that
    // `warnAboutTheSettings` uses, so this part of the help follows a change to the taps. It
    // relies on `forType` giving a curve for each of 1 to 3, the words `--shaping` accepts besides
    // "off".
    for (int number = 1; number <= 3; ++number)
    {
        const auto& curve = *NoiseShapingCurves::forType (number);
        const auto marks = ShapingCurveResponse::landmarks (curve, 44100.0);
        text << "                    " << number << ": " << curve.taps << " taps, the noise " << std::lround (marks.deepestCutDb)
             << " dB near " << kilohertz (marks.deepestCutHz) << " kHz, raised above " << kilohertz (marks.raisedAboveHz)
             << " kHz (+" << std::lround (marks.topDb) << " dB at the top)\n";
    }

    text << "                    The curves are made for 44.1 and 48 kHz; at other rates they apply as they are,\n"
         << "                    their frequencies moving with the rate, and render warns\n"
         << "  --bits WORD       16 or 20: the word length to reduce to; off (default): no reduction, the\n"
         << "                    plug-in only cuts each sample to its 24-bit grid, toward zero, so dither and\n"
         << "                    shaping change nothing\n"
         << "  --bypass          the plug-in passes the input unchanged (default: off)\n"
         << "  --block N         frames per block handed to the plug-in, 1 to " << maxBlockSize << " (default 512);\n"
         << "                    the result is the same at any block size\n"
         << "  --seed N          the seed of the dither's random sequence, 0 to 4294967295; the same seed gives\n"
         << "                    the same file bit for bit. Default: drawn at random and printed\n"
         << "  --format WORD     the file's samples: float (32-bit float), pcm16 or pcm24. Default: pcm16 with\n"
         << "                    --bits 16, pcm24 with --bits 20, float otherwise (and when bypassed)\n"
         << "  --load FILE       applies a settings file (*.tdt) as the editor's Load does (\"-\": standard input)\n"
         << "  --state-in FILE   restores a saved state before rendering, as a host restores a session\n"
         << "                    (\"-\": standard input); options given on the command line win over it\n"
         << "  --state-out FILE  saves the plug-in's state after rendering (\"-\": standard output)\n"
         << "  --module FILE     plays this module instead of the product module\n"
         << "  --direct          plays the processor in this process instead of through the module, to the\n"
         << "                    same result\n\n"
         << "Exit status: 0 on success, 1 for input or output that cannot be used, 2 for a bad command line.\n";
    return text.str();
}

std::optional<RenderCommand::Settings> RenderCommand::parse (const std::vector<std::string>& args, std::string& error)
{
    // The first list holds the options that take a value, the second the flags. `--out` is in
    // neither although it is read below, because `parseWithOutput` deals with it.
    const auto line = CommandLine::parseWithOutput ("render", args,
                                                    { "in", "dither", "shaping", "bits", "block", "seed", "format",
                                                      "load", "state-in", "state-out", "module" },
                                                    { "bypass", "direct" }, error);

    if (! line)
        return std::nullopt;

    Settings settings;
    // Dereferenced without a test, which relies on `parseWithOutput` having refused a command line
    // without `--out`. The other files may be missing and stay empty.
    settings.output = *line->fileValue ("out", CommandLine::standardOutput);
    settings.input = line->fileValue ("in", CommandLine::standardInput);
    settings.load = line->fileValue ("load", CommandLine::standardInput);
    settings.stateIn = line->fileValue ("state-in", CommandLine::standardInput);
    settings.stateOut = line->fileValue ("state-out", CommandLine::standardOutput);
    settings.module = line->fileValue ("module");
    settings.direct = line->has ("direct");

    // `openPlugIn` looks at `direct` first and would silently ignore the module, so the pair is
    // refused here.
    if (settings.module && settings.direct)
    {
        error = "--module and --direct exclude each other";
        return std::nullopt;
    }

    // Standard input holds one stream, which one reader takes to its end.
    std::vector<std::string> readingStandardInput;

    // The order of this list decides which options the message names: `--in - --load -` is
    // reported as "--in and --load", and if all three name standard input, the first two are
    // given.
    for (const auto* input : { "in", "state-in", "load" })
        if (line->readsStandardInput (input))
            readingStandardInput.push_back ("--" + std::string (input));

    if (readingStandardInput.size() > 1)
    {
        error = readingStandardInput[0] + " and " + readingStandardInput[1] + " both name standard input, which can be read only once";
        return std::nullopt;
    }

    for (const auto& choice : choices)
    {
        // An option that was not given leaves its step empty rather than 0. `applySettings` needs
        // the difference: an explicit `--dither off` overrides a loaded state, a missing
        // `--dither` leaves it alone.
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

    // The flag can only turn bypass on. Without it the step stays empty, so a bypass held in a
    // loaded state remains in force.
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
        // Parsed as 64 bits and checked against the range first, so the cast below cannot wrap:
        // 4294967296 is refused instead of turning into seed 0.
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
    // Prints the message and yields the exit status, so that each failure below can be a single
    // `return`.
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
    // The state file is tried only once the WAV file is open; otherwise its result would overwrite
    // the message in `error`. A null `stateFile` can mean that none was asked for, so the test
    // below looks at `settings.stateOut` too.
    const auto stateFile = wavFile != nullptr && settings.stateOut ? openOutput (*settings.stateOut, error) : nullptr;

    if (wavFile == nullptr || (settings.stateOut && stateFile == nullptr))
        return fail (error);

    // Compared as files, after links: one file cannot hold both.
    if (stateFile != nullptr && stateFile->writesSameFileAs (*wavFile))
        return fail ("--out and --state-out name the same file");

    // Without a seed the render draws one, so that renders started together, even
    // in the same second, do not share a dither; the summary gives it, so the
    // render can be repeated.
    const auto seed = settings.seed.value_or (std::random_device()());
    auto plugin = openPlugIn (settings, source->sampleRate, seed, error);

    if (plugin == nullptr)
        return fail (error);

    // No message is added here, as `applySettings` has already put the reason on `err`.
    if (! applySettings (settings, *plugin, err))
        return 1;

    // The file's word length follows the plug-in's, which a stored state may set.
    const auto format = fileFormat (settings, *plugin);
    // A source of unknown length, such as a stream may be, passes no length on, so `destination`
    // has to manage without one until `finish`.
    const auto length = source->length == WavFileReader::unknownLength ? std::nullopt : std::optional<uint64_t> ((uint64_t) source->length);
    WavDestination destination (*wavFile, (uint32_t) source->sampleRate, bitsOf (format), length);

    if (! destination.begin())
        return fail (wavFile->writeError().toStdString());

    warnAboutTheSettings (err, *plugin, source->sampleRate);

    // Prepared only after the settings have been applied, so the parameters already stand when the
    // first block is played.
    if (! plugin->prepare (source->sampleRate, settings.blockSize, error))
        return fail (error);

    RenderStatistics stats;

    if (! renderAll (*source, *plugin, destination, *wavFile, settings, stats, error))
        return fail (error);

    plugin->release();

    if (! destination.finish())
        return fail (wavFile->writeError().toStdString());

    // Saved after the last block, so the file holds the state as the render left it. Like
    // `destination.finish`, this comes before either commit: a failure in writing returns while
    // both outputs are still uncommitted.
    if (stateFile != nullptr && ! StoredState::save (*plugin, *stateFile))
        return fail (stateFile->writeError().toStdString());

    // A WAV written to standard output leaves the summary no room there.
    auto& summary = wavFile->isStandardOutput() ? err : out;
    juce::String committed;

    // The WAV file goes first, and if its commit fails the state file is not committed either.
    // `committed` receives the message of whichever failed.
    if (! wavFile->commit (committed) || (stateFile != nullptr && ! stateFile->commit (committed)))
        return fail (committed.toStdString());

    // Only a notice, not a failure: if the header gives 48000 frames and 30000 were read, the file
    // with 30000 stands and the exit status is still 0. A source that promised no length has
    // nothing to compare.
    if (source->promised != WavFileReader::unknownLength && stats.frames() < source->promised)
        err << messagePrefix << settings.input->getFullPathName() << " ends after " << stats.frames() << " of the "
            << source->promised << " frames its header gives; those were rendered\n";

    // Both reports need totals that are complete only after the whole render, and they still read
    // the plug-in's steps, so `plugin` has to outlive them even though it has been released.
    warnAboutTheFile (err, format, *plugin, destination);
    printSummary (summary, settings, *plugin, source->sampleRate, seed, stats, destination, format, settings.output.getFullPathName());
    return 0;
}
