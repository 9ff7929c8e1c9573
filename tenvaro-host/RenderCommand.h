#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

//==============================================================================
/** `tenvaro-host render`: pumps a stereo WAV, or a built-in test signal, through
    the plug-in the way an audio host does and writes the result.

    By default the plug-in is the product module, reached as the host engine
    reaches it: loaded, opened, asked for an instance whose controls are set
    through the routine selectors, its ports connected, and every block rendered
    through the routine it publishes; its state travels in the chunk 'juce'.
    `--direct` plays the processor in this process instead, through its own calls.

    The parameters are set before the first block and no shaping reset is pending
    when it starts, so a render depends only on its input, its options and its
    seed: the same seed gives the same samples both ways, at any block size.
    Without `--seed` the render draws one at random, so that renders started
    together do not share a dither, and prints it.
*/
class RenderCommand
{
public:
    enum class Format { float32, pcm16, pcm24 };

    struct Settings
    {
        std::optional<juce::File> input;
        juce::File output;

        /** A settings file to apply, as the editor's Load does, and a state blob to
            restore before rendering and to save after it, as a host does.
        */
        std::optional<juce::File> load, stateIn, stateOut;

        /** The steps of parameters 0-3 that the command line sets. The others are
            off, or as a loaded state left them.
        */
        std::array<std::optional<int>, 4> steps;

        int blockSize = 512;
        std::optional<uint32_t> seed;

        /** The file's samples; without one, the word length the plug-in reduces to
            (16-bit words for 16 bits, 24-bit words holding 20 bits), or float.
        */
        std::optional<Format> format;

        /** The module to play in place of the product module, or the processor in
            this process.
        */
        std::optional<juce::File> module;
        bool direct = false;
    };

    /** The product module as this build made it. */
    static std::string defaultModulePath();

    static constexpr int maxBlockSize = 65536;

    /** Reads the options; on a bad option or value returns nothing and says why. */
    static std::optional<Settings> parse (const std::vector<std::string>& args, std::string& error);

    /** Renders; returns the process exit status (0, or 1 with a message on `err`). */
    static int run (const Settings& settings, std::ostream& out, std::ostream& err);

    /** The usage lines of the command. */
    static const char* usage();

    /** The usage lines, then what each option means and what it is without it. */
    static std::string help();

    /** Whether the render runs the plug-in's JUCE code in this process (`--direct`). */
    static bool runsPlugInHere (const Settings& settings)    { return settings.direct; }

    /** A render opens no window. */
    static constexpr bool showsWindows = false;
};
