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

    The parameters are set through the processor's parameter calls, and the
    shaping reset that their change causes has taken effect, before the first
    block, so a render depends only on its input and options.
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
        Format format = Format::float32;
    };

    static constexpr int maxBlockSize = 65536;

    /** Reads the options; on a bad option or value returns nothing and says why. */
    static std::optional<Settings> parse (const std::vector<std::string>& args, std::string& error);

    /** Renders; returns the process exit status (0, or 1 with a message on `err`). */
    static int run (const Settings& settings, std::ostream& out, std::ostream& err);

    /** The usage lines of the command. */
    static const char* usage();
};
